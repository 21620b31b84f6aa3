/*
 * Sends log lines to stderr and into the current engine's event record, and answers queries from
 * that same record. The engine's EventLog is looked up again on each call, so with no engine
 * queries see an empty record and added events vanish. A LogHold diverts lines into its own list
 * while it is installed. The two text helpers share one UTF-8 scanner, one to test a string and
 * one to escape it.
 */
#include "platform/core/log.hpp"

#include <cstdio>

#include "platform/core/engine.hpp"

namespace pf {
namespace {
// With no engine there is no record: the line goes to stderr only.
const std::deque<Event> kNoEvents;

EventLog* book() { return Engine::exists() ? &Engine::current().eventLog() : nullptr; }
const std::deque<Event>& store() {
  EventLog* b = book();
  return b ? b->events : kNoEvents;
}
void write(const char* level, const std::string& text) {
  EventLog* b = book();
  // A held line goes to the holder without its level and stops here: it reaches neither stderr nor
  // the record, so Log::contains won't find it.
  if (b && b->held) {
    b->held->push_back(text);
    return;
  }
  if (!b || !b->quiet) std::fprintf(stderr, "[%s] %s\n", level, text.c_str());
  Events::add("log", {{"text", text}, {"level", std::string(level)}});
}
}  // namespace

namespace {
// Length of the well-formed UTF-8 sequence starting at s[i] (overlong forms,
// surrogates and values past U+10FFFF are not); 0 when there is none.
std::size_t utf8Length(const std::string& s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t n;
  // Only the second byte has a range that depends on the lead byte. After 0xe0 it must be at least
  // 0xa0, so e0 80 80 is refused, while e2 82 ac passes with length 3.
  unsigned char lo = 0x80, hi = 0xbf;
  if (c >= 0xc2 && c <= 0xdf) n = 2;
  else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    if (c == 0xe0) lo = 0xa0;
    if (c == 0xed) hi = 0x9f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    if (c == 0xf0) lo = 0x90;
    if (c == 0xf4) hi = 0x8f;
  } else return 0;
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xbf) return 0;
  return n;
}
}  // namespace

bool isUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8Length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string printable(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = utf8Length(s, i);
    // Bad bytes are escaped one at a time, so scanning resumes at the very next byte. A newline
    // comes out as the four characters \x0a.
    if (n == 0 || c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
      ++i;
    } else {
      out.append(s, i, n);
      i += n;
    }
  }
  return out;
}

const EventValue* Event::get(const std::string& key) const {
  for (auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

std::string Event::text(const std::string& key) const {
  auto* v = get(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return {};
}

void Events::add(std::string kind, std::vector<std::pair<std::string, EventValue>> fields) {
  if (!Engine::exists()) return;
  Engine& e = Engine::current();
  EventLog& log = e.eventLog();
  // Makes room before appending: at 4096 events the oldest goes and dropped rises by one, so the
  // size never passes the bound.
  if (log.events.size() >= EventLog::kMaxEvents) {
    log.events.pop_front();
    ++log.dropped;
  }
  log.events.push_back(Event{e.time(), std::move(kind), std::move(fields)});
}
const std::deque<Event>& Events::all() { return store(); }
std::uint64_t Events::dropped() {
  EventLog* b = book();
  return b ? b->dropped : 0;
}
void Events::clear() {
  if (EventLog* b = book()) {
    b->events.clear();
    b->dropped = 0;
  }
}
// Returns copies, so the caller may log while walking the result; doing that over all() would
// invalidate its iterators.
std::vector<Event> Events::ofKind(const std::string& kind) {
  std::vector<Event> out;
  for (auto& e : store())
    if (e.kind == kind) out.push_back(e);
  return out;
}

LogHold::LogHold() {
  if (EventLog* b = book()) {
    // Remembers the hold already in place, so holds nest and the innermost one collects.
    outer_ = b->held;
    b->held = &lines_;
  }
}
LogHold::~LogHold() {
  if (EventLog* b = book(); b && b->held == &lines_) b->held = outer_;
}

void Log::info(const std::string& text) { write("info", text); }
void Log::warn(const std::string& text) { write("warn", text); }
void Log::error(const std::string& text) { write("error", text); }
std::vector<std::string> Log::lines() {
  std::vector<std::string> out;
  for (auto& e : store())
    if (e.kind == "log") out.push_back(e.text("text"));
  return out;
}
bool Log::contains(const std::string& exact) {
  for (auto& e : store())
    if (e.kind == "log" && e.text("text") == exact) return true;
  return false;
}
void Log::setQuiet(bool q) {
  if (EventLog* b = book()) b->quiet = q;
}

}  // namespace pf
