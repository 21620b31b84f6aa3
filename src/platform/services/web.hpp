#pragma once
// A small blocking web client and the network-reachability query.
#include <cstddef>
#include <string>
#include <vector>

namespace pf {

// WebError: the network or the server let us down (no route, refused, name not
// found, timeout, TLS, an error status). Other: anything else (a bad address,
// an oversized answer, the client itself failing).
enum class WebFailure { None, WebError, Other };

struct WebResult {
  long status = 0;                  // HTTP status of the last answer, 0 when none came
  std::vector<unsigned char> body;  // at most Web::kMaxBodyBytes
  WebFailure failure = WebFailure::Other;
  std::string error;  // why it failed, for the log; "" on success
  bool ok() const { return failure == WebFailure::None; }
};

class Web {
 public:
  static constexpr const char* kTimeoutKey = "web.timeoutSeconds";   // default 5
  static constexpr const char* kReachableKey = "network.reachable";  // 0 or 1 forces the answer
  static constexpr int kDefaultTimeoutSeconds = 5;
  static constexpr std::size_t kMaxBodyBytes = 1u << 20;

  // Blocks until the answer is in or the timeout passes. Only http and https,
  // redirects included. Logs nothing (the caller knows what a failure means to
  // it), so it can run on any thread while the settings are not being changed.
  static WebResult get(const std::string& url);
  // True when some interface other than loopback is up with an address.
  static bool isReachable();
};

}  // namespace pf
