#pragma once
// Opening an address with the platform (store app, browser, mail). Every request
// is recorded; it only reaches the desktop's opener when "openurl.enabled" is 1,
// so test and scripted runs never start a browser.
#include <string>

namespace pf {

class Platform {
 public:
  static constexpr const char* kEnabledKey = "openurl.enabled";

  // Records a "url" event; when enabled and allowed, starts xdg-open with the
  // address as its one argument and returns at once. True when it was handed over.
  static bool openURL(const std::string& url);
  // Only http, https, market and mailto addresses, without control characters.
  static bool isAllowedAddress(const std::string& url);
};

}  // namespace pf
