// The record of what the game did keeps only its latest events, so a long run
// stays within its bound; the driver's dump shows those and how many went.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/driver.hpp"
#include "support/engine_fixture.hpp"

namespace pf {
namespace {

using EventRing = test::EngineTest;

TEST_F(EventRing, KeepsTheLatestEventsAndCountsTheDropped) {
  const std::size_t extra = 10;
  for (std::size_t i = 0; i < EventLog::kMaxEvents + extra; ++i)
    Events::add("n", {{"i", static_cast<std::int64_t>(i)}});
  ASSERT_EQ(Events::all().size(), EventLog::kMaxEvents);
  EXPECT_EQ(Events::dropped(), extra);
  EXPECT_EQ(std::get<std::int64_t>(*Events::all().front().get("i")), static_cast<std::int64_t>(extra));
  EXPECT_EQ(std::get<std::int64_t>(*Events::all().back().get("i")),
            static_cast<std::int64_t>(EventLog::kMaxEvents + extra - 1));
  // Log lines are events too: the newest is always there.
  Log::info("latest");
  EXPECT_TRUE(Log::contains("latest"));
  EXPECT_EQ(Events::all().size(), EventLog::kMaxEvents);

  auto dump = nlohmann::json::parse(Driver(*engine, 1.0f / 60.0f, "").dump());
  EXPECT_EQ(dump["events"].size(), EventLog::kMaxEvents);
  EXPECT_EQ(dump["eventsDropped"], extra + 1);
  EXPECT_EQ(dump["events"].back()["text"], "latest");

  Events::clear();
  EXPECT_TRUE(Events::all().empty());
  EXPECT_EQ(Events::dropped(), 0u);
}

}  // namespace
}  // namespace pf
