/*
 * Shows the saved snapshots as tiles and one of them large. Refresh lists the files and builds a
 * tile for each, taking its thumbnail from the cache or asking the worker for it; update collects
 * the finished ones and puts them into the tiles still waiting. The entries of snapshots_ and
 * tiles_ share their index, which is also the argument a tile's button gives to ShowPicture.
 * Deleting goes through the parent gate and ends in another Refresh.
 */
#include "album/AlbumScene.hpp"

#include <algorithm>
#include <cmath>

#include "album/Thumbnails.hpp"
#include "audio/Sfx.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/picture.hpp"
#include "platform/services/storage.hpp"
#include "platform/ui/bound_event_bind.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/screen.hpp"
#include "shell/BackKey.hpp"
#include "shell/ParentGate.hpp"
#include "state/SceneFlow.hpp"

namespace kitchen {

using pf::GameObject;
using album::Thumbnails;

namespace {
Thumbnails& thumbnails() { return pf::Engine::current().service<Thumbnails>(); }
}  // namespace

void AlbumScene::Bind(pf::TypeBuilder<AlbumScene>& b) {
  b.field("grid", &AlbumScene::grid);
  b.field("tileTemplate", &AlbumScene::tileTemplate);
  b.field("blankSprite", &AlbumScene::blankSprite);
  b.field("empty", &AlbumScene::empty);
  b.field("viewer", &AlbumScene::viewer);
  b.field("viewerPicture", &AlbumScene::viewerPicture);
  b.field("backButton", &AlbumScene::backButton);
  b.field("closeButton", &AlbumScene::closeButton);
  b.field("viewerFrame", &AlbumScene::viewerFrame);
  b.field("viewerArea", &AlbumScene::viewerArea);
  b.field("frameBorder", &AlbumScene::frameBorder);
  b.field("columns", &AlbumScene::columns);
  b.field("cellSize", &AlbumScene::cellSize);
  b.field("spacing", &AlbumScene::spacing);
  b.method("BackClicked", &AlbumScene::BackClicked);
  b.method("ShowPicture", &AlbumScene::ShowPicture);
  b.method("ClosePicture", &AlbumScene::ClosePicture);
  b.method("DeleteClicked", &AlbumScene::DeleteClicked);
  b.method("Refresh", &AlbumScene::Refresh);
}

void AlbumScene::start() {
  sfx = pf::findComponent<Sfx>("Sfx");
  // Hidden directly, not through ClosePicture, which would play the button sound.
  if (viewer) viewer->setActive(false);
  Refresh();
}

void AlbumScene::onDestroy() {
  // Leaving: what the worker has not done yet is for nobody now.
  if (pf::Engine::exists())
    if (auto* t = pf::Engine::current().findService<Thumbnails>()) t->cancelAll();
}

void AlbumScene::Refresh() {
  // Old requests belong to tiles about to be destroyed. This has to come before the new requests
  // below, or it would drop those too.
  thumbnails().cancelAll();
  snapshots_ = album::listSnapshots();
  GameObject* content = grid.get();
  if (content)
    for (auto& child : content->children()) pf::destroy(child.get());
  tiles_.clear();
  if (empty) empty->setActive(snapshots_.empty());
  if (!content) return;

  const int cols = std::max(1, columns);
  // Rounds up: 7 snapshots in 3 columns take (7 + 2) / 3 = 3 rows, and none take 0.
  const int rows = (static_cast<int>(snapshots_.size()) + cols - 1) / cols;
  // With the default sizes 3 columns are 3 * 236 + 2 * 12 = 732 wide, and 3 rows need 900 + 24
  // between them + 24 at the ends = 948 in height.
  const float width = cols * cellSize.x + (cols - 1) * spacing;
  content->setSize({content->size().x, rows * cellSize.y + std::max(0, rows - 1) * spacing + 2 * spacing});
  for (size_t i = 0; i < snapshots_.size(); ++i) {
    GameObject* t = pf::instantiate(tileTemplate, content);
    // Leaves tiles_ shorter than snapshots_, which is why update checks both sizes.
    if (!t) break;
    t->setActive(true);
    t->setName("Tile " + std::to_string(i));
    // With the defaults, columns 0, 1 and 2 have their centres at x -248, 0 and 248; rows 0 and 1
    // have theirs at y -162 and -474.
    const int row = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
    // The content hangs from its top edge, centred: tiles from the top-left cell on.
    t->setAnchoredPosition({-width / 2 + cellSize.x / 2 + col * (cellSize.x + spacing),
                            -spacing - cellSize.y / 2 - row * (cellSize.y + spacing)});
    if (auto* button = t->getComponent<pf::Button>()) {
      // A scene-style call, so the driver and tools find the tile by what it does.
      pf::BoundCall call;
      call.targetPath = gameObject()->path();
      call.target = gameObject();
      call.component = "AlbumScene";
      call.method = "ShowPicture";
      call.arg = static_cast<int>(i);
      button->onClick.addCall(std::move(call));
    }
    // The tile must be in the list before its picture is set, since setTilePicture looks it up by
    // index.
    tiles_.push_back({t, TileState::Waiting});
    const std::string key = snapshots_[i].cacheKey();
    // A cached thumbnail shows at once; otherwise the tile keeps the template's picture until
    // update brings an answer.
    if (pf::SpritePtr hit = thumbnails().cached(key))
      setTilePicture(static_cast<int>(i), hit, TileState::Shown);
    else
      thumbnails().request(key, snapshots_[i].hostPath);
  }
  if (auto* scroll = content->parent() ? content->parent()->getComponent<pf::ScrollRect>() : nullptr) {
    scroll->stopMovement();
    scroll->setNormalizedPosition({0, 1});  // the newest at the top
  }
}

void AlbumScene::update() {
  // The limit spreads the making of sprites over frames: 9 finished thumbnails take 5 frames at 2
  // per frame.
  auto done = thumbnails().takeDone(kTilesPerFrame);
  for (auto& d : done) {
    pf::SpritePtr sprite;
    if (d.ok) sprite = pf::makeSprite(d.picture.rgb, d.picture.width, d.picture.height);
    // Failures are not cached, so the next Refresh tries such a file again.
    if (sprite) thumbnails().keep(d.key, sprite);
    // Answers carry a key and no index, so the tile is found by comparing keys.
    for (size_t i = 0; i < snapshots_.size() && i < tiles_.size(); ++i)
      if (tiles_[i].state == TileState::Waiting && snapshots_[i].cacheKey() == d.key)
        setTilePicture(static_cast<int>(i), sprite ? sprite : blankSprite, sprite ? TileState::Shown : TileState::Blank);
  }
}

// The index must be valid. The state is set even if the object or its "Picture" child is missing,
// so such a tile does not count as pending for ever.
void AlbumScene::setTilePicture(int index, pf::SpritePtr sprite, TileState state) {
  Tile& t = tiles_[static_cast<size_t>(index)];
  t.state = state;
  if (!t.object) return;
  if (GameObject* pic = t.object->find("Picture"))
    if (auto* image = pic->getComponent<pf::Image>()) {
      image->setSprite(std::move(sprite));
      image->color.a = 1;
    }
}

int AlbumScene::pendingTiles() const {
  return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(), [](const Tile& t) { return t.state == TileState::Waiting; }));
}

GameObject* AlbumScene::tile(int index) const {
  return index >= 0 && index < static_cast<int>(tiles_.size()) ? tiles_[static_cast<size_t>(index)].object.get() : nullptr;
}

bool AlbumScene::isBlank(int index) const {
  return index >= 0 && index < static_cast<int>(tiles_.size()) && tiles_[static_cast<size_t>(index)].state == TileState::Blank;
}

void AlbumScene::BackClicked() {
  if (sfx) sfx->PlayButtonSound();
  SceneFlow::LoadDirect(SceneFlow::kMainMenu);
}

// Changes every BackKey found in the scene, so opening and closing the view must both call it.
void AlbumScene::pointBackKeyAt(GameObject* button) {
  // The back key presses what is shown on top: the view's close, else Back.
  pf::Engine::current().visit([&](GameObject& o) {
    if (auto* key = o.getComponent<BackKey>()) key->back = button;
  });
}

void AlbumScene::ShowPicture(int index) {
  // Without a viewer nothing is shown, and shown_ stays as it was.
  if (index < 0 || index >= static_cast<int>(snapshots_.size()) || !viewer) return;
  if (sfx) sfx->PlayButtonSound();
  shown_ = index;
  // The whole picture, as big as the screen shows it: read now, one file.
  pf::DecodedPicture full;
  pf::SpritePtr sprite;
  if (Thumbnails::decodeFile(snapshots_[static_cast<size_t>(index)].hostPath, pf::Screen::width(),
                             pf::Screen::height(), full))
    sprite = pf::makeSprite(full.rgb, full.width, full.height);
  // An unreadable file still opens the view, with the blank picture, so that it can be deleted
  // from there.
  if (!sprite) sprite = blankSprite;
  if (viewerPicture) {
    viewerPicture->setSprite(sprite);
    // The picture as large as the area lets it be, its own shape kept, in a frame that fits it.
    if (sprite && sprite->width() > 0 && sprite->height() > 0) {
      const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
      // The smaller ratio makes both sides fit. An 800 by 1000 picture in the default 700 by 680
      // area gets min(0.875, 0.68) = 0.68 and becomes 544 by 680, with a frame of 588 by 724.
      // Smaller pictures are enlarged in the same way.
      const float s = std::min(viewerArea.x / w, viewerArea.y / h);
      viewerPicture->gameObject()->setSize({w * s, h * s});
      if (viewerFrame) viewerFrame->setSize({w * s + 2 * frameBorder, h * s + 2 * frameBorder});
    }
  }
  viewer->setActive(true);
  pointBackKeyAt(closeButton.get());
}

void AlbumScene::ClosePicture() {
  // A closed view is left alone, so a repeated call makes no sound and does not move the back key.
  if (!viewer || !viewer->activeSelf()) return;
  if (sfx) sfx->PlayButtonSound();
  viewer->setActive(false);
  // Drops the viewer's hold on the full-size picture, which is not kept in the thumbnail cache.
  if (viewerPicture) viewerPicture->setSprite(nullptr);
  shown_ = -1;
  pointBackKeyAt(backButton.get());
}

void AlbumScene::DeleteClicked() {
  if (shown_ < 0) return;
  if (sfx) sfx->PlayButtonSound();
  // The file the grown-up was shown, even if the list changes meanwhile.
  const std::string path = snapshots_[static_cast<size_t>(shown_)].devicePath;
  // The answer may come after the scene has gone, so the callback holds a reference it can test,
  // not a bare this.
  pf::Ref<AlbumScene> self(this);
  ParentGate::ask([self, path] {
    AlbumScene* album = self.get();
    if (!album) return;
    // A failed delete is only logged; Refresh then lists the file again.
    if (!pf::Storage::deleteFile(path)) pf::Log::warn("Album: cannot delete " + path);
    // Closed before Refresh, so that shown_ is back at -1 when the list it points into is
    // replaced.
    album->ClosePicture();
    album->Refresh();
  });
}

}  // namespace kitchen
