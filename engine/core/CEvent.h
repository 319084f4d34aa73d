#pragma once
// Multicast events. The owner keeps an event in a field and raises it with Invoke; listeners
// add and remove plain callbacks. A listener carries an identity (target object and function)
// so the same callback is held once and can be removed again with an equal listener.
//
//   CEvent<>           listeners take nothing
//   CEvent<T>          listeners take one T (also supports event + listener / event - listener)
//   CEvent<T1, T2>     listeners take a T1 and a T2
//
// Raising copies nothing and allocates nothing: Invoke walks the listener set as it stands when
// the call begins. A change to the set while an Invoke runs leaves that list to the running
// Invoke and gives the event a copy (a list borrowed from CGenericListsPool of the listener type)
// to change, so every running Invoke still walks the set as it began. Copying a listener copies
// no callable (lambdas are shared, methods and free functions are stored inline).

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZuvoEngine {

// Per-type queue (first in, first out) of empty, reusable lists. One queue per element type and
// thread; events are main-thread objects, so in practice this is the main thread's pool.
template <class T>
class CGenericListsPool {
 public:
  using List = std::vector<T>;

  // A free list when one is queued, else a new empty list.
  static List GetList() {
    Queue& q = FreeLists();
    if (q.count == 0) return List();
    List list = std::move(q.slots[q.head]);
    q.head = (q.head + 1) % q.slots.size();
    --q.count;
    return list;
  }

  // Clears the list (keeping its room) and queues it for the next borrower.
  static void ReturnAndClearList(List&& list) {
    list.clear();
    Queue& q = FreeLists();
    if (q.count == q.slots.size()) q.Grow();
    q.slots[(q.head + q.count) % q.slots.size()] = std::move(list);
    ++q.count;
  }

  // Number of lists waiting in the queue (for tests and diagnostics).
  static std::size_t FreeCount() { return FreeLists().count; }

 private:
  // A ring over a vector: unlike std::deque it never allocates while lists only cycle through.
  struct Queue {
    std::vector<List> slots;
    std::size_t head = 0;
    std::size_t count = 0;

    void Grow() {
      std::vector<List> bigger(std::max<std::size_t>(4, slots.size() * 2));
      for (std::size_t i = 0; i < count; ++i) bigger[i] = std::move(slots[(head + i) % slots.size()]);
      slots = std::move(bigger);
      head = 0;
    }
  };

  static Queue& FreeLists() {
    thread_local Queue queue;
    return queue;
  }
};

// A callback with an identity. Two listeners are equal when they have the same kind, the same
// target and the same function; the callable itself takes no part in the comparison.
template <class... Args>
class CListener {
 public:
  // The null listener: never called, equal only to other null listeners.
  CListener() = default;

  // A member function on an object; identity is (object, member function).
  template <class T, class... P>
    requires(sizeof...(P) == sizeof...(Args))
  CListener(std::type_identity_t<T>* target, void (T::*method)(P...)) : kind_(Kind::Method), target_(target) {
    using M = void (T::*)(P...);
    StoreBytes(method);
    thunk_ = [](const CListener& self, const Args&... args) {
      M m;
      std::memcpy(&m, self.fn_.data(), sizeof(M));
      (static_cast<T*>(const_cast<void*>(self.target_))->*m)(args...);
    };
  }

  template <class T, class... P>
    requires(sizeof...(P) == sizeof...(Args))
  CListener(const std::type_identity_t<T>* target, void (T::*method)(P...) const)
      : kind_(Kind::Method), target_(target) {
    using M = void (T::*)(P...) const;
    StoreBytes(method);
    thunk_ = [](const CListener& self, const Args&... args) {
      M m;
      std::memcpy(&m, self.fn_.data(), sizeof(M));
      (static_cast<const T*>(self.target_)->*m)(args...);
    };
  }

  // A free function (or a lambda without captures); identity is the function.
  CListener(void (*function)(Args...)) : kind_(Kind::Function) {
    if (function == nullptr) {
      kind_ = Kind::None;
      return;
    }
    StoreBytes(function);
    thunk_ = [](const CListener& self, const Args&... args) {
      void (*f)(Args...);
      std::memcpy(&f, self.fn_.data(), sizeof(f));
      f(args...);
    };
  }

  // A free function whose parameters differ from the event's but accept them (const T&).
  template <class... P>
    requires(sizeof...(P) == sizeof...(Args) && !std::is_same_v<void (*)(P...), void (*)(Args...)>)
  CListener(void (*function)(P...)) : kind_(Kind::Function) {
    using F = void (*)(P...);
    if (function == nullptr) {
      kind_ = Kind::None;
      return;
    }
    StoreBytes(function);
    thunk_ = [](const CListener& self, const Args&... args) {
      F f;
      std::memcpy(&f, self.fn_.data(), sizeof(F));
      f(args...);
    };
  }

  // Any callable under an explicit identity token (usually the owner's `this`); identity is
  // (token, tag), so one owner can hold several lambdas on one event by giving them tags.
  template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
             std::invocable<std::decay_t<F>&, const Args&...>)
  CListener(const void* token, F&& callable, std::size_t tag = 0)
      : kind_(Kind::Token),
        target_(token),
        callable_(std::make_shared<const std::function<void(Args...)>>(std::forward<F>(callable))) {
    StoreBytes(tag);
    thunk_ = [](const CListener& self, const Args&... args) { (*self.callable_)(args...); };
  }

  // A listener with a token identity and no callable, for removing a token listener.
  static CListener Key(const void* token, std::size_t tag = 0) {
    CListener key;
    key.kind_ = Kind::Token;
    key.target_ = token;
    key.StoreBytes(tag);
    return key;
  }

  explicit operator bool() const { return thunk_ != nullptr; }

  void operator()(const Args&... args) const {
    if (thunk_ != nullptr) thunk_(*this, args...);
  }

  bool operator==(const CListener& other) const {
    return kind_ == other.kind_ && target_ == other.target_ && fn_ == other.fn_;
  }

 private:
  enum class Kind : unsigned char { None, Method, Function, Token };
  // Room for a member function pointer (two words on the Itanium ABI) or a function pointer.
  using FunctionBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  using Thunk = void (*)(const CListener&, const Args&...);

  template <class V>
  void StoreBytes(const V& value) {
    static_assert(sizeof(V) <= sizeof(FunctionBytes), "function pointer too large for a listener");
    static_assert(std::is_trivially_copyable_v<V>);
    std::memcpy(fn_.data(), &value, sizeof(V));
  }

  Kind kind_ = Kind::None;
  const void* target_ = nullptr;
  FunctionBytes fn_{};
  Thunk thunk_ = nullptr;
  std::shared_ptr<const std::function<void(Args...)>> callable_;
};

class CEventBase {
 public:
  explicit CEventBase(bool mustRemove) : mustRemove(mustRemove) {}
  virtual ~CEventBase() = default;
  CEventBase(const CEventBase&) = delete;
  CEventBase& operator=(const CEventBase&) = delete;
  CEventBase(CEventBase&&) = default;
  CEventBase& operator=(CEventBase&&) = default;

  virtual void RemoveAllListeners() = 0;

  // Drops the listeners the first time only; the event stays usable as an empty event.
  void Dispose() {
    if (disposed) return;
    RemoveAllListeners();
    disposed = true;
  }

  bool IsDisposed() const { return disposed; }
  bool MustRemove() const { return mustRemove; }

 protected:
  bool mustRemove = false;
  bool disposed = false;
};

template <class... Args>
class CEvent final : public CEventBase {
  static_assert(sizeof...(Args) <= 2, "events take at most two arguments");

 public:
  using Listener = CListener<Args...>;
  using ListsPool = CGenericListsPool<Listener>;

  // With `initialSizeToPreallocate` above 0 the listener set has room for that many members.
  explicit CEvent(bool mustRemove = false, int initialSizeToPreallocate = 0) : CEventBase(mustRemove) {
    if (initialSizeToPreallocate > 0) actions.reserve(static_cast<std::size_t>(initialSizeToPreallocate));
  }

  ~CEvent() override {
    // Destroyed by one of its own listeners: the running Invokes keep their lists and stop
    // touching the event.
    if (innermost_ == nullptr) return;
    if (walker_ != nullptr) {
      walker_->kept = std::move(actions);
      walker_->keepsList = true;
    }
    for (Walk* walk = innermost_; walk != nullptr; walk = walk->outer) walk->eventGone = true;
  }

  // Moving an event that is being raised copies its listeners and leaves the source as it is.
  CEvent(CEvent&& other) noexcept(false) : CEventBase(std::move(other)) {
    if (other.innermost_ != nullptr) {
      actions = other.actions;
    } else {
      actions = std::move(other.actions);
    }
  }
  CEvent& operator=(CEvent&& other) noexcept(false) {
    if (this == &other) return *this;
    CEventBase::operator=(std::move(other));
    Unshare();
    if (other.innermost_ != nullptr) {
      actions = other.actions;
    } else {
      actions = std::move(other.actions);
    }
    return *this;
  }

  // Adds the listener unless an equal one is already held. `multiple` is accepted and unused.
  void AddListener(const Listener& listener, bool multiple = false) {
    (void)multiple;
    if (!listener) return;
    if (std::find(actions.begin(), actions.end(), listener) != actions.end()) return;
    Unshare();
    actions.push_back(listener);
  }

  void RemoveListener(const Listener& listener) {
    const auto it = std::find(actions.begin(), actions.end(), listener);
    if (it == actions.end()) return;
    const auto at = it - actions.begin();
    Unshare();
    actions.erase(actions.begin() + at);
  }

  // Adds (on) or removes (off) the listener: for owners that subscribe and unsubscribe in one place.
  void SetListener(const Listener& listener, bool on) {
    if (on) {
      AddListener(listener);
    } else {
      RemoveListener(listener);
    }
  }

  void RemoveAllListeners() override {
    if (actions.empty()) return;
    Unshare();
    actions.clear();
  }

  bool HasListener(const Listener& listener) const {
    return std::find(actions.begin(), actions.end(), listener) != actions.end();
  }
  std::size_t ListenerCount() const { return actions.size(); }

  // Calls the listeners as they stand when the call begins, newest first. Listeners may add,
  // remove or raise again while this runs: a removed listener not yet reached is still called by
  // this Invoke, an added one is first called by the next. A listener's exception leaves at once
  // (the rest are not called).
  void Invoke(const Args&... args) {
    Walk walk(*this);
    for (std::size_t i = walk.count; i-- > 0;) {
      const Listener& listener = walk.listeners[i];
      if (listener) listener(args...);
    }
  }

  CEvent& operator+=(const Listener& listener)
    requires(sizeof...(Args) == 1)
  {
    AddListener(listener, false);
    return *this;
  }
  CEvent& operator-=(const Listener& listener)
    requires(sizeof...(Args) == 1)
  {
    RemoveListener(listener);
    return *this;
  }
  friend CEvent& operator+(CEvent& event, const Listener& listener)
    requires(sizeof...(Args) == 1)
  {
    return event += listener;
  }
  friend CEvent& operator-(CEvent& event, const Listener& listener)
    requires(sizeof...(Args) == 1)
  {
    return event -= listener;
  }

 private:
  // One running Invoke and the list it walks. The first Invoke to walk the event's current list
  // is its walker: when the set changes under it, that list moves to the walker (it outlives
  // every Invoke nested in it) and the event goes on with a copy.
  struct Walk {
    explicit Walk(CEvent& owner)
        : event(&owner), outer(owner.innermost_), listeners(owner.actions.data()), count(owner.actions.size()) {
      if (owner.walker_ == nullptr) owner.walker_ = this;
      owner.innermost_ = this;
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk() {
      if (!eventGone) {
        event->innermost_ = outer;
        if (event->walker_ == this) event->walker_ = nullptr;
      }
      if (keepsList) ListsPool::ReturnAndClearList(std::move(kept));
    }

    CEvent* event;
    Walk* outer;
    const Listener* listeners;
    std::size_t count;
    typename ListsPool::List kept;  // the list this Invoke walks, once the event has left it
    bool keepsList = false;
    bool eventGone = false;
  };

  // Before a change: when a running Invoke walks the current list, hands it to that Invoke and
  // carries on with a copy.
  void Unshare() {
    if (walker_ == nullptr) return;
    Walk* walker = walker_;
    walker_ = nullptr;
    walker->kept = std::move(actions);
    walker->keepsList = true;
    actions = ListsPool::GetList();
    actions.assign(walker->kept.begin(), walker->kept.end());
  }

  // Listeners in the order they were added.
  std::vector<Listener> actions;
  Walk* innermost_ = nullptr;  // the newest running Invoke
  Walk* walker_ = nullptr;     // the oldest running Invoke that walks `actions`
};

}  // namespace ZuvoEngine
