// The web client in a browser: the browser's fetch, with the same timeout
// setting and the same kinds of failure as the native client. The call still
// blocks the game (as natively), by suspending the frame until fetch settles.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/services/settings.hpp"
#include "platform/services/web.hpp"

namespace {

constexpr int kMaxTimeoutSeconds = 120;

// Returns 0 with an answer, 1 for a network failure (error text in *error),
// 2 for an answer over maxBytes. A page the browser may reach but not read
// (another site without CORS) still proves the network works: it counts as an
// answer with status 0 and no body.
EM_ASYNC_JS(int, pf_browser_fetch,
            (const char* url, int timeoutMs, int maxBytes, int* status, unsigned char** body, int* bodyLen,
             char** error),
            {
              const address = UTF8ToString(url);
              const deadline = Date.now() + timeoutMs;
              const attempt = async (mode) => {
                const ctl = new AbortController();
                const timer = setTimeout(() => ctl.abort(), Math.max(1, deadline - Date.now()));
                try {
                  const r = await fetch(address, {signal : ctl.signal, mode : mode, cache : 'no-store', redirect : 'follow'});
                  const bytes = r.type === 'opaque' ? new Uint8Array(0) : new Uint8Array(await r.arrayBuffer());
                  return {status : r.status, bytes : bytes};
                } finally {
                  clearTimeout(timer);
                }
              };
              const fail = (why) => {
                const n = lengthBytesUTF8(why) + 1;
                const p = _malloc(n);
                stringToUTF8(why, p, n);
                HEAP32[error >> 2] = p;
                return 1;
              };
              let got;
              try {
                got = await attempt('cors');
              } catch (e) {
                if (e.name === 'AbortError') return fail('timed out after ' + timeoutMs + ' ms');
                try {
                  got = await attempt('no-cors');
                } catch (e2) {
                  return fail(e2.name === 'AbortError' ? 'timed out after ' + timeoutMs + ' ms' : String(e2.message || e2));
                }
              }
              HEAP32[status >> 2] = got.status;
              if (got.bytes.length > maxBytes) return 2;
              const p = _malloc(Math.max(1, got.bytes.length));
              HEAPU8.set(got.bytes, p);
              HEAP32[body >> 2] = p;
              HEAP32[bodyLen >> 2] = got.bytes.length;
              return 0;
            });

bool isWebScheme(const std::string& url) {
  std::string head;
  for (char c : url.substr(0, 8)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace

namespace pf {

WebResult Web::get(const std::string& url) {
  WebResult r;
  if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos || !isWebScheme(url)) {
    r.error = "only http and https addresses are fetched";
    return r;
  }
  const int timeout = std::clamp(Settings::getInt(kTimeoutKey, kDefaultTimeoutSeconds), 1, kMaxTimeoutSeconds);
  int status = 0, length = 0;
  unsigned char* body = nullptr;
  char* error = nullptr;
  const int outcome = pf_browser_fetch(url.c_str(), timeout * 1000, static_cast<int>(kMaxBodyBytes), &status,
                                       &body, &length, &error);
  r.status = status;
  if (outcome == 1) {
    r.failure = WebFailure::WebError;
    r.error = error ? error : "the request failed";
  } else if (outcome == 2) {
    r.failure = WebFailure::Other;
    r.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
  } else if (status >= 400) {
    r.failure = WebFailure::WebError;
    r.error = "HTTP status " + std::to_string(status);
  } else {
    r.body.assign(body, body + length);
    r.failure = WebFailure::None;
  }
  std::free(body);
  std::free(error);
  return r;
}

bool Web::isReachable() {
  if (Settings::hasKey(kReachableKey)) {
    int forced = Settings::getInt(kReachableKey, -1);
    if (forced == 0 || forced == 1) return forced == 1;
  }
  return EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0; }) != 0;
}

}  // namespace pf
