/*
 * Builds a paged picture browser out of UI objects under the component's own object. start() lists
 * the pictures once and makes the grid, the title and the two page buttons; showPage() then
 * refills the grid for page_, and a tap on a cell puts a cover with the large picture on top. The
 * grid and title exist only after start(), so page changes must come later.
 */
#include "platform/app/gallery.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/resources.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace pf {
namespace {

GameObject* rectObject(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
  GameObject* o = Engine::current().createObject(name, parent, true);
  o->setAnchoredPosition(pos);
  o->setSize(size);
  return o;
}

Text* label(GameObject* parent, const std::string& text, Vec2 pos, Vec2 size, float fontSize) {
  GameObject* o = rectObject("Label", parent, pos, size);
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = {0.29f, 0.16f, 0.09f, 1};
  return t;
}

}  // namespace

void Gallery::Bind(TypeBuilder<Gallery>& b) {
  b.field("columns", &Gallery::columns);
  b.field("rows", &Gallery::rows);
  b.field("folder", &Gallery::folder);
  b.field("clickSound", &Gallery::clickSound);
  b.method("Next", &Gallery::Next);
  b.method("Previous", &Gallery::Previous);
}

void registerGalleryType() { registerType<Gallery>("Gallery"); }

int Gallery::pageCount() const {
  // Rounds up, so a part-filled last page counts: 33 pictures at 16 a page give (33 + 15) / 16 =
  // 3. With no pictures the result is still 1, which keeps the modulo in Next() and Previous() off
  // zero.
  const int per = std::max(1, columns * rows);
  return std::max(1, static_cast<int>((pictures_.size() + static_cast<size_t>(per) - 1) / static_cast<size_t>(per)));
}

void Gallery::start() {
  // A grid of no columns divided by zero; a huge one overflowed the page size.
  columns = std::clamp(columns, 1, 64);
  rows = std::clamp(rows, 1, 64);
  pictures_ = Resources::list(folder, {".svg", ".png"});
  GameObject* self = gameObject();
  self->makeRect();
  grid_ = rectObject("Grid", self, {0, -10}, {720, 800});
  title_ = rectObject("Title", self, {0, 455}, {700, 60});
  auto* t = title_->addComponent<Text>();
  t->fontSize = 34;
  t->bold = true;
  t->color = {0.29f, 0.16f, 0.09f, 1};

  auto button = [&](const std::string& name, const std::string& sprite, Vec2 pos, void (Gallery::*fn)()) {
    GameObject* b = rectObject(name, self, pos, {120, 120});
    auto* img = b->addComponent<Image>();
    img->setSprite(Resources::sprite(sprite));
    auto* btn = b->addComponent<Button>();
    // The listener copies fn along with this, because the lambda's arguments are gone by the time
    // of a tap.
    btn->onClick.addListener([this, fn] { (this->*fn)(); });
  };
  button("Previous", "GameImages/UI/Back", {-300, -445}, &Gallery::Previous);
  button("Next", "GameImages/UI/Next", {300, -445}, &Gallery::Next);
  showPage();
}

void Gallery::click() {
  if (auto* src = gameObject()->getComponent<AudioSource>())
    if (auto clip = Resources::clip(clickSound)) src->playOneShot(clip);
}

void Gallery::Next() {
  click();
  page_ = (page_ + 1) % pageCount();
  showPage();
}

void Gallery::Previous() {
  click();
  // Adds pageCount() - 1 instead of taking one away, so the left side of the modulo never goes
  // negative: page 0 of 3 goes to (0 + 2) % 3 = 2.
  page_ = (page_ + pageCount() - 1) % pageCount();
  showPage();
}

void Gallery::showPage() {
  // A large picture still open belongs to the old page, so it goes before the cells are rebuilt.
  if (large_) {
    destroy(large_.get());
    large_.reset();
  }
  GameObject* grid = grid_.get();
  for (auto& c : grid->children()) destroy(c.get());
  const int per = std::max(1, columns * rows);
  const float cellW = 720.0f / static_cast<float>(columns), cellH = 800.0f / static_cast<float>(rows);
  for (int i = 0; i < per; ++i) {
    const size_t idx = static_cast<size_t>(page_ * per + i);
    if (idx >= pictures_.size()) break;
    const std::string path = pictures_[idx];
    const int col = i % columns, row = i / columns;
    // Offsets from the grid's middle with y pointing up, filled row by row from the top left. With
    // 4 by 4, cells are 180 by 200, so i = 5 is column 1, row 1 and lands at (-90, 100).
    const Vec2 centre{-360 + cellW * (static_cast<float>(col) + 0.5f), 400 - cellH * (static_cast<float>(row) + 0.5f)};
    GameObject* cell = rectObject(path, grid, centre, {cellW - 8, cellH - 8});
    auto* bg = cell->addComponent<Image>();
    bg->color = {1, 1, 1, 0.55f};
    GameObject* pic = rectObject("Picture", cell, {0, 14}, {cellW - 24, cellH - 50});
    auto* img = pic->addComponent<Image>();
    img->setSprite(Resources::sprite(path));
    img->preserveAspect = true;
    // Leaves taps to the cell behind, which carries the button.
    img->raycastTarget = false;
    // Cuts the folder and the slash after it, so listed paths must start with folder: for
    // "GameImages" the first 11 characters go.
    const std::string shortName = path.substr(folder.size() + 1);
    label(cell, shortName, {0, -cellH / 2 + 22}, {cellW - 10, 40}, 13);
    auto* btn = cell->addComponent<Button>();
    btn->onClick.addListener([this, path] { showLarge(path); });
  }
  title_->getComponent<Text>()->text =
      "Pictures " + std::to_string(page_ + 1) + " / " + std::to_string(pageCount()) + "  (" +
      std::to_string(pictures_.size()) + ")";
}

void Gallery::showLarge(const std::string& path) {
  click();
  GameObject* cover = rectObject("Large", gameObject(), {0, 0}, {768, 1024});
  auto* bg = cover->addComponent<Image>();
  bg->color = {0.99f, 0.95f, 0.87f, 1};
  GameObject* pic = rectObject("Picture", cover, {0, 30}, {740, 900});
  auto* img = pic->addComponent<Image>();
  img->setSprite(Resources::sprite(path));
  img->raycastTarget = false;
  // A picture that fits the 740 by 900 box is shown at its own size; a bigger one keeps the box
  // and its proportions.
  if (img->sprite && img->sprite->width() <= 740 && img->sprite->height() <= 900)
    img->setNativeSize();
  else
    img->preserveAspect = true;
  label(cover, path, {0, -470}, {740, 50}, 24);
  auto* btn = cover->addComponent<Button>();
  btn->onClick.addListener([this] {
    click();
    if (large_) destroy(large_.get());
    large_.reset();
  });
  large_ = cover;
}

}  // namespace pf
