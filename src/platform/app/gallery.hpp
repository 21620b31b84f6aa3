#pragma once
// Shows every picture the game has, a page at a time, so anyone can look the
// art over. Tap a picture to see it at its own size; tap again to go back.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class Gallery : public Component {
 public:
  int columns = 4;
  int rows = 4;
  std::string folder = "GameImages";
  std::string clickSound = "Sounds/button";

  void start() override;
  void Next();
  void Previous();
  int page() const { return page_; }
  int pageCount() const;
  const std::vector<std::string>& pictures() const { return pictures_; }

  static void Bind(TypeBuilder<Gallery>& b);

 private:
  void showPage();
  void showLarge(const std::string& path);
  void click();
  std::vector<std::string> pictures_;
  int page_ = 0;
  Ref<GameObject> grid_, title_, large_;
};

void registerGalleryType();

}  // namespace pf
