#pragma once
// "AlbumScene": every cookie the snapshot kept, newest first, as a scrolling
// grid of thumbnails; a tap shows one full screen with a close button, and a
// grown-up can delete it from there. Back goes to the main menu.
#include <string>
#include <vector>

#include "album/AlbumFiles.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Sfx;
class BackKey;

class AlbumScene : public pf::Component {
 public:
  // Thumbnails put into tiles per frame: the decoding is the worker's, making
  // the pictures is the frame's, a few at a time.
  static constexpr int kTilesPerFrame = 2;

  // Scene values.
  pf::ObjectRef grid;               // the scrolled content the tiles go into
  pf::PrefabPtr tileTemplate;       // one tile: a frame picture with a "Picture" child
  pf::SpritePtr blankSprite;        // shown for a file that cannot be read
  pf::ObjectRef empty;              // shown when there is nothing saved yet
  pf::ObjectRef viewer;             // the full-screen view: "Picture", Close, Delete
  pf::Ref<pf::Image> viewerPicture;
  pf::ObjectRef backButton;         // the scene's Back
  pf::ObjectRef closeButton;        // the view's close
  pf::ObjectRef viewerFrame;        // the frame around the big picture, fitted to it
  pf::Vec2 viewerArea{700, 680};    // the most the big picture may take
  float frameBorder = 22;
  int columns = 3;
  pf::Vec2 cellSize{236, 300};
  float spacing = 12;

  // Bound to buttons.
  void BackClicked();
  void ShowPicture(int index);
  void ClosePicture();
  void DeleteClicked();

  // Reads the folder again and lays the grid out afresh.
  void Refresh();

  // For tests and tools.
  const std::vector<album::Snapshot>& snapshots() const { return snapshots_; }
  int shownIndex() const { return shown_; }
  // Tiles still waiting for their thumbnail.
  int pendingTiles() const;
  pf::GameObject* tile(int index) const;
  // A tile that shows the blank picture (its file could not be read).
  bool isBlank(int index) const;

  void start() override;
  void update() override;
  void onDestroy() override;

  static void Bind(pf::TypeBuilder<AlbumScene>& b);

 private:
  enum class TileState { Waiting, Shown, Blank };
  struct Tile {
    pf::ObjectRef object;
    TileState state = TileState::Waiting;
  };
  void setTilePicture(int index, pf::SpritePtr sprite, TileState state);
  void pointBackKeyAt(pf::GameObject* button);

  std::vector<album::Snapshot> snapshots_;
  std::vector<Tile> tiles_;
  int shown_ = -1;
  Sfx* sfx = nullptr;
};

}  // namespace kitchen
