// The palette: categories fill the shared thumbnail grid, thumbnails replace
// a picture or put a topping on the cookie, choice 1 can undo, and a tap or
// a drag on a topping shows or hides the tools for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/decoration_fixture.hpp"
#include "platform/core/engine.hpp"

namespace kitchen::test {
namespace {

using pf::GameObject;

class PaletteTest : public DecorationTest {
 protected:
  void SetUp() override {
    DecorationTest::SetUp();
    openDressing();
  }
  std::vector<GameObject*> thumbs() const {
    std::vector<GameObject*> out;
    for (auto& c : grid()->children())
      if (!c->destroyed()) out.push_back(c.get());
    return out;
  }
  // Applies a choice and lets the frame end (destruction, the new topping's start).
  void apply(const std::string& cat, int n) {
    category(cat)->ApplyItem(n);
    run(kDt);
  }
};

TEST_F(PaletteTest, TheScenesCategoriesCoverBothModes) {
  // One replace-mode category feeding the background, add-mode ones with undo,
  // with several copies allowed and with one only.
  DecorationItem* bg = category("Backgrounds");
  EXPECT_TRUE(bg->isReplaceable);
  ASSERT_EQ(bg->m_additionalEvent.calls().size(), 1u);
  EXPECT_EQ(bg->m_additionalEvent.calls()[0].method, "BgClicked");
  EXPECT_TRUE(category("Sprinkles")->canUndo && category("Sprinkles")->allowMultiple);
  EXPECT_TRUE(category("Candies")->canUndo && !category("Candies")->allowMultiple);
  EXPECT_FALSE(category("Stickers")->isReplaceable);
  // Every picture a category can ask for is there.
  for (const char* name : {"Backgrounds", "Sprinkles", "Candies", "Stickers"}) {
    DecorationItem* c = category(name);
    for (int n = 1; n <= c->subItemsCount; ++n) {
      EXPECT_TRUE(pf::Resources::sprite(c->thumbPath(n))) << c->thumbPath(n);
      EXPECT_TRUE(pf::Resources::sprite(c->imagePath(n))) << c->imagePath(n);
      if (!c->isReplaceable) {
        EXPECT_TRUE(pf::Resources::sprite(c->bakedImagePath(n))) << c->bakedImagePath(n);
      }
    }
  }
}

TEST_F(PaletteTest, ThumbnailsAreNumberedAndOpeningACategoryRefillsTheGridWithAClick) {
  // Sprinkles open at start.
  ASSERT_EQ(names(grid()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(spriteOf(thumbs()[2]), "GameImages/DressingScene/Sprinkles/Thumbs/3");
  EXPECT_EQ(thumbs()[2]->size(), (pf::Vec2{118, 118}));  // the picture's own size
  grid()->setAnchoredPosition({-250, 0});                 // scrolled away
  drive(R"([{"tap": {"name": "Backgrounds"}}])");
  EXPECT_EQ(names(grid()), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(spriteOf(thumbs()[0]), "GameImages/DressingScene/Backgrounds/Thumbs/1");
  EXPECT_EQ(thumbs()[0]->size(), (pf::Vec2{118, 142}));
  EXPECT_EQ(grid()->anchoredPosition(), category("Backgrounds")->subItemsGridPos);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/button"}));
  // A thumbnail applies its own number.
  drive(R"([{"tap": {"bound": "DecorationItem.ApplyItem", "arg": 4}}])");
  EXPECT_EQ(category("Backgrounds")->selectedSubItemNum, 4);
}

TEST_F(PaletteTest, ACodeWrittenLikeTheFirstThumbnailChangesNothingAndPlaysNothing) {
  const std::vector<GameObject*> before = thumbs();
  tools()->gameObject()->setActive(true);
  DecorationItem* candies = category("Candies");
  candies->itemCode = 1;  // the grid's first thumbnail is named "1"
  candies->ShowSubItems();
  run(kDt);
  EXPECT_EQ(thumbs(), before);
  EXPECT_EQ(spriteOf(thumbs()[0]), "GameImages/DressingScene/Sprinkles/Thumbs/1");
  EXPECT_TRUE(tools()->gameObject()->activeSelf());
  EXPECT_TRUE(sounds().empty());
  // With a code of its own it opens, and the tools go away.
  candies->itemCode = 13;
  candies->ShowSubItems();
  run(kDt);
  EXPECT_EQ(spriteOf(thumbs()[0]), "GameImages/DressingScene/Candies/Thumbs/1");
  EXPECT_FALSE(tools()->gameObject()->activeSelf());
}

TEST_F(PaletteTest, UndoTakesTheLastToppingOffAndWithNoneLeftOnlySoundsAndRaises) {
  std::vector<int> raised;
  category("Sprinkles")->m_additionalEvent.addListener([&](int n) { raised.push_back(n); });
  apply("Sprinkles", 3);
  apply("Sprinkles", 5);
  apply("Sprinkles", 1);
  EXPECT_EQ(countNamed(cookieGroup(), "3-Sprinkle"), 1);
  EXPECT_EQ(countNamed(cookieGroup(), "5-Sprinkle"), 0);
  apply("Sprinkles", 1);
  const std::vector<std::string> empty = names(cookieGroup());
  pf::Events::clear();
  apply("Sprinkles", 1);  // nothing left to undo
  EXPECT_EQ(names(cookieGroup()), empty);
  EXPECT_TRUE(category("Sprinkles")->subItemsList.empty());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/undo"}));
  EXPECT_EQ(raised, (std::vector<int>{3, 5, 1, 1, 1}));
  EXPECT_EQ(category("Sprinkles")->selectedSubItemNum, 1);
}

TEST_F(PaletteTest, InReplaceModeChoiceOneIsAnOrdinaryPictureWhoseSoundDependsOnTheFlags) {
  struct Case {
    bool isOptional, canUndo;
    const char* sound;
  };
  const Case cases[] = {{false, false, "one-shot Sounds/whoosh"},
                        {true, false, "one-shot Sounds/undo"},
                        {false, true, "one-shot Sounds/undo"}};
  DecorationItem* bgs = category("Backgrounds");
  GameObject* bg = object("Backdrop/Background");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sound) + (c.isOptional ? " optional" : "") + (c.canUndo ? " undo" : ""));
    bgs->isOptional = c.isOptional;
    bgs->canUndo = c.canUndo;
    apply("Backgrounds", 3);
    bg->setActive(false);
    pf::Events::clear();
    apply("Backgrounds", 1);
    EXPECT_EQ(spriteOf(bg), "GameImages/DressingScene/Backgrounds/Images/1");
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_EQ(bg->size(), (pf::Vec2{768, 1024}));  // its size stays
    EXPECT_EQ(sounds(), std::vector<std::string>{c.sound});
  }
}

TEST_F(PaletteTest, ChoosingTheSameToppingTwiceKeepsOneUnlessSeveralAreAllowed) {
  struct Case {
    bool allowMultiple;
    int copies;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.allowMultiple ? "allowed" : "one only");
    DecorationItem* candies = category("Candies");
    candies->allowMultiple = c.allowMultiple;
    for (const char* name : {"4-Candy", "6-Candy"})
      while (GameObject* old = childNamed(cookieGroup(), name)) {
        pf::destroy(old);
        run(kDt);
      }
    apply("Candies", 4);
    apply("Candies", 6);
    apply("Candies", 4);
    EXPECT_EQ(countNamed(cookieGroup(), "4-Candy"), c.copies);
    EXPECT_EQ(countNamed(cookieGroup(), "6-Candy"), 1);
  }
}

TEST_F(PaletteTest, AToppingCopyIsNamedAfterItsChoiceWithANearlyInvisibleSecondCopyInside) {
  apply("Candies", 3);
  GameObject* copy = childNamed(cookieGroup(), "3-Candy");
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(spriteOf(copy), "GameImages/DressingScene/Candies/Images/3");
  EXPECT_EQ(copy->size(), (pf::Vec2{120, 120}));
  EXPECT_TRUE(copy->getComponent<DecorationSubItem>());
  ASSERT_EQ(names(copy), std::vector<std::string>{"3"});
  GameObject* inner = copy->child(0);
  EXPECT_EQ(spriteOf(inner), "GameImages/DressingScene/Candies/Baked Images/3");
  EXPECT_EQ(inner->getComponent<pf::Image>()->color, (pf::Color{1, 1, 1, 0.01f}));
  EXPECT_TRUE(inner->getComponent<DecorationSubItem>());
  // The template itself stays hidden; the new copy is the one the tools act on.
  EXPECT_FALSE(object("Canvas/CookieObject/Candy")->activeSelf());
  EXPECT_EQ(tools()->selectedItem.get(), copy);
  ASSERT_EQ(category("Candies")->subItemsList.size(), 1u);
  EXPECT_EQ(category("Candies")->subItemsList[0].get(), copy);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/pop"}));
}

TEST_F(PaletteTest, AToppingLandsAtASeededRandomSpotInsideItsRectangle) {
  struct Case {
    pf::Vec2 minPos, maxPos;
  };
  const Case cases[] = {{{-110, -110}, {110, 110}}, {{30, -40}, {30, -40}}, {{-5, 60}, {5, 61}}};
  apply("Stickers", 2);
  GameObject* copy = childNamed(cookieGroup(), "2-Sticker");
  ASSERT_TRUE(copy);
  auto* sub = copy->getComponent<DecorationSubItem>();
  for (const Case& c : cases) {
    sub->minPos = c.minPos;
    sub->maxPos = c.maxPos;
    engine->seed(77);
    sub->start();
    const pf::Vec2 first = copy->anchoredPosition();
    EXPECT_GE(first.x, c.minPos.x);
    EXPECT_LE(first.x, c.maxPos.x);
    EXPECT_GE(first.y, c.minPos.y);
    EXPECT_LE(first.y, c.maxPos.y);
    engine->seed(77);
    sub->start();
    EXPECT_EQ(copy->anchoredPosition(), first);  // the same draw for the same seed
  }
  // Each axis is its own draw.
  sub->minPos = {-110, -110};
  sub->maxPos = {110, 110};
  engine->seed(5);
  sub->start();
  EXPECT_NE(copy->anchoredPosition().x, copy->anchoredPosition().y);
}

TEST_F(PaletteTest, ATapTogglesTheToolsForThatToppingAndADragHidesThem) {
  apply("Candies", 2);
  apply("Candies", 4);
  GameObject* two = childNamed(cookieGroup(), "2-Candy");
  GameObject* four = childNamed(cookieGroup(), "4-Candy");
  two->setAnchoredPosition({-100, -100});
  four->setAnchoredPosition({100, 100});
  GameObject* panel = tools()->gameObject();
  ASSERT_FALSE(panel->activeSelf());

  drive(R"([{"tap": {"name": "2-Candy"}}])");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(tools()->selectedItem.get(), two);
  drive(R"([{"tap": {"name": "2-Candy"}}])");
  EXPECT_FALSE(panel->activeSelf());
  drive(R"([{"tap": {"name": "2-Candy"}}])");
  // Another topping takes the selection on the way down, then toggles.
  drive(R"([{"tap": {"name": "4-Candy"}}])");
  EXPECT_EQ(tools()->selectedItem.get(), four);
  EXPECT_FALSE(panel->activeSelf());

  // A drag carries the topping, off its rectangle too, and hides the tools.
  drive(R"([{"tap": {"name": "4-Candy"}}])");
  ASSERT_TRUE(panel->activeSelf());
  drive(R"([{"drag": {"name": "4-Candy"}, "to": [700, 80], "seconds": 0.3}])");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_NEAR(four->position().x, 3.16f, 0.02f);  // pixel (700, 80) in world units
  EXPECT_NEAR(four->position().y, 4.32f, 0.02f);
  EXPECT_FALSE(four->getComponent<DecorationSubItem>()->didDrag);
}

}  // namespace
}  // namespace kitchen::test
