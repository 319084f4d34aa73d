#pragma once
// The actions of the menu manager's queue: open a menu, close a menu. Actions are pooled per
// type, so opening and closing menus makes no action objects once the pools hold enough.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CEvent.h"

namespace ZuvoEngine {

class CMenuBase;
class CMenuManagerBase;

using CMenuCallback = std::function<void(CMenuBase*)>;
using CMenuFailCallback = std::function<void()>;

class CMenuActionBase {
 public:
  virtual ~CMenuActionBase() = default;
  CMenuActionBase(const CMenuActionBase&) = delete;
  CMenuActionBase& operator=(const CMenuActionBase&) = delete;

  CEvent<> onFail;
  CEvent<CMenuBase*> onComplete;
  CMenuManagerBase* menuManager = nullptr;
  int MenuId = -1;
  // Changes every time the action is taken from its pool, so a holder can tell a reuse.
  std::uint64_t UseSerial() const { return useSerial; }

  // "MenuId: <id>"
  virtual std::string ToString() const;
  // Drops every listener of both events and the manager; the id stays.
  virtual void Reset();
  virtual bool IsValid() const = 0;
  virtual void Execute() = 0;
  // Hands the action back to its pool.
  virtual void Return() = 0;

  // Runs the success listeners with the menu, then the failure ones: a listener that throws is
  // logged and reported as false (the queue never stalls on a callback).
  bool RaiseComplete(CMenuBase* menu);
  bool RaiseFail();

 protected:
  CMenuActionBase() = default;
  // Stores the manager and the id and adds the callbacks as listeners.
  void BaseInit(CMenuManagerBase* manager, int id, CMenuCallback onCompleteCallback, CMenuFailCallback onFailCallback);
  // Still the manager's running action, in the same use (callbacks may have dropped or reused it).
  bool StillRunning(std::uint64_t serial) const;

 private:
  std::uint64_t useSerial = 0;
  static inline std::uint64_t nextUseSerial = 0;
};

// Per action type, a queue of actions ready for reuse. The pool owns every action it made.
template <class T>
class CMenuActionFactory {
 public:
  static T* Get() {
    State& s = Pool();
    if (s.unusedActions.empty()) {
      s.all.push_back(std::unique_ptr<T>(new T()));
      return s.all.back().get();
    }
    T* action = s.unusedActions.front();
    s.unusedActions.pop_front();
    return action;
  }
  static void Return(T* action) {
    if (action == nullptr) return;
    action->Reset();
    Pool().unusedActions.push_back(action);
  }
  // Actions waiting for reuse, and all actions ever made (tests).
  static std::size_t UnusedCount() { return Pool().unusedActions.size(); }
  static std::size_t MadeCount() { return Pool().all.size(); }

 private:
  struct State {
    std::vector<std::unique_ptr<T>> all;
    std::deque<T*> unusedActions;
  };
  static State& Pool() {
    static State state;
    return state;
  }
};

class CMenuOpenAction final : public CMenuActionBase {
 public:
  // The index of the open strategy; none: one picked at random.
  std::optional<int> strategyId;

  static CMenuOpenAction* Get(CMenuManagerBase* manager, int id, CMenuCallback onComplete, CMenuFailCallback onFail,
                              std::optional<int> strategy);

  // "MenuId: <id>, strategyId: <value>"
  std::string ToString() const override;
  void Reset() override;
  bool IsValid() const override { return true; }
  void Execute() override;
  void Return() override;

 private:
  friend class CMenuActionFactory<CMenuOpenAction>;
  CMenuOpenAction() = default;
};

class CMenuCloseAction final : public CMenuActionBase {
 public:
  static CMenuCloseAction* Get(CMenuManagerBase* manager, int id, CMenuCallback onComplete, CMenuFailCallback onFail);

  bool IsValid() const override;
  void Execute() override;
  void Return() override;

 private:
  friend class CMenuActionFactory<CMenuCloseAction>;
  CMenuCloseAction() = default;
};

}  // namespace ZuvoEngine
