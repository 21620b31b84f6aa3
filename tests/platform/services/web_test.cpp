/*
 * Checks the web client over real sockets against a small HTTP server that runs on a thread of the
 * test process. A test gives the server a handler that turns a request path into raw response
 * bytes, fetches a URL on the server's port and compares status, body and kind of failure. Raw
 * responses let a test leave out the length, redirect to a local file or stay silent. Other tests
 * need no server: they use a port that refuses connections, addresses that must not be fetched, or
 * the reachability setting.
 */
#include "platform/services/web.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/services/services_fixture.hpp"

namespace pf {
namespace {

using Clock = std::chrono::steady_clock;

// Returns a socket that the caller must close, or -1 when a step failed. Without the listen step
// the port is taken but connections to it are refused.
int listenOnLoopback(bool listen) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, so test runs side by side do not collide; portOf
  // reads the choice back.
  addr.sin_port = 0;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
  if (listen && ::listen(fd, 16) != 0) return -1;
  return fd;
}

// Needs a socket that is already bound; the port comes in network byte order and is turned round
// for use in a URL.
int portOf(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// A one-thread HTTP server on 127.0.0.1. The handler maps a request path to the
// raw response; an empty response means "accept and never answer".
class TinyServer {
 public:
  using Handler = std::function<std::string(const std::string& path)>;

  // The socket listens before the thread starts, so a client that connects early waits in the
  // queue instead of being refused. Failure throws, because a constructor cannot use the ASSERT
  // macros.
  explicit TinyServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = listenOnLoopback(true);
    if (listenFd_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("server setup failed");
    port_ = portOf(listenFd_);
    thread_ = std::thread([this] { run(); });
  }
  // The byte in the pipe wakes the poll in run(). The join must come before the closing, or the
  // thread could still use these descriptors; it also makes reading silent_ here possible without
  // a lock.
  ~TinyServer() {
    ssize_t n = ::write(stop_[1], "x", 1);
    (void)n;
    thread_.join();
    for (int fd : silent_) ::close(fd);
    ::close(listenFd_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  // Counts accepted connections, whether or not a request was read or answered on them.
  int requests() const { return requests_; }

 private:
  void run() {
    for (;;) {
      pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      // The stop pipe is looked at first, so a waiting connection cannot delay the shutdown.
      if (fds[1].revents) return;
      int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      ++requests_;
      serve(c);
    }
  }
  // Runs on the server thread, one connection at a time, and so does the handler.
  void serve(int c) {
    std::string request;
    char buf[4096];
    // Reads up to the blank line that ends the headers; a request may arrive in several pieces.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{c, POLLIN, 0};
      // Gives up after 5 seconds without data; an endless wait would also block the join in the
      // destructor.
      if (::poll(&p, 1, 5000) != 1) break;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    auto sp = request.find(' ');
    // For "GET /page HTTP/1.1" the spaces are at 3 and 9, so this takes 9 - 3 - 1 = 5 characters
    // from position 4: "/page".
    if (sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    std::string response = handler_(path);
    if (response.empty()) {
      // Closing it would tell the client at once that no answer is coming, and no timeout could be
      // tested.
      silent_.push_back(c);  // held open, never answered
      return;
    }
    std::size_t sent = 0;
    while (sent < response.size()) {
      // May send only a part, hence the loop. Without MSG_NOSIGNAL, writing to a client that has
      // hung up would raise SIGPIPE and end the whole test program.
      ssize_t n = ::send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;  // the client gave up (size cap): fine
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(c, SHUT_WR);
    ::close(c);
  }

  Handler handler_;
  int listenFd_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  // Atomic because the server thread adds to it while the test thread may read it.
  std::atomic<int> requests_{0};
  std::vector<int> silent_;
  std::thread thread_;
};

// Each extra header must bring its own line end, since the blank line follows directly. Without a
// length, the client learns the end of the body only from the closing of the connection.
std::string response(int status, const std::string& reason, const std::string& body,
                     const std::string& extraHeaders = "", bool withLength = true) {
  std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nConnection: close\r\n";
  if (withLength) r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return r + extraHeaders + "\r\n" + body;
}

std::string text(const WebResult& r) { return std::string(r.body.begin(), r.body.end()); }

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class WebTest : public test::ServicesTest {
 protected:
  // A proxy from the environment would stand between us and 127.0.0.1.
  test::ScopedEnv noProxy_{"no_proxy", "*"};
  test::ScopedEnv httpProxy_{"http_proxy", std::nullopt};
  test::ScopedEnv allProxy_{"ALL_PROXY", std::nullopt};
};

TEST_F(WebTest, ASuccessfulGetReturnsStatusAndBody) {
  TinyServer server([](const std::string& path) {
    return path == "/page" ? response(200, "OK", "Hello, cookie!") : response(404, "Not Found", "");
  });
  WebResult r = Web::get(server.url("/page"));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.failure, WebFailure::None);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(text(r), "Hello, cookie!");
  EXPECT_EQ(r.error, "");
}

struct StatusCase {
  int status;
  const char* reason;
};

class WebStatusTest : public WebTest, public ::testing::WithParamInterface<StatusCase> {};

// An error status still delivers its status and body to the caller, and the error text names the
// number.
TEST_P(WebStatusTest, AnErrorStatusIsAWebError) {
  TinyServer server(
      [](const std::string&) { return response(GetParam().status, GetParam().reason, "no cookies here"); });
  WebResult r = Web::get(server.url("/missing"));
  EXPECT_EQ(r.failure, WebFailure::WebError);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(text(r), "no cookies here");
  EXPECT_NE(r.error.find(std::to_string(GetParam().status)), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(WebStatuses, WebStatusTest,
                         ::testing::Values(StatusCase{404, "Not Found"}, StatusCase{403, "Forbidden"},
                                           StatusCase{500, "Internal Server Error"},
                                           StatusCase{503, "Service Unavailable"}),
                         [](const auto& info) { return std::to_string(info.param.status); });

TEST_F(WebTest, AClosedPortIsAWebErrorAtOnce) {
  // Bound but not listening: connections are refused, and no one else can take the port.
  int fd = listenOnLoopback(false);
  ASSERT_GE(fd, 0);
  auto start = Clock::now();
  WebResult r = Web::get("http://127.0.0.1:" + std::to_string(portOf(fd)) + "/");
  double took = secondsSince(start);
  ::close(fd);
  EXPECT_EQ(r.failure, WebFailure::WebError);
  // No response came, so there is no status; this tells a failed connection from an error status,
  // which is a WebError too.
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(took, 2.0);  // the default timeout is 5 s: this did not wait for it
}

TEST_F(WebTest, ASilentServerIsAWebErrorAfterTheConfiguredTimeout) {
  Settings::setInt(Web::kTimeoutKey, 1);
  TinyServer server([](const std::string&) { return std::string(); });
  auto start = Clock::now();
  WebResult r = Web::get(server.url("/"));
  double took = secondsSince(start);
  EXPECT_EQ(r.failure, WebFailure::WebError);
  // The lower bound leaves a little room below the 1 second set above; the upper one stays under
  // the default of 5 seconds, so ignoring the setting would fail the test.
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 4.0);
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(WebTest, RedirectsAreFollowedOnlyToWebAddresses) {
  test::TempDir dir;
  test::writeFile(dir / "secret.txt", "grandma's recipe");
  TinyServer server([&](const std::string& path) {
    if (path == "/old") return response(301, "Moved", "", "Location: /new\r\n");
    if (path == "/new") return response(200, "OK", "new page");
    // The "/" binds tighter than "+", so the folder and the file name are joined first and the
    // header text is put around them.
    if (path == "/file") return response(302, "Found", "", "Location: file://" + dir / "secret.txt" + "\r\n");
    return response(404, "Not Found", "");
  });
  WebResult moved = Web::get(server.url("/old"));
  EXPECT_TRUE(moved.ok()) << moved.error;
  EXPECT_EQ(text(moved), "new page");

  WebResult file = Web::get(server.url("/file"));
  EXPECT_FALSE(file.ok());
  // Failing is not enough: the body must not carry the file's text either.
  EXPECT_EQ(text(file).find("grandma"), std::string::npos);
}

// The list has schemes other than http, an address with no scheme and a URL whose line break would
// smuggle a header line into the request. The failure is Other, not the WebError of a connection
// that was tried and failed.
TEST_F(WebTest, OnlyWebAddressesAreFetched) {
  test::TempDir dir;
  test::writeFile(dir / "secret.txt", "grandma's recipe");
  for (const std::string& url :
       std::vector<std::string>{"file://" + dir / "secret.txt", std::string("ftp://127.0.0.1/"),
                                std::string("gopher://127.0.0.1/"), std::string("127.0.0.1"),
                                std::string("http://127.0.0.1/\r\nX-Evil: 1")}) {
    WebResult r = Web::get(url);
    EXPECT_EQ(r.failure, WebFailure::Other) << url;
    EXPECT_TRUE(r.body.empty()) << url;
  }
}

struct SizeCase {
  const char* name;
  std::size_t bytes;
  bool withLength;
  WebFailure expected;
};

class WebSizeTest : public WebTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WebSizeTest, TheBodyIsCapped) {
  // Declared before the server, whose handler refers to it, so it outlives the server thread.
  const std::string body(GetParam().bytes, 'x');
  TinyServer server([&](const std::string&) { return response(200, "OK", body, "", GetParam().withLength); });
  WebResult r = Web::get(server.url("/big"));
  EXPECT_EQ(r.failure, GetParam().expected) << r.error;
  // Holds for the failing cases too: whatever part was kept must not exceed the cap.
  EXPECT_LE(r.body.size(), Web::kMaxBodyBytes);
  if (GetParam().expected == WebFailure::None) {
    EXPECT_EQ(r.body.size(), GetParam().bytes);
  }
}

// A body of exactly the cap passes and one byte more fails. With no length announced, the excess
// can be noticed only while the data arrives.
INSTANTIATE_TEST_SUITE_P(
    WebSizes, WebSizeTest,
    ::testing::Values(SizeCase{"AtTheCap", Web::kMaxBodyBytes, true, WebFailure::None},
                      SizeCase{"AtTheCapUnannounced", Web::kMaxBodyBytes, false, WebFailure::None},
                      SizeCase{"OverAnnounced", Web::kMaxBodyBytes + 1, true, WebFailure::Other},
                      SizeCase{"OverUnannounced", 2 * Web::kMaxBodyBytes, false, WebFailure::Other}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebTest, ReachabilityCanBeForcedThroughTheSetting) {
  // Taken before any override, since the machine running the test may be online or offline.
  const bool real = Web::isReachable();
  Settings::setInt(Web::kReachableKey, 0);
  EXPECT_FALSE(Web::isReachable());
  Settings::setInt(Web::kReachableKey, 1);
  EXPECT_TRUE(Web::isReachable());
  // Anything but 0 or 1 leaves the real answer.
  Settings::setInt(Web::kReachableKey, 7);
  EXPECT_EQ(Web::isReachable(), real);
  // The text "1" is not the number 1 and forces nothing.
  Settings::setString(Web::kReachableKey, "1");
  EXPECT_EQ(Web::isReachable(), real);
  Settings::deleteKey(Web::kReachableKey);
  EXPECT_EQ(Web::isReachable(), real);
}

// Four clients start together while the server answers one after another; its queue of 16 holds
// those that wait. All threads are joined before the count is read and before the server goes
// away.
TEST_F(WebTest, ClientsOnSeveralThreadsInitialiseOnce) {
  TinyServer server([](const std::string&) { return response(200, "OK", "ok"); });
  const std::string url = server.url("/");
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  // Settings are read on the main thread only: the threads get the default timeout.
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      if (Web::get(url).ok()) ++ok;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok, 4);
}

}  // namespace
}  // namespace pf
