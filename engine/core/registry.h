#pragma once
// Per-type lists of enabled components, so the window and the UI walk lists instead of the
// scene tree with casts. A component joins its type's list when it is enabled (just before
// OnEnable) and leaves it when disabled (just before OnDisable); a list keeps the order in
// which its members were enabled.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {
int NextRegistryId();
bool Listed(const Component& c);  // enabled, active and not being destroyed
}  // namespace detail

// The id of T's list; components of T call ListIn<T>() in their constructor to join it.
template <class T>
int RegistryIdOf() {
  static const int id = detail::NextRegistryId();
  return id;
}

// Removal leaves a hole (the order stays, and iterators stay valid); holes close at the end
// of the frame.
class ComponentRegistry {
 public:
  void Join(Component* c, uint32_t& slot) {
    slot = static_cast<uint32_t>(items_.size());
    items_.push_back(c);
  }
  void Leave(uint32_t slot) {
    if (slot < items_.size() && items_[slot]) {
      items_[slot] = nullptr;
      ++holes_;
    }
  }
  // Closes the holes; setSlot(c, index) tells each moved member its new place.
  template <class F>
  void Compact(F&& setSlot) {
    if (holes_ == 0) return;
    size_t out = 0;
    for (Component* c : items_)
      if (c) {
        setSlot(c, static_cast<uint32_t>(out));
        items_[out++] = c;
      }
    items_.resize(out);
    holes_ = 0;
  }
  const std::vector<Component*>& items() const { return items_; }
  size_t size() const { return items_.size() - holes_; }

 private:
  std::vector<Component*> items_;
  size_t holes_ = 0;
};

// The members of one list as T, skipping those that stopped counting this frame (destroyed or
// deactivated). Members that join while it is walked are not visited.
template <class T>
class Registered {
 public:
  class iterator {
   public:
    iterator(const std::vector<Component*>* items, size_t i, size_t end) : items_(items), i_(i), end_(end) { Skip(); }
    T* operator*() const { return static_cast<T*>((*items_)[i_]); }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    void Skip() {
      while (i_ < end_ && (!(*items_)[i_] || !detail::Listed(*(*items_)[i_]))) ++i_;
    }
    const std::vector<Component*>* items_;
    size_t i_, end_;
  };

  explicit Registered(const ComponentRegistry* r) : items_(r ? &r->items() : &kEmpty), end_(items_->size()) {}
  iterator begin() const { return {items_, 0, end_}; }
  iterator end() const { return {items_, end_, end_}; }
  bool empty() const { return begin() == end(); }

 private:
  static inline const std::vector<Component*> kEmpty;
  const std::vector<Component*>* items_;
  size_t end_;
};

}  // namespace engine
