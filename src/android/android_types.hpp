#pragma once
// Registers the Android bridge components (ShowToast, MyLibCaller) by name.
// Needs the UI types first.
namespace kitchen {

void registerAndroidTypes();

}  // namespace kitchen
