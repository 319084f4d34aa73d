#include "engine/core/observer/CObserver.h"

#include <algorithm>

namespace ZuvoEngine {

namespace {

// The object behind an interface, when it is one, and still there.
bool IsGone(const platform::Ref<platform::Object>& ref) {
  platform::Object* o = ref.Get();
  return o == nullptr || o->IsDestroyRequested();
}

}  // namespace

CObserverHandle::CObserverHandle(IObserver* observer) : observer_(observer) {
  if (auto* object = dynamic_cast<platform::Object*>(observer)) {
    object_ = object;
    tracked_ = true;
  }
}

IObserver* CObserverHandle::Get() const {
  if (tracked_ && IsGone(object_)) return nullptr;
  return observer_;
}

void CSubject::Attach(IObserver* observer) {
  if (observer == nullptr) return;
  if (refreshing) {
    attachWaitingList.emplace_back(observer);
  } else {
    observers.emplace_back(observer);
  }
}

void CSubject::Detach(IObserver* observer) {
  if (refreshing) {
    detachWaitingList.push_back(observer);
    return;
  }
  auto it = std::find_if(observers.begin(), observers.end(), [observer](const CObserverHandle& h) { return h.Is(observer); });
  if (it != observers.end()) observers.erase(it);
}

void CSubject::RefreshAll() {
  refreshing = true;
  // By index: the list does not change during the pass (changes wait), but an observer may be
  // destroyed by an earlier one's refresh, so each is checked just before its call.
  for (std::size_t i = 0; i < observers.size(); ++i) {
    if (IObserver* o = observers[i].Get()) o->Refresh();
  }
  refreshing = false;

  if (!attachWaitingList.empty() || !detachWaitingList.empty()) {
    platform::Log::Error(
        "Observer wanted to attach/detach to subject during refresh! May happen when one observer is child of "
        "another in hierarchy.");
  }
  for (IObserver* gone : detachWaitingList) {
    auto it = std::find_if(observers.begin(), observers.end(), [gone](const CObserverHandle& h) { return h.Is(gone); });
    if (it != observers.end()) observers.erase(it);
  }
  detachWaitingList.clear();
  for (const CObserverHandle& h : attachWaitingList) observers.push_back(h);
  attachWaitingList.clear();
  // Destroyed observers are dropped, so their handles do not pile up.
  std::erase_if(observers, [](const CObserverHandle& h) { return h.Get() == nullptr; });
}

std::vector<IObserver*> CSubject::Observers() const {
  std::vector<IObserver*> out;
  for (const CObserverHandle& h : observers) {
    if (IObserver* o = h.Get()) out.push_back(o);
  }
  return out;
}

ISubject* CObserver::subject() const {
  if (subjectTracked_ && subjectObject_.Get() == nullptr) return nullptr;
  return subject_;
}

void CObserver::SetSubject(ISubject* pSubject) {
  subject_ = pSubject;
  subjectObject_.Reset();
  subjectTracked_ = false;
  if (auto* object = dynamic_cast<platform::Object*>(pSubject)) {
    subjectObject_ = object;
    subjectTracked_ = true;
  }
}

void CObserver::OnCreated() {
  InitSubject();
  AttachMe();
}

void CObserver::AttachMe() {
  if (ISubject* s = subject()) {
    s->Attach(this);
  } else {
    platform::Log::Error("Subject neni definovany.");
  }
}

}  // namespace ZuvoEngine
