#pragma once
// Listener lists for widget events (a button's onClick, a slider's onValueChanged, a canvas's
// will-render). Each listener gets an id for removal; listeners may add or remove listeners while
// the event is being invoked (a removed one is not called again, an added one waits for the next
// invoke). Entries are kept apart from the list and a listener removed during the call is only
// dropped once the call is over, so invoking copies nothing and allocates nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

using ListenerId = std::uint32_t;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = ++lastId_;
    entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(listener), true}));
    return id;
  }
  // False when no listener has that id.
  bool RemoveListener(ListenerId id) {
    for (auto& e : entries_) {
      if (e->id != id || !e->live) continue;
      e->live = false;
      removed_ = true;
      if (invoking_ == 0) Compact();
      return true;
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->live = false;
    removed_ = true;
    if (invoking_ == 0) Compact();
  }
  int ListenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += e->live ? 1 : 0;
    return n;
  }
  // Room for `count` listeners in the list, so adding them later does not grow it.
  void Reserve(std::size_t count) { entries_.reserve(count); }

  void Invoke(Args... args) {
    ++invoking_;
    // Indices, not iterators: a listener may add listeners and so move the list, but not the
    // entries, which live on their own.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Entry& e = *entries_[i];
      if (e.live) e.listener(args...);
    }
    if (--invoking_ == 0) Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool live = true;
  };
  void Compact() {
    if (!removed_) return;
    removed_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->live; });
  }
  std::vector<std::unique_ptr<Entry>> entries_;
  ListenerId lastId_ = 0;
  int invoking_ = 0;
  bool removed_ = false;
};

}  // namespace platform::ui
