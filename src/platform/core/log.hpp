#pragma once
// The debug log and the record of everything the game did (scene loads, sounds,
// toasts, files, addresses, ads, analytics). The scripted driver dumps the record.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pf {

using EventValue = std::variant<std::string, double, std::int64_t, bool>;

struct Event {
  double t = 0;  // game time when it happened
  std::string kind;
  std::vector<std::pair<std::string, EventValue>> fields;
  const EventValue* get(const std::string& key) const;
  std::string text(const std::string& key) const;  // "" when absent or not text
};

class Events {
 public:
  // Appends an event stamped with the current game time.
  static void add(std::string kind, std::vector<std::pair<std::string, EventValue>> fields = {});
  // The latest kMaxEvents events, oldest first.
  static const std::deque<Event>& all();
  // How many older events were dropped to keep within the bound.
  static std::uint64_t dropped();
  static void clear();
  // Everything of one kind, in order.
  static std::vector<Event> ofKind(const std::string& kind);
};

// The record and the log's sink settings of one engine. The record is a ring:
// a long run keeps only its latest kMaxEvents events (the driver's dump shows
// those), so it never grows without bound.
struct EventLog {
  static constexpr std::size_t kMaxEvents = 4096;
  std::deque<Event> events;
  std::uint64_t dropped = 0;
  bool quiet = false;  // tests silence stderr
  std::vector<std::string>* held = nullptr;  // a LogHold's lines
};

// Holds back what is logged while it lives, for a caller that reports a
// failure in its own words (once, say) instead of every line below it.
class LogHold {
 public:
  LogHold();
  ~LogHold();
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::vector<std::string>* outer_ = nullptr;
};

// Outside text (paths, addresses) for a log line: control characters, a NUL
// above all, and bytes that are not UTF-8 shown as \xNN, so a line stays one
// line of valid text.
std::string printable(const std::string& s);
// Well-formed UTF-8 (the only texts the game keeps).
bool isUtf8(const std::string& s);

// Debug log: writes to stderr and records a "log" event with exactly the text.
class Log {
 public:
  static void info(const std::string& text);
  static void warn(const std::string& text);
  static void error(const std::string& text);
  // Lines logged so far (the texts only), for tests.
  static std::vector<std::string> lines();
  static bool contains(const std::string& exact);
  // Tests silence stderr (for the current engine; without one, lines always go there).
  static void setQuiet(bool quiet);
};

}  // namespace pf
