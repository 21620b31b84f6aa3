/*
 * Builds the outside addresses from deployment settings and fixed text. The link builders fetch
 * their parts through required(), which logs a missing one, then check or encode them; an empty
 * result means there is no link, so callers must test for it before opening. gameLink() and
 * internetCheckPage() return their setting as it stands.
 */
#include "shell/StoreLinks.hpp"

#include <cctype>

#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"

namespace kitchen {

using pf::Settings;

namespace {

// Plain ranges keep the test independent of the locale and valid for negative char values.
bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// An empty setting is a broken deployment, not something to open.
std::string required(const char* key) {
  std::string v = Settings::getString(key, "");
  if (v.empty()) pf::Log::error(std::string("Links: the setting ") + key + " is missing");
  return v;
}

}  // namespace

std::string StoreLinks::urlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned, or a byte above 127 could be negative and index outside kHex. "A&B c"
  // becomes "A%26B%20c", and the UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    if (isAsciiAlnum(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool StoreLinks::isHostName(const std::string& host) {
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  // Without a colon this is npos, larger than any index, so the whole text is checked as a name.
  const auto colon = host.find(':');
  for (std::size_t i = 0; i < host.size(); ++i) {
    const char c = host[i];
    // After the first colon only digits pass: "host:8080" is accepted, while "host:80/x" and
    // "a:1:2" are refused.
    if (i > colon) {
      if (c < '0' || c > '9') return false;
    } else if (i < colon && !(isAsciiAlnum(c) || c == '.' || c == '-')) {
      return false;
    }
  }
  // A colon with nothing after it, as in "host:", is refused.
  return colon == std::string::npos || colon + 1 < host.size();
}

bool StoreLinks::isScheme(const std::string& scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front()))) return false;
  for (char c : scheme)
    if (!(isAsciiAlnum(c) || c == '+' || c == '-' || c == '.')) return false;
  return true;
}

std::string StoreLinks::rateLink() {
  const std::string id = required(kPackageIdKey);
  return id.empty() ? std::string() : "market://details?id=" + urlEncode(id);
}

std::string StoreLinks::publisherSearchLink() {
  // Both settings are read before either is tested, so one call logs both if both are missing.
  const std::string host = required(kPublisherHostKey);
  const std::string name = required(kPublisherNameKey);
  if (host.empty() || name.empty()) return {};
  if (!isHostName(host)) {
    pf::Log::error(std::string("Links: ") + kPublisherHostKey + " is not a host name: " + host);
    return {};
  }
  return "https://" + host + "/store/search?q=pub:" + urlEncode(name);
}

std::string StoreLinks::socialPageLink() {
  const std::string scheme = required(kSocialSchemeKey);
  const std::string id = required(kSocialPageIdKey);
  if (scheme.empty() || id.empty()) return {};
  if (!isScheme(scheme)) {
    pf::Log::error(std::string("Links: ") + kSocialSchemeKey + " is not a scheme: " + scheme);
    return {};
  }
  return scheme + "://page/" + urlEncode(id);
}

// The argument is its own fallback: a setting of that name wins, otherwise the text comes back
// unchanged as the address.
std::string StoreLinks::gameLink(const std::string& linkOrKey) { return Settings::getString(linkOrKey, linkOrKey); }

std::string StoreLinks::internetCheckPage() { return Settings::getString(kInternetCheckKey, ""); }

}  // namespace kitchen
