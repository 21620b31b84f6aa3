/*
 * Makes the two Android bridge components known to the engine under their names.
 */
#include "android/android_types.hpp"

#include "android/MyLibCaller.hpp"
#include "android/ShowToast.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void registerAndroidTypes() {
  pf::registerType<ShowToast>("ShowToast");
  pf::registerType<MyLibCaller>("MyLibCaller");
}

}  // namespace kitchen
