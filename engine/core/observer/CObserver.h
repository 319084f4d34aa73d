#pragma once
// An observer and subject pair: observers attach to a subject, and the subject's RefreshAll calls
// Refresh on each of them. Observers attaching or detaching while the subject refreshes wait in
// lists until the pass is over. The subject holds its observers by handle, so an observer
// destroyed before or during a pass is skipped, never called.

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace ZuvoEngine {

class IObserver {
 public:
  virtual ~IObserver() = default;
  virtual void Refresh() = 0;
};

class ISubject {
 public:
  virtual ~ISubject() = default;
  virtual void Attach(IObserver* observer) = 0;
  virtual void Detach(IObserver* observer) = 0;
  virtual void RefreshAll() = 0;
};

// An observer as held by a subject: the interface, and a handle to the object behind it when it
// is one (a component), so a destroyed observer can be told from a live one.
class CObserverHandle {
 public:
  explicit CObserverHandle(IObserver* observer);
  // The observer, or null once its object was destroyed or asked to be.
  IObserver* Get() const;
  bool Is(const IObserver* observer) const { return observer_ == observer; }

 private:
  IObserver* observer_ = nullptr;
  platform::Ref<platform::Object> object_;
  bool tracked_ = false;
};

class CSubject : public platform::Component, public ISubject {
 public:
  void Attach(IObserver* observer) override;
  void Detach(IObserver* observer) override;
  void RefreshAll() override;

  bool isRefreshing() const { return refreshing; }
  // Live observers, in the order they are refreshed.
  std::vector<IObserver*> Observers() const;

 private:
  std::vector<CObserverHandle> observers;
  std::vector<CObserverHandle> attachWaitingList;
  std::vector<IObserver*> detachWaitingList;
  bool refreshing = false;
};

class CObserver : public platform::Component, public IObserver {
 public:
  ISubject* subject() const;

 protected:
  // Sets `subject`; called when the observer is created, before it attaches.
  virtual void InitSubject() = 0;
  void SetSubject(ISubject* pSubject);

  // Attaches to `subject`, or logs that there is none.
  void AttachMe();

  // Takes the T component of the object with the tag as the subject.
  template <class T>
  bool LoadSubjectByTag(const std::string& pTagName) {
    platform::GameObject* object = platform::World::FindWithTag(pTagName);
    if (object == nullptr) {
      platform::Log::Error("Zadany nazev stitku({}) nenalezen", pTagName);
      return false;
    }
    T* component = object->GetComponent<T>();
    auto* found = dynamic_cast<ISubject*>(component);
    if (found == nullptr) {
      platform::Log::Error("Nebyl nalezen subject na zadanem objektu.");
      return false;
    }
    SetSubject(found);
    return true;
  }

  void OnCreated() override;

 private:
  ISubject* subject_ = nullptr;
  platform::Ref<platform::Object> subjectObject_;
  bool subjectTracked_ = false;
};

}  // namespace ZuvoEngine
