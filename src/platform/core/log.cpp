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
  if (!b || !b->quiet) std::fprintf(stderr, "[%s] %s\n", level, text.c_str());
  Events::add("log", {{"text", text}, {"level", std::string(level)}});
}
}  // namespace

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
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
std::vector<Event> Events::ofKind(const std::string& kind) {
  std::vector<Event> out;
  for (auto& e : store())
    if (e.kind == kind) out.push_back(e);
  return out;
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
