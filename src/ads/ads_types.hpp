#pragma once
// Registers the advertising components by name (the ads manager, the network
// adapters, the test panel, and the ad layer's own mark), for scene files,
// templates and calls by name. Needs the UI and Android types first.
namespace kitchen {

void registerAdsTypes();

}  // namespace kitchen
