#pragma once
// An SDK event that several handlers can subscribe to. Subscribing twice
// means being called twice, as with the device SDKs, so adapters that must
// hear an event once subscribe once.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace pf::ads {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  void subscribe(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  // Calls every handler in the order subscribed. A handler may subscribe more
  // while it runs; those hear the next emit.
  void emit(Args... args) const {
    const std::vector<Handler> now = handlers_;
    for (auto& h : now) h(args...);
  }
  std::size_t size() const { return handlers_.size(); }
  void clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace pf::ads
