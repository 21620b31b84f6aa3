/*
 * Runs a ParticleSystem component inside a live Engine: load() builds a scene from JSON, the tests
 * advance engine time, and firstCorners() reads back what the scene would draw. Particle counts
 * and drawn corners together show playing, stopping, seeding and frozen time. The last test stands
 * apart and checks the listing of resources.
 */
#include <gtest/gtest.h>

#include "platform/core/bind.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/scene_draw.hpp"
#include "platform/services/resources.hpp"
#include "platform/ui/ui_types.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerTypes();
  }
  static void registerTypes() {
    registerUiTypes();
    registerParticleType();
  }
  // The extra text is spliced in after maxParticles, so it must begin with a comma. The pointer
  // returned belongs to the scene and must not outlive the engine.
  ParticleSystem* load(const std::string& extra = "") {
    loadScene(R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
      {"name": "Dust", "components": [{"type": "ParticleSystem", "rate": 40, "lifetime": [0.5, 0.5],
        "speed": [100, 200], "size": [10, 4], "maxParticles": 12)" + extra + R"(}]}]}]})");
    return engine->find("Dust")->getComponent<ParticleSystem>();
  }
  // Corners keep drawing order, so comparing two results also compares the order of the particles.
  std::vector<Vec2> firstCorners() {
    DrawList list;
    drawScene(list, 768, 1024);
    std::vector<Vec2> out;
    for (auto& op : list.ops())
      if (auto* s = std::get_if<SolidOp>(&op)) out.push_back(s->corners.tl);
      else if (auto* q = std::get_if<QuadOp>(&op)) out.push_back(q->corners.tl);
    return out;
  }
};

TEST_F(ParticleSystemTest, PlaysStopsAndLetsTheLastParticlesFade) {
  ParticleSystem* p = load();
  frames(10);
  EXPECT_EQ(p->particleCount(), 0u);  // waits for Play
  EXPECT_TRUE(callMethod(*p, "Play"));
  engine->advance(0.25);
  EXPECT_GT(p->particleCount(), 5u);
  engine->advance(1);
  // At 40 a second and 0.5 s of life about 20 would be alive; maxParticles holds them at 12.
  EXPECT_EQ(p->particleCount(), 12u);  // capped
  EXPECT_FALSE(firstCorners().empty());
  p->stop();
  EXPECT_FALSE(p->isPlaying());
  engine->advance(0.6);  // one lifetime
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isAlive());
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndFrozenWithTime) {
  engine->seed(7);
  load(R"(, "playOnAwake": true)");
  engine->advance(0.3);
  const auto a = firstCorners();
  engine.reset();
  engine = std::make_unique<Engine>();
  registerTypes();
  // Seeded before loading, as in the first run, because playOnAwake starts the system without a
  // further call.
  engine->seed(7);
  ParticleSystem* p = load(R"(, "playOnAwake": true)");
  engine->advance(0.3);
  EXPECT_EQ(firstCorners(), a);
  engine->setTimeScale(0);
  const size_t n = p->particleCount();
  engine->advance(1);
  EXPECT_EQ(p->particleCount(), n);
  EXPECT_EQ(firstCorners(), a);
}

TEST(ResourcesList, FindsEveryPictureOnceAcrossTheRoots) {
  Engine engine;  // the resources belong to an engine
  auto all = Resources::list("GameImages/UI", {".svg", ".png"});
  EXPECT_NE(std::find(all.begin(), all.end(), "GameImages/UI/Hand"), all.end());
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  // adjacent_find sees only neighbouring repeats, so this relies on the list being sorted.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_TRUE(Resources::list("../", {".svg"}).empty());  // stays inside the assets
}

}  // namespace
}  // namespace pf::test
