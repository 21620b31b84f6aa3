#pragma once
// The outside addresses the shell opens. Their parts are deployment settings
// (assets/Settings/defaults.json), never written into the code; the forms are
// fixed here. Every part that comes from a setting is checked or
// percent-encoded, so a setting can add to an address but never change its
// form (another host, path or query).
#include <string>

namespace kitchen {

class StoreLinks {
 public:
  StoreLinks() = delete;

  static constexpr const char* kPackageIdKey = "links.packageId";
  static constexpr const char* kPublisherHostKey = "links.publisherSearchHost";
  static constexpr const char* kPublisherNameKey = "links.publisherName";
  static constexpr const char* kSocialSchemeKey = "links.socialScheme";
  static constexpr const char* kSocialPageIdKey = "links.socialPageId";
  static constexpr const char* kInternetCheckKey = "links.internetCheckPage";

  // "market://details?id=" + the package identifier.
  static std::string rateLink();
  // "https://" + host + "/store/search?q=pub:" + the publisher name, encoded.
  static std::string publisherSearchLink();
  // The social app's page: scheme + "://page/" + the page id.
  static std::string socialPageLink();
  // A more-games button's link: an address, or the name of the setting that
  // holds one.
  static std::string gameLink(const std::string& linkOrKey);
  // The page the internet check asks for.
  static std::string internetCheckPage();

  // Percent-encodes everything but letters, digits and "-._~".
  static std::string urlEncode(const std::string& text);
  // A bare host name, optionally with a port: letters, digits, dots and dashes.
  static bool isHostName(const std::string& host);
  // A URL scheme: a letter, then letters, digits, "+", "-" or ".".
  static bool isScheme(const std::string& scheme);
};

}  // namespace kitchen
