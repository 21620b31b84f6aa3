/*
 * Fetches an http or https address with libcurl while the calling thread waits, and tells whether
 * a network interface is up. A request passes an address check, a one-time library start and the
 * option setup; the body then arrives in pieces through a callback that appends straight to the
 * result. Curl codes and HTTP statuses are finally sorted into a failure kind and a text.
 */
#include "platform/services/web.hpp"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "platform/core/engine.hpp"
#include "platform/services/settings.hpp"

namespace pf {
namespace {

// A main loop that blocks on the network must not hang for minutes on a bad setting.
constexpr int kMaxTimeoutSeconds = 120;

// A failed start is remembered: later calls return false without trying again. Threads that arrive
// during the first call wait for it.
bool curlReady() {
  static std::once_flag once;
  static CURLcode code = CURLE_FAILED_INIT;
  std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return code == CURLE_OK;
}

// The body is borrowed from the result in get(), which must stay in place until the transfer ends.
struct Sink {
  std::vector<unsigned char>* body;
  bool overflow = false;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  std::size_t n = size * count;
  // Tested before appending, so the body never passes the limit: with 1048000 bytes held, 576 more
  // fit and 577 stop the transfer.
  if (sink->body->size() + n > Web::kMaxBodyBytes) {
    sink->overflow = true;
    return 0;  // stops the transfer
  }
  sink->body->insert(sink->body->end(), data, data + n);
  return n;
}

bool isWebScheme(const std::string& url) {
  std::string head;
  for (char c : url.substr(0, 8)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Failures of our own making or of the client, as opposed to the network's.
bool isOtherFailure(CURLcode code) {
  switch (code) {
    case CURLE_FAILED_INIT:
    case CURLE_URL_MALFORMAT:
    case CURLE_NOT_BUILT_IN:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_UNKNOWN_OPTION:
    case CURLE_FILESIZE_EXCEEDED:
      return true;
    default:
      return false;
  }
}

// Status and body stay as received, so a 404 result still carries the server's page.
WebResult failed(WebResult r, WebFailure kind, std::string why) {
  r.failure = kind;
  r.error = std::move(why);
  return r;
}

}  // namespace

WebResult Web::get(const std::string& url) {
  WebResult r;
  // The length 3 keeps the leading NUL in the set. A NUL inside the address would cut it short at
  // c_str().
  if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos || !isWebScheme(url))
    return failed(std::move(r), WebFailure::Other, "only http and https addresses are fetched");
  if (!curlReady()) return failed(std::move(r), WebFailure::Other, "the web client cannot start");

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return failed(std::move(r), WebFailure::Other, "the web client cannot start");

  // A setting of 0 becomes 1, because curl reads a timeout of 0 as no limit; 500 becomes 120.
  long timeout = std::clamp(Settings::getInt(kTimeoutKey, kDefaultTimeoutSeconds), 1, kMaxTimeoutSeconds);
  const std::string userAgent = Engine::current().app().name + "/1.0";
  Sink sink{&r.body};
  char errbuf[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
  // Timeouts without SIGALRM: the game has other threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Refuses an answer by its announced size; onData counts the bytes for answers that announce
  // none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent.c_str());

  CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  if (code != CURLE_OK) {
    // Must come before the general case: curl reports a stop by onData as a write error, which
    // would otherwise count as WebError.
    if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED)
      return failed(std::move(r), WebFailure::Other,
                    "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    std::string why = errbuf[0] ? errbuf : curl_easy_strerror(code);
    return failed(std::move(r), isOtherFailure(code) ? WebFailure::Other : WebFailure::WebError,
                  why + " (curl " + std::to_string(static_cast<int>(code)) + ")");
  }
  // Curl treats an error status as a completed transfer, so it is sorted out here.
  if (r.status >= 400)
    return failed(std::move(r), WebFailure::WebError, "HTTP status " + std::to_string(r.status));
  r.failure = WebFailure::None;
  return r;
}

bool Web::isReachable() {
  // A value other than 0 or 1 falls through to the interface check.
  if (Settings::hasKey(kReachableKey)) {
    int forced = Settings::getInt(kReachableKey, -1);
    if (forced == 0 || forced == 1) return forced == 1;
  }
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An entry may have no address, so the pointer is tested before its family is read.
    if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    int family = a->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  ::freeifaddrs(list);
  return found;
}

}  // namespace pf
