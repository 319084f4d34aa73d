#pragma once
// Listener lists for widget events (a button's onClick, a slider's onValueChanged). Each listener
// gets an id for removal; listeners may add or remove listeners while the event is being invoked
// (a removed one is not called again, an added one waits for the next invoke).

#include <cstdint>
#include <functional>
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
    entries_.push_back({id, std::move(listener)});
    return id;
  }
  // False when no listener has that id.
  bool RemoveListener(ListenerId id) {
    for (auto& e : entries_) {
      if (e.id != id || !e.listener) continue;
      e.listener = nullptr;
      if (invoking_ == 0) Compact();
      return true;
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.listener = nullptr;
    if (invoking_ == 0) entries_.clear();
  }
  int ListenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += e.listener ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++invoking_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      if (entries_[i].listener) {
        // A copy, so a listener that removes itself keeps running to its end.
        Listener call = entries_[i].listener;
        call(args...);
      }
    }
    if (--invoking_ == 0) Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
  }
  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
  int invoking_ = 0;
};

}  // namespace platform::ui
