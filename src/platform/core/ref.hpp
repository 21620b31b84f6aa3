#pragma once
// A reference to an object or component that reads as empty once its target
// is gone, so components can keep plain references without dangling.
#include <memory>

namespace pf {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  Ref(U* p) {  // NOLINT: implicit like a pointer
    if (p) {
      raw_ = p;
      weak_ = std::weak_ptr<const void>(p->weak_from_this());
    }
  }
  T* get() const { return (raw_ && !weak_.expired()) ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  bool operator==(const Ref& o) const { return get() == o.get(); }
  void reset() {
    raw_ = nullptr;
    weak_.reset();
  }

 private:
  T* raw_ = nullptr;
  std::weak_ptr<const void> weak_;
};

}  // namespace pf
