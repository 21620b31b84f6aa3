// The dough-making scenes, played through their scene files on the headless
// clock: the shelf's pairs, every ingredient action's timeline and sounds,
// the bowl pictures they leave, an early release, and the way on to mixing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/image.hpp"
#include "stations/dough_fixture.hpp"

namespace kitchen::test {
namespace {

using pf::GameObject;

constexpr double kTol = 1.5 * kDt;
constexpr double kPairChange = 1.45 + 1.45;  // the used pair slides out, the next slides in

// Seconds after the contact: the item is home, the next thing is offered, and
// the ingredient's own sound starts (the clip and each start).
struct Action {
  double home;  // < 0: the item does not come back (an egg)
  double next;
  std::string clip;
  std::vector<double> sound;
};
const std::map<std::string, Action>& actions() {
  static const std::map<std::string, Action> table = {
      {"Flour", {5.9, 5.9, "Sounds/flour", {1.4}}},
      {"Sugar Spoon", {3.2, 3.2, "Sounds/sugar", {0.6}}},
      {"Salt", {2.7, 3.8, "Sounds/salt", {1.1, 1.6}}},
      {"Baking Powder Spoon", {3.2, 3.2, "Sounds/sugar", {0.6}}},
      {"Milk Jug", {4.9, 4.9, "Sounds/milk", {1.4}}},
      {"Egg", {-1, 1.0, "Sounds/egg", {0}}},
      {"Butter", {1.3, 1.3, "Sounds/butter", {0.85}}},
      {"Vanila Essence", {4.9, 4.9, "Sounds/pour", {1.4}}},
      {"Food Color", {2.9, 2.9, "Sounds/pour", {1.4}}},
      {"Chocolate Chips", {0.1, 0.1, "Sounds/chips", {0}}},
      {"White Chips", {0.1, 0.1, "Sounds/chips", {0}}},
      {"Cocoa Powder", {3.7, 3.7, "Sounds/pour", {1.1}}},
  };
  return table;
}

std::vector<double> startsOf(const std::string& clip, double since, double until) {
  std::vector<double> out;
  for (const auto& [t, c] : soundsSince(since))
    if (c == clip && t <= until) out.push_back(t - since);
  return out;
}

class DoughFlavourTest : public DoughTest, public ::testing::WithParamInterface<const char*> {};

// Every ingredient of the flavour in turn, each timed from the frame it
// touches the bowl; then the bowl pictures' end states and Next.
TEST_P(DoughFlavourTest, EachActionKeepsItsTimelineAndTheLastOneOffersNext) {
  openFlavour(GetParam());
  run(1.5);
  const int count = static_cast<int>(station->ingredients.size());
  GameObject* next = object("Canvas/NavBar/Front/Next");
  ASSERT_NE(next, nullptr);
  std::set<std::string> seen;

  while (!next->activeSelf()) {
    const int i = station->currentIngNum;
    Item* item = offered();
    ASSERT_NE(item, nullptr) << i;
    ASSERT_TRUE(item->canDrag) << i;
    const std::string name = item->gameObject()->name();
    SCOPED_TRACE(name);
    ASSERT_TRUE(actions().count(name));
    const Action& a = actions().at(name);
    seen.insert(name);
    pf::Ref<Item> held(item);
    GameObject* home = item->gameObject()->parent();
    const bool moreEggs = name == "Egg" && station->eggsCount < station->numOfEggs;

    const double t0 = touchBowl(item);
    if (name == "Chocolate Chips" || name == "White Chips") {  // at once, in the very frame
      EXPECT_TRUE(station->bowlIngredients[static_cast<size_t>(i)]->activeSelf());
      EXPECT_FALSE(item->gameObject()->child(2)->activeSelf());
    }
    if (held) {
      EXPECT_FALSE(held->canDrag);  // locked for the action
    }
    lift();

    if (a.home >= 0) {
      const double back = timeWhen([&] { return held && held->gameObject()->parent() == home; }, 10);
      EXPECT_NEAR(back - t0, a.home, kTol);
    } else {
      frames(1, kDt);
      EXPECT_FALSE(held) << "the egg is gone for good";
    }

    const bool last = i == count - 1 && !moreEggs;
    const double expectNext = a.next + (!last && !moreEggs && i % 2 == 1 ? kPairChange : 0);
    const double offeredAt = timeWhen(
        [&] {
          if (last) return next->activeSelf();
          Item* n = offered();
          return n && n != held.get() && n->canDrag;
        },
        10);
    EXPECT_NEAR(offeredAt - t0, expectNext, kTol);

    const std::vector<double> starts = startsOf(a.clip, t0, t0 + a.next + 0.01);
    ASSERT_EQ(starts.size(), a.sound.size());
    for (size_t k = 0; k < starts.size(); ++k) EXPECT_NEAR(starts[k], a.sound[k], kTol);
  }

  // The bowl shows everything that went in.
  const std::map<std::string, float> heapY = {{"BowlFlour", -177}, {"BowlSugar", -239}, {"BowlCocoa", -233}};
  for (const auto& ref : station->bowlIngredients) {
    GameObject* p = ref.get();
    SCOPED_TRACE(p->path());
    EXPECT_TRUE(p->activeInHierarchy());
    EXPECT_EQ(p->localScale(), (pf::Vec3{1, 1, 1}));
    if (auto* image = p->getComponent<pf::Image>()) {
      EXPECT_FLOAT_EQ(image->color.a, 1);
    }
    if (heapY.count(p->name())) {
      EXPECT_FLOAT_EQ(p->localPosition().y, heapY.at(p->name()));
    }
    if (p->name() == "BowlButter") {
      for (const auto& piece : p->children()) EXPECT_TRUE(piece->activeSelf());
    }
    if (p->name() == "BowlEggs") {
      for (int e = 0; e < p->childCount(); ++e) {
        EXPECT_EQ(p->child(e)->activeSelf(), e <= station->numOfEggs);
        if (e <= station->numOfEggs) {
          EXPECT_EQ(p->child(e)->getComponent<pf::Image>()->sprite, station->eggAnim.back());
        }
      }
    }
  }
  EXPECT_EQ(static_cast<int>(seen.size()), count);  // each shelf object came up once

  // Next goes on to mixing through the loading scene, with no interstitial asked for.
  pf::Events::clear();
  tapBound("SettingsButton.NextClicked");
  frames(2, kDt);
  EXPECT_EQ(scene(), "LoadingScene");
  EXPECT_EQ(sceneLoads(), (std::vector<std::string>{"LoadingScene (loading)"}));
  EXPECT_EQ(Constants::sceneToLoad.value_or(""), "MixingScene");
  EXPECT_FALSE(Constants::showAdOnLoad);
}

INSTANTIATE_TEST_SUITE_P(Flavours, DoughFlavourTest, ::testing::Values("Plain", "Chocolate", "Strawberry", "Mint"));

// The four scenes together use every action, one of them an odd number of
// ingredients and one a two-egg step.
TEST_F(DoughTest, TheFlavoursTogetherUseEveryActionAnOddShelfAndTwoEggs) {
  std::set<std::string> names;
  bool odd = false, twoEggs = false;
  for (const char* flavour : {"Plain", "Chocolate", "Strawberry", "Mint"}) {
    SCOPED_TRACE(flavour);
    openFlavour(flavour);
    frames(1, kDt);
    const size_t n = station->ingredients.size();
    EXPECT_EQ(station->bowlIngredients.size(), n);
    EXPECT_EQ(station->sounds.size(), n);
    odd = odd || n % 2 == 1;
    for (const auto& shelf : station->ingredients) {
      std::vector<Item*> items;
      if (auto* own = shelf->getComponent<Item>()) items.push_back(own);
      for (const auto& c : shelf->children())
        if (auto* it = c->getComponent<Item>()) items.push_back(it);
      ASSERT_FALSE(items.empty()) << shelf->path();
      for (Item* it : items) {
        names.insert(it->gameObject()->name());
        EXPECT_FALSE(it->canDrag) << it->gameObject()->path();  // the station offers them one at a time
      }
      if (items.front()->gameObject()->name() == "Egg" && station->numOfEggs == 1 && items.size() == 2) twoEggs = true;
    }
  }
  names.erase("White Chips");  // the same action as the chocolate chips
  std::set<std::string> all;
  for (const auto& [name, a] : actions())
    if (name != "White Chips") all.insert(name);
  EXPECT_EQ(names, all);
  EXPECT_TRUE(odd);
  EXPECT_TRUE(twoEggs);
}

// The first pair: in with the whoosh, the right one draggable when it lands at
// 1.45 s, the hint from it to the bowl half a second later.
TEST_F(DoughTest, TheFirstPairSlidesInAndItsRightIngredientIsOfferedOnArrival) {
  openFlavour("Chocolate");
  GameObject* first = station->ingredients[0].get();
  GameObject* second = station->ingredients[1].get();
  const double t = timeWhen([&] { return offered()->canDrag; }, 3);
  EXPECT_NEAR(t, 1.45, kTol);
  EXPECT_FLOAT_EQ(first->localPosition().x, 140);
  EXPECT_FLOAT_EQ(second->localPosition().x, -140);
  EXPECT_FALSE(itemOf(second)->canDrag);
  EXPECT_TRUE(offered()->canAnimate);
  const auto in = startsOf("Sounds/itemin", 0, 2);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_NEAR(in[0], 0.9, kTol);

  Help* help = component<Help>("Canvas/Hint");
  const pf::Vec3 from = first->position(), bowl = object("Canvas/Bowl")->position();
  EXPECT_NEAR(help->startPos().x, from.x - 0.5f, 1e-4);
  EXPECT_NEAR(help->startPos().y, from.y - 0.5f, 1e-4);
  EXPECT_NEAR(help->endPos().x, bowl.x - 0.5f, 1e-4);
  EXPECT_NEAR(help->endPos().y, bowl.y, 1e-4);
  EXPECT_FALSE(help->local());
  run(0.6);
  EXPECT_TRUE(help->showing());
}

// Let go before the bowl: home with the drop sound, still offered, and the
// hint stays away until the next ingredient.
TEST_F(DoughTest, LettingGoBeforeTheBowlSendsTheIngredientHomeWithoutTheHint) {
  openFlavour("Plain");
  run(2.2);
  Help* help = component<Help>("Canvas/Hint");
  ASSERT_TRUE(help->showing());
  Item* flour = offered();
  const pf::Vec2 home = flour->gameObject()->anchoredPosition();
  const pf::Vec3 at = flour->gameObject()->position();
  pf::Events::clear();
  drive("[{\"down\": " + pixel(at) + "}, {\"move\": " + pixel(at + pf::Vec3{0.6f, -0.3f, 0}) + "}, {\"up\": " +
        pixel(at + pf::Vec3{0.6f, -0.3f, 0}) + "}]");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/itempick", "one-shot Sounds/itemdrop"}));
  EXPECT_EQ(flour->gameObject()->anchoredPosition(), home);
  EXPECT_TRUE(flour->canDrag);
  EXPECT_EQ(station->currentIngNum, 0);
  run(3);
  EXPECT_FALSE(help->showing());

  // Taken at last, the flour's action runs, and the next ingredient brings the hint back.
  touchBowl(flour);
  lift();
  run(6.5);
  EXPECT_EQ(station->currentIngNum, 1);
  EXPECT_TRUE(help->showing());
}

// An item whose name no action knows stays under the finger and goes home on release.
TEST_F(DoughTest, AnItemNoActionKnowsIsIgnoredAtTheBowl) {
  openFlavour("Plain");
  run(1.5);
  Item* flour = offered();
  flour->gameObject()->setName("Spatula");
  const pf::Vec2 home = flour->gameObject()->anchoredPosition();
  touchBowl(flour);
  EXPECT_TRUE(flour->canDrag);
  EXPECT_TRUE(flour->isHoldingItem);
  lift();
  EXPECT_EQ(flour->gameObject()->anchoredPosition(), home);
  run(7);
  EXPECT_EQ(station->currentIngNum, 0);
  GameObject* heap = object("Canvas/Bowl/FlourHeap/BowlFlour");
  ASSERT_NE(heap, nullptr);
  EXPECT_FLOAT_EQ(heap->localPosition().y, -287);  // where it waits
}

// With four slices the last is still on its way when the butter goes home at
// 1.3 s: it travels on with the butter and still puts its piece in the bowl.
TEST_F(DoughTest, AButterSliceStillMovingAtTheFinishArrivesAndShowsItsPiece) {
  openFlavour("Chocolate");
  run(1.5);
  station->currentIngNum = 4;  // straight to the butter, which stands on the right
  GameObject* butter = station->ingredients[4].get();
  butter->setLocalPosition({140, butter->localPosition().y, 0});
  itemOf(butter)->EnableDrag(true);
  GameObject* pieces = station->bowlIngredients[4].get();
  ASSERT_EQ(butter->childCount(), 6);
  const double t0 = touchBowl(itemOf(butter));
  run(1.3 - (engine->time() - t0) + kDt);
  EXPECT_EQ(butter->parent()->name(), "Rack");
  EXPECT_TRUE(butter->child(5)->activeSelf());
  EXPECT_FALSE(pieces->child(3)->activeSelf());
  run(0.1);
  EXPECT_FALSE(butter->child(5)->activeSelf());
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(pieces->child(k)->activeSelf()) << k;
}

}  // namespace
}  // namespace kitchen::test
