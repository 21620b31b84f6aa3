/*
 * Watches how Platform::openURL starts an external opener, using a shell script named xdg-open
 * placed first on PATH. The script logs its arguments, reports through a named pipe that it has
 * started, and then waits for a "go" file. A test enables opening in Settings, calls openUrl,
 * waits for the start and only then reads the log. Recorded events and warnings are checked beside
 * it, since refused or disabled calls leave their trace there and not in the log. A separate
 * parameterised test covers the address rules without starting anything.
 */
#include "platform/services/open_url.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "platform/services/services_fixture.hpp"

namespace pf {
namespace {

using test::readFile;
using test::warnings;
using test::writeFile;

// The addresses are kept in the order the events come back, repeats included, so comparing whole
// vectors also catches a call recorded twice or out of order.
std::vector<std::string> recordedAddresses() {
  std::vector<std::string> out;
  for (auto& e : Events::ofKind("url")) out.push_back(e.text("address"));
  return out;
}

// A stand-in for xdg-open on PATH: logs its arguments, says it started, then
// waits to be let go, so the test can see that openURL did not wait for it.
// It lets go of the test's output at once and gives up after 20 s, so a
// stand-in that outlives its test never holds a test run open.
class OpenUrlTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ASSERT_EQ(::mkdir(bin().c_str(), 0755), 0);
    // The argument count and first argument are logged before the start is announced, so once
    // waitForStart succeeds the log can be read. The loop ends after 200 rounds of 0.1 s if no
    // "go" file appears.
    writeFile(bin() + "/xdg-open",
              "#!/bin/sh\n"
              "exec </dev/null >/dev/null 2>&1\n"
              "printf '%s\\n' \"$#\" \"$1\" >> \"$KITCHEN_OPENER_LOG\"\n"
              "echo started 1<> \"$KITCHEN_OPENER_STARTED\"\n"
              "i=0\n"
              "while [ ! -e \"$KITCHEN_OPENER_GO\" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done\n");
    ASSERT_EQ(::chmod((bin() + "/xdg-open").c_str(), 0755), 0);
    // The pipe has to exist before the script runs, because the shell's <> would otherwise create
    // a plain file of that name and the test would never hear of the start.
    ASSERT_EQ(::mkfifo(started().c_str(), 0600), 0);
    // Read-write ends never block on open, here or in the stand-in.
    startedFd_ = ::open(started().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(startedFd_, 0);
  }
  void TearDown() override {
    // Lets a still waiting script finish before the fixture and its directory go away.
    letGo();
    ::close(startedFd_);
    ServicesTest::TearDown();
  }

  std::string bin() const { return work_ / "bin"; }
  std::string log() const { return work_ / "opener.log"; }
  std::string started() const { return work_ / "started"; }
  std::string go() const { return work_ / "go"; }

  // openURL must return while the opener still waits for "go"; a call that
  // waits for it fails here instead of hanging the test.
  bool openUrl(const std::string& url) {
    // Runs on its own thread so that the wait can time out. Capturing url by reference is fine
    // because get() below ends the call before this function returns.
    auto call = std::async(std::launch::async, [&] { return Platform::openURL(url); });
    if (call.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "openURL waited for the opener to finish";
      // The call is still blocked on the script here, so without this get() would go on waiting
      // for it.
      letGo();
    }
    return call.get();
  }
  // Waits up to 20 s for the script's message. Nothing is read from the pipe, so once the message
  // is there further calls succeed at once; this cannot tell a second start from the first.
  bool waitForStart() const {
    pollfd p{startedFd_, POLLIN, 0};
    return ::poll(&p, 1, 20000) == 1;
  }
  void letGo() {
    // Tests, the timeout path and TearDown may each call this, so repeats do nothing.
    if (released_) return;
    released_ = true;
    writeFile(go(), "go\n");  // a plain file: seen whenever the stand-in looks
  }

  // Must stay ahead of the environment members: members are initialised in declaration order, and
  // the initialisers below build their paths from work_.
  test::TempDir work_;
  // The script's directory comes first so it is found before an installed xdg-open; the system
  // directories stay because the script itself needs sleep.
  test::ScopedEnv path_{"PATH", bin() + ":/usr/bin:/bin"};
  test::ScopedEnv logEnv_{"KITCHEN_OPENER_LOG", log()};
  test::ScopedEnv startedEnv_{"KITCHEN_OPENER_STARTED", started()};
  test::ScopedEnv goEnv_{"KITCHEN_OPENER_GO", go()};
  int startedFd_ = -1;
  bool released_ = false;
};

TEST_F(OpenUrlTest, DisabledByDefaultRecordsButNeverStartsTheOpener) {
  EXPECT_FALSE(openUrl("market://details?id=com.example.cookies"));
  Settings::setInt(Platform::kEnabledKey, 0);
  EXPECT_FALSE(openUrl("https://example.com/more"));
  // Only 1 switches opening on; any other value, such as 2, behaves like 0 or an unset key.
  Settings::setInt(Platform::kEnabledKey, 2);
  EXPECT_FALSE(openUrl("https://example.com/other"));
  EXPECT_EQ(recordedAddresses(),
            (std::vector<std::string>{"market://details?id=com.example.cookies", "https://example.com/more",
                                      "https://example.com/other"}));
  EXPECT_TRUE(warnings().empty());

  // Enabled afterwards, the opener runs exactly once: the earlier calls never reached it.
  Settings::setInt(Platform::kEnabledKey, 1);
  ASSERT_TRUE(openUrl("https://example.com/now"));
  ASSERT_TRUE(waitForStart());
  // The script appends to its log, so an earlier start would have left extra lines. The leading 1
  // is the argument count.
  EXPECT_EQ(readFile(log()), "1\nhttps://example.com/now\n");
}

TEST_F(OpenUrlTest, EnabledHandsTheAddressOverAsOneArgumentWithoutWaiting) {
  Settings::setInt(Platform::kEnabledKey, 1);
  const std::string pwned = work_ / "pwned";
  // Spaces, quotes, a semicolon and $(...) would be split or run if a shell read this text. The
  // log must instead show one argument with every character intact, and the file named by the
  // touch commands must not appear.
  const std::string url =
      "https://example.com/search?q=pub:Cookie Studio&x=1;touch " + pwned + "&y=$(touch " + pwned + ")'\"`";
  ASSERT_TRUE(openUrl(url));
  ASSERT_TRUE(waitForStart());
  letGo();
  EXPECT_EQ(readFile(log()), "1\n" + url + "\n");
  EXPECT_FALSE(test::exists(pwned));
  EXPECT_EQ(recordedAddresses(), std::vector<std::string>{url});
  EXPECT_TRUE(warnings().empty());
}

TEST_F(OpenUrlTest, RefusedAddressesAreRecordedWarnedAndNeverOpened) {
  // Opening is enabled, so the refusals below come from the addresses themselves and not from the
  // setting.
  Settings::setInt(Platform::kEnabledKey, 1);
  const std::vector<std::string> refused = {"fb://page/123456", "/mnt/sdcard/Gingerloft/a.png",
                                            "file:///etc/passwd", "javascript:alert(1)", "--help"};
  for (auto& url : refused) EXPECT_FALSE(openUrl(url)) << url;
  EXPECT_EQ(recordedAddresses(), refused);
  auto w = warnings();
  ASSERT_EQ(w.size(), refused.size());
  // One warning per refused address, in call order, each quoting the address.
  for (std::size_t i = 0; i < refused.size(); ++i) EXPECT_NE(w[i].find(refused[i]), std::string::npos);

  ASSERT_TRUE(openUrl("mailto:hello@example.com"));
  ASSERT_TRUE(waitForStart());
  // The log holds just this allowed address, which shows that none of the refused ones reached the
  // script.
  EXPECT_EQ(readFile(log()), "1\nmailto:hello@example.com\n");
}

TEST_F(OpenUrlTest, AMissingOpenerIsReportedNotHidden) {
  Settings::setInt(Platform::kEnabledKey, 1);
  test::TempDir empty;
  // Replaces the fixture's PATH with an empty directory, so there is no opener to find. The call
  // fails with a warning naming it, but the address is still recorded.
  test::ScopedEnv path("PATH", empty.path());
  EXPECT_FALSE(openUrl("https://example.com/"));
  auto w = warnings();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find("xdg-open"), std::string::npos) << w[0];
  EXPECT_EQ(recordedAddresses(), std::vector<std::string>{"https://example.com/"});
}

struct AddressCase {
  const char* url;
  bool allowed;
};

class OpenUrlAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenUrlAddressTest, OnlyWebStoreAndMailSchemes) {
  EXPECT_EQ(Platform::isAllowedAddress(GetParam().url), GetParam().allowed) << GetParam().url;
}

// Schemes match in either case. The web schemes need "//", so "http:/example.com" fails, and a
// bare "mailto:" or "market:" with nothing after it fails too. A space or a leading digit spoils
// the scheme, and control characters such as a newline or 0x7f are refused even in an otherwise
// good address.
INSTANTIATE_TEST_SUITE_P(
    OpenUrlSchemes, OpenUrlAddressTest,
    ::testing::Values(AddressCase{"https://example.com/store/search?q=pub:Cookie%20Studio", true},
                      AddressCase{"http://example.com", true}, AddressCase{"HTTPS://EXAMPLE.COM/", true},
                      AddressCase{"market://details?id=com.example.cookies", true},
                      AddressCase{"mailto:hello@example.com", true}, AddressCase{"", false},
                      AddressCase{"fb://page/123", false}, AddressCase{"file:///etc/passwd", false},
                      AddressCase{"/mnt/sdcard/Gingerloft/a.png", false},
                      AddressCase{"javascript:alert(1)", false}, AddressCase{"--help", false},
                      AddressCase{"https:", false}, AddressCase{"http:/example.com", false},
                      AddressCase{"mailto:", false}, AddressCase{"market:", false},
                      AddressCase{"ht tp://example.com", false}, AddressCase{"1http://example.com", false},
                      AddressCase{"https://example.com/\n--new-window", false},
                      AddressCase{"https://example.com/\x7f", false}));

}  // namespace
}  // namespace pf
