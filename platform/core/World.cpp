/*
 * Runs the life of objects, components, scenes and routines from one shared State. Activation
 * fires the created and enabled hooks and puts a component in pendingAdd; MergePending then sorts
 * it into the update lists and fires start. Frame drives the rest in a fixed order: updates,
 * tweens, routines, late updates, render, end-of-frame routines, one queued scene load, and last
 * FlushDestroyed. Destroy only marks and queues, so the memory stays until that flush. Hooks can
 * call back into this code, so many loops work by index, on copies or through Ref handles.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <deque>
#include <map>
#include <new>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

struct RoutineEntry {
  std::uint64_t id = 0;
  // May outlive the component it points to: compare it by address, and check ownerRef before
  // following it.
  Component* owner = nullptr;
  Ref<Component> ownerRef;
  Routine::Handle root;
  bool running = false;
  bool stopped = false;
};

struct State {
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<std::unique_ptr<Scene>> scenes;       // loaded, in load order
  std::vector<std::unique_ptr<Scene>> unloading;    // kept until their objects are gone
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  // A stack, as one builder may load another scene; new roots go to the innermost one.
  std::vector<Scene*> building;
  std::map<std::string, World::SceneBuilder> sceneBuilders;

  // Enabled components in update order: those with an update, and those with a late update.
  // A component whose hook turns out to be the empty default leaves that list for good.
  std::vector<Component*> updateList;
  std::vector<Component*> lateList;
  std::vector<Component*> pendingAdd;
  std::vector<Component*> merging;  // MergePending's batch, kept for its room
  // Refresh's snapshots of child lists, one segment per level of the walk, kept for its room.
  std::vector<Transform*> refreshChildren;
  bool listHasHoles = false;
  // Breaks ties between components of equal order. It grows with each registration, so re-enabling
  // moves a component behind its equals.
  std::uint64_t enableSequence = 0;

  // Running routines, and entries of ended ones kept for the next routine to start, so starting
  // one in a frame allocates nothing until more run at once than ever before.
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines;
  std::uint64_t nextRoutineId = 1;

  std::vector<Object*> destroyQueue;
  int constructionDepth = 0;
  // Objects made while a construction scope is open; the next list has components added meanwhile
  // to objects that were already active.
  std::vector<GameObject*> constructed;
  std::vector<Component*> constructedComponents;

  std::deque<std::pair<std::string, std::shared_ptr<AsyncOperation>>> asyncLoads;
  std::vector<std::function<void()>> resetHooks;

  static constexpr std::size_t RoutineRoom = 1024;
  static constexpr std::size_t SpareRoutinesAtStart = 256;
  State() {
    routines.reserve(RoutineRoom);
    spareRoutines.reserve(RoutineRoom);
    for (std::size_t i = 0; i < SpareRoutinesAtStart; ++i) spareRoutines.push_back(std::make_unique<RoutineEntry>());
  }
};

State& S() {
  static State state;
  return state;
}

// A throw ends only the wrapped call and the frame goes on. The bad_alloc handler must stay first,
// as that type is also a std::exception and would otherwise just be logged.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::bad_alloc&) {
    Application::FailOutOfMemory(what);
  } catch (const std::exception& e) {
    Log::Exception("{}: {}", what, e.what());
  } catch (...) {
    Log::Exception("{}: unknown exception", what);
  }
}

}  // namespace

// Hooks are protected on Component; this class reaches them for the world.
struct HookAccess {
  static void Created(Component* c) { Guarded("created", [&] { c->OnCreated(); }); }
  static void Enabled(Component* c) { Guarded("enabled", [&] { c->OnEnabled(); }); }
  static void Start(Component* c) { Guarded("start", [&] { c->OnStart(); }); }
  static void Update(Component* c) { Guarded("update", [&] { c->OnUpdate(); }); }
  static void LateUpdate(Component* c) { Guarded("late update", [&] { c->OnLateUpdate(); }); }
  static void Disabled(Component* c) { Guarded("disabled", [&] { c->OnDisabled(); }); }
  static void Destroyed(Component* c) { Guarded("destroyed", [&] { c->OnDestroyed(); }); }
  static void Focus(Component* c, bool v) { Guarded("focus", [&] { c->OnFocus(v); }); }
  static void Pause(Component* c, bool v) { Guarded("pause", [&] { c->OnPause(v); }); }
  static void Quit(Component* c) { Guarded("quit", [&] { c->OnQuit(); }); }
};

struct WorldImpl {

static void Register(Component* c) {
  if (c->registered_) return;
  c->registered_ = true;
  // The order is read once per registration, so a component whose ExecutionOrder changes keeps its
  // old place until it is disabled and enabled again.
  c->order_ = c->ExecutionOrder();
  c->enableSequence_ = ++S().enableSequence;
  S().pendingAdd.push_back(c);
}

static void Unregister(Component* c) {
  if (!c->registered_) return;
  c->registered_ = false;
  // A component marked as having no such hook is not in that list (it left it when marked).
  for (auto [list, absent] : {std::pair{&S().updateList, c->noUpdate_}, std::pair{&S().lateList, c->noLateUpdate_}}) {
    if (absent) continue;
    // The slot is nulled, not erased, because ForEachUpdating may be walking this list by index;
    // erasing would shift the next component into the slot just visited and skip it.
    auto it = std::find(list->begin(), list->end(), c);
    if (it != list->end()) {
      *it = nullptr;
      S().listHasHoles = true;
    }
  }
  auto& pending = S().pendingAdd;
  // Erasing is fine here, as MergePending swaps its batch out before it runs hooks and so never
  // walks pendingAdd itself.
  pending.erase(std::remove(pending.begin(), pending.end(), c), pending.end());
}

static void EnableComponent(Component* c) {
  if (c->onEnabledCalled_ || !c->enabled_ || c->IsDestroyRequested()) return;
  c->onEnabledCalled_ = true;
  HookAccess::Enabled(c);
  // The hook may have disabled its own component, which clears the flag again; such a component
  // must not be listed.
  if (c->onEnabledCalled_) Register(c);
}

static void DisableComponent(Component* c) {
  if (!c->onEnabledCalled_) return;
  // Cleared before the hook runs, so a nested call returns at once and one enabled hook is matched
  // by one disabled hook.
  c->onEnabledCalled_ = false;
  Unregister(c);
  HookAccess::Disabled(c);
}

// Brings the object's cached hierarchy state in line and runs the hooks that follow from it.
static void Refresh(GameObject* o, bool parentActive) {
  const bool now = parentActive && o->activeSelf_ && !o->IsDestroyRequested();
  // A child's state follows from its parent's and its own flag, so if this one hasn't changed, the
  // tree below needs no visit.
  if (now == o->activeInHierarchy_) return;
  o->activeInHierarchy_ = now;
  if (now) {
    // Size and state are read again each turn: a hook may add a component, which can move the
    // vector's storage, or switch this object off, which ends the loop.
    for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
      Component* c = o->components_[i].get();
      if (c->IsDestroyRequested()) continue;
      // The created hook waits until the object is first active. The flag also decides later
      // whether the destroyed hook runs.
      if (!c->created_) {
        c->created_ = true;
        HookAccess::Created(c);
      }
      if (o->activeInHierarchy_) EnableComponent(c);
    }
  } else {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      DisableComponent(c);
      StopRoutinesOf(c);
    }
  }
  // Children follow the state this object has now (a hook may have changed it again). The walk
  // takes a snapshot of the child list, as hooks may reparent; each level appends its snapshot
  // to one shared list and drops it again, so switching pooled objects allocates nothing.
  auto& snapshot = S().refreshChildren;
  // With 3 children, the top level uses slots 0 to 2. If the first child has 2 of its own, its
  // call uses slots 3 and 4 and cuts back to 3 before returning.
  const std::size_t begin = snapshot.size();
  snapshot.insert(snapshot.end(), o->transform_.children_.begin(), o->transform_.children_.end());
  const std::size_t end = snapshot.size();
  // Read by index, not iterator, as the nested call may grow the shared vector and move it.
  for (std::size_t i = begin; i < end; ++i) Refresh(&snapshot[i]->gameObject(), o->activeInHierarchy_);
  snapshot.resize(begin);
}

static bool ParentActive(GameObject* o) {
  Transform* p = o->transform_.parent_;
  return p == nullptr || p->gameObject().activeInHierarchy_;
}

static Scene* SceneOfRoot(GameObject* root) { return root->scene_; }

static void RemoveRoot(Scene* scene, GameObject* o) {
  if (scene == nullptr) return;
  auto& roots = scene->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
}

static void DeleteObject(GameObject* o) {
  auto& objects = S().objects;
  // The last object fills the gap: with 5 objects, removing slot 1 moves the one in slot 4 there
  // and sets its storeIndex_ to 1. The order of `objects` therefore carries no meaning.
  const std::size_t index = o->storeIndex_;
  if (index < objects.size() && objects[index].get() == o) {
    // Held until the end of the block, so the destructor runs when the list and the indices are
    // consistent again.
    std::unique_ptr<GameObject> owned = std::move(objects[index]);
    if (index + 1 != objects.size()) {
      objects[index] = std::move(objects.back());
      objects[index]->storeIndex_ = index;
    }
    objects.pop_back();
  }
}

static void DestroyComponentNow(Component* c) {
  DisableComponent(c);
  StopRoutinesOf(c);
  if (c->created_) {
    c->created_ = false;
    HookAccess::Destroyed(c);
  }
  GameObject& o = c->gameObject();
  auto& list = o.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// Destruction runs in two passes: first every destroyed hook of the tree (children before their
// parent), then the memory goes. A hook may still read any object going away with it, as
// siblings and parents often unsubscribe from one another.
static void RunDestroyHooks(GameObject* o) {
  o->destroyRequested_ = true;
  // Runs the disabled hooks of the whole active tree before its first destroyed hook. Disabled
  // goes from parent to children, destroyed from children to parent.
  if (o->activeInHierarchy_) Refresh(o, false);
  const auto children = o->transform_.children_;
  for (Transform* child : children) RunDestroyHooks(&child->gameObject());
  for (std::size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    StopRoutinesOf(c);
    if (c->created_) {
      // Cleared before the hook, so a component reached twice, such as on a queued child of a
      // queued parent, gets it once.
      c->created_ = false;
      HookAccess::Destroyed(c);
    }
  }
}

static void FreeTree(GameObject* o) {
  // A copy, because each child's own FreeTree takes it out of this list.
  const auto children = o->transform_.children_;
  for (Transform* child : children) FreeTree(&child->gameObject());
  if (Transform* parent = o->transform_.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform_), siblings.end());
    o->transform_.parent_ = nullptr;
  } else {
    RemoveRoot(SceneOfRoot(o), o);
  }
  DeleteObject(o);
}

static void DestroyObjectNow(GameObject* o) {
  // A hook may itself destroy this object at once; the handle then reads empty and the tree isn't
  // freed twice.
  Ref<GameObject> ref(o);
  RunDestroyHooks(o);
  if (ref) FreeTree(o);
}

static void MarkDestroyRequested(GameObject* o) {
  // Marks the whole tree, so until the flush its components get no further updates and can't be
  // enabled. Destroy queues only the top, and the rest goes with it.
  o->destroyRequested_ = true;
  for (auto& c : o->components_) c->destroyRequested_ = true;
  for (Transform* child : o->transform_.children_) MarkDestroyRequested(&child->gameObject());
}

static void FlushDestroyed() {
  auto& queue = S().destroyQueue;
  // Destroyed hooks may queue more objects; looping until the queue is empty removes those in the
  // same flush.
  while (!queue.empty()) {
    // Handles first: anything already gone (a child of an earlier entry) is skipped.
    std::vector<Ref<Object>> batch(queue.begin(), queue.end());
    queue.clear();
    // Components first; then the objects, all their hooks before any memory goes.
    std::vector<Ref<GameObject>> objects;
    for (auto& ref : batch) {
      Object* obj = ref.Get();
      if (obj == nullptr) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj)) {
        objects.emplace_back(go);
      } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(c);
      }
    }
    for (auto& o : objects) {
      if (o) RunDestroyHooks(o.Get());
    }
    for (auto& o : objects) {
      if (o) FreeTree(o.Get());
    }
  }
  // An unloading scene must outlive its roots, since FreeTree follows a root's scene_ to take it
  // off the root list.
  S().unloading.erase(std::remove_if(S().unloading.begin(), S().unloading.end(),
                                     [](const auto& scene) { return scene->roots_.empty(); }),
                      S().unloading.end());
}

// ---- routines

static bool WaitOver(const Routine::Wait& w, bool endOfFrameStage) {
  const int frame = Time::frameCount();
  // Every kind but EndOfFrame can pass only in the earlier of the frame's two RunRoutines calls.
  switch (w.kind) {
    case WaitKind::None: return !endOfFrameStage;
    case WaitKind::NextFrame: return !endOfFrameStage && frame > w.frame;
    // With w.frame 10 and w.frames 3, the wait is over from frame 13 on.
    case WaitKind::Frames: return !endOfFrameStage && frame >= w.frame + w.frames;
    // The frame test makes even a wait of zero seconds last beyond w.frame.
    case WaitKind::Seconds: return !endOfFrameStage && frame > w.frame && Time::time() >= w.until;
    case WaitKind::RealSeconds: return !endOfFrameStage && frame > w.frame && Time::realtimeSinceStartup() >= w.until;
    case WaitKind::EndOfFrame: return endOfFrameStage;
    // With no condition set, Until never ends, whereas While below ends at its first check.
    case WaitKind::Until: return !endOfFrameStage && w.condition && w.condition();
    case WaitKind::While: return !endOfFrameStage && !(w.condition && w.condition());
  }
  return false;
}

// When routines are nested, the innermost child is the one to resume, and its wait is the one that
// counts.
static Routine::Handle Leaf(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

static void Finish(RoutineEntry& e) {
  if (!e.root) return;
  // An error is reported only for a routine that has ended; one stopped midway just loses its
  // frame.
  if (e.root.done() && e.root.promise().error) {
    try {
      std::rethrow_exception(e.root.promise().error);
    } catch (const std::bad_alloc&) {
      Application::FailOutOfMemory("a routine");
    } catch (const std::exception& ex) {
      Log::Exception("Routine on '{}' threw: {}", e.ownerRef ? e.owner->gameObject().name() : std::string("?"), ex.what());
    } catch (...) {
      Log::Exception("Routine threw an unknown exception");
    }
  }
  // Destroying a suspended coroutine runs the destructors of its live locals. The emptied handle
  // then marks the entry as ended for RunRoutines and RoutineCount.
  e.root.destroy();
  e.root = {};
}

static void Step(RoutineEntry& e) {
  e.running = true;
  Leaf(e.root).resume();
  e.running = false;
  // `stopped` is tested too, because the routine may have been stopped from inside its own step,
  // and StopEntry left the cleanup to this point.
  if (e.stopped || e.root.done()) {
    e.stopped = true;
    Finish(e);
  }
}

static void RecycleEntry(std::unique_ptr<RoutineEntry> entry) {
  *entry = RoutineEntry{};
  S().spareRoutines.push_back(std::move(entry));
}

static std::unique_ptr<RoutineEntry> NewEntry() {
  auto& spares = S().spareRoutines;
  if (spares.empty()) return std::make_unique<RoutineEntry>();
  std::unique_ptr<RoutineEntry> entry = std::move(spares.back());
  spares.pop_back();
  return entry;
}

static void RunRoutines(bool endOfFrameStage) {
  auto& list = S().routines;
  // Routines started during the pass are left out, as StartRoutine has already given them their
  // first step. The vector may move when it grows, but the entries are held by pointer and stay
  // put.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    RoutineEntry* e = list[i].get();
    if (e->stopped || !e->root) continue;
    // A routine whose owner is gone ends without another step.
    if (!e->ownerRef) {
      e->stopped = true;
      Finish(*e);
      continue;
    }
    if (WaitOver(Leaf(e->root).promise().wait, endOfFrameStage)) Step(*e);
  }
  // Ended entries go to the spares; the running ones keep their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->stopped && !list[i]->root) {
      RecycleEntry(std::move(list[i]));
    } else {
      // With entries A, B and C and B ended, C moves to slot 1 and the list is cut to 2.
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    }
  }
  list.resize(kept);
}

static void StopEntry(RoutineEntry& e) {
  e.stopped = true;
  // Destroying a coroutine in mid-run is undefined behaviour, so a running one is only marked and
  // Step finishes it once resume returns.
  if (!e.running) Finish(e);
}

static void StopRoutinesOf(Component* c) {
  for (auto& e : S().routines) {
    if (e->owner == c && !e->stopped) StopEntry(*e);
  }
}

static void MergePending() {
  State& s = S();
  // The gaps must go before the inserts below, whose binary search follows the pointers it meets.
  // Frame calls this before its update walks, so no index in use is shifted.
  if (s.listHasHoles) {
    s.updateList.erase(std::remove(s.updateList.begin(), s.updateList.end(), nullptr), s.updateList.end());
    s.lateList.erase(std::remove(s.lateList.begin(), s.lateList.end(), nullptr), s.lateList.end());
    s.listHasHoles = false;
  }
  if (s.pendingAdd.empty()) return;
  // The batch is swapped out (a Start hook may enable more components) into a list that keeps
  // its room from frame to frame.
  std::vector<Component*>& added = s.merging;
  added.clear();
  added.swap(s.pendingAdd);
  // Lower order runs first, then the earlier enabled. Orders 0, -10 and 0 with sequences 5, 7 and
  // 6 run as sequence 7, 5, 6.
  const auto before = [](const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->enableSequence_ < b->enableSequence_;
  };
  for (Component* c : added) {
    // The whole batch is listed before any start hook runs, so a hook that disables another member
    // finds a slot to null.
    if (!c->noUpdate_) s.updateList.insert(std::upper_bound(s.updateList.begin(), s.updateList.end(), c, before), c);
    if (!c->noLateUpdate_) s.lateList.insert(std::upper_bound(s.lateList.begin(), s.lateList.end(), c, before), c);
  }
  for (Component* c : added) {
    // An earlier start hook may have disabled this one; it then gets its start after it is next
    // enabled. Once started, enabling it again doesn't repeat the hook.
    if (!c->registered_ || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    HookAccess::Start(c);
  }
}

// `idle` is the flag that belongs to this list, so a component may drop out of the updates and
// still get late updates. Hooks that enable components put them in pendingAdd, so the count taken
// at the start holds.
template <class Fn>
static void ForEachUpdating(std::vector<Component*>& list, bool Component::*idle, Fn&& fn) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->started_ || c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
    fn(c);
    // Still listed (so still alive) and its hook was the empty default: it is not walked again.
    if (list[i] == c && c->*idle) {
      list[i] = nullptr;
      S().listHasHoles = true;
    }
  }
}

static void EnsureScene() {
  State& s = S();
  // Code that makes objects before loading a scene still needs a place for its roots; a builder in
  // progress supplies its own.
  if (s.active == nullptr && s.building.empty()) {
    auto scene = std::make_unique<Scene>("Untitled");
    scene->loaded_ = true;
    s.active = scene.get();
    s.scenes.push_back(std::move(scene));
  }
}

// Made on first use and kept outside `scenes`, so a non-additive LoadScene doesn't unload it.
static Scene* Persistent() {
  State& s = S();
  if (!s.persistent) {
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    s.persistent->loaded_ = true;
  }
  return s.persistent.get();
}

static void ActivateConstructed() {
  State& s = S();
  std::vector<GameObject*> made;
  // Swapped out first, since hooks may open a new scope and fill the shared lists again while this
  // call works through its own.
  made.swap(s.constructed);
  std::vector<Component*> components;
  components.swap(s.constructedComponents);
  std::vector<Ref<GameObject>> refs(made.begin(), made.end());
  for (std::size_t i = 0; i < made.size(); ++i) {
    GameObject* o = refs[i].Get();
    if (o == nullptr) continue;
    Transform* parent = o->transform_.parent_;
    // Only the tops of the new hierarchies; Refresh walks their children.
    const bool parentIsNew =
        parent != nullptr && std::find(made.begin(), made.end(), &parent->gameObject()) != made.end();
    if (!parentIsNew) Refresh(o, ParentActive(o));
  }
  // These sit on objects that were active before the scope opened, so Refresh would see no change
  // there and pass them by.
  for (Component* c : components) {
    Ref<Component> ref(c);
    if (!ref || !c->gameObject().activeInHierarchy_) continue;
    if (!c->created_) {
      c->created_ = true;
      HookAccess::Created(c);
    }
    if (c->gameObject().activeInHierarchy_) EnableComponent(c);
  }
}

};

// ---------------------------------------------------------------- objects

void World::OnObjectCreated(GameObject* object, Transform* parent) {
  State& s = S();
  // The world owns the object from here on. storeIndex_ must match its slot, as DeleteObject looks
  // there and does nothing on a mismatch.
  object->storeIndex_ = s.objects.size();
  s.objects.emplace_back(object);
  object->activeInHierarchy_ = false;
  if (parent != nullptr) {
    object->transform_.parent_ = parent;
    parent->children_.push_back(&object->transform_);
  } else {
    Scene* scene = SceneForNewRoots();
    object->scene_ = scene;
    scene->roots_.push_back(object);
  }
  // Inside a scope the object stays inactive and its hooks wait for ActivateConstructed. Outside
  // one it takes its state at once, so components attached later get their hooks straight away.
  if (s.constructionDepth > 0) {
    s.constructed.push_back(object);
  } else {
    object->activeInHierarchy_ = object->activeSelf_ && WorldImpl::ParentActive(object);
  }
}

void World::OnComponentAttached(Component* c) {
  State& s = S();
  GameObject& o = c->gameObject();
  if (s.constructionDepth > 0) {
    // A component on an inactive object needs no record: Refresh finds it when the object becomes
    // active.
    if (o.activeInHierarchy_) s.constructedComponents.push_back(c);
    return;
  }
  if (!o.activeInHierarchy_) return;
  c->created_ = true;
  HookAccess::Created(c);
  if (o.activeInHierarchy_) WorldImpl::EnableComponent(c);
}

void World::OnActiveChanged(GameObject* object) {
  // An object still under construction needs no work, as its activeSelf_ is read when the scope
  // closes.
  if (S().constructionDepth > 0 &&
      std::find(S().constructed.begin(), S().constructed.end(), object) != S().constructed.end()) {
    return;
  }
  WorldImpl::Refresh(object, WorldImpl::ParentActive(object));
}

void World::OnEnabledChanged(Component* c) {
  if (!c->created_ || !c->gameObject().activeInHierarchy_) return;
  if (c->enabled_) {
    WorldImpl::EnableComponent(c);
  } else {
    // Only the hooks and updates stop. The component's routines run on, unlike when its object is
    // switched off.
    WorldImpl::DisableComponent(c);
  }
}

void World::OnRootChanged(GameObject* object, Scene* from, Scene* to) {
  if (object->transform_.parent_ == nullptr || from == to) {
    // It was a root: leave its scene's root list.
  }
  WorldImpl::RemoveRoot(from, object);
  if (to != nullptr) {
    object->scene_ = to;
    if (std::find(to->roots_.begin(), to->roots_.end(), object) == to->roots_.end()) to->roots_.push_back(object);
  } else {
    object->scene_ = nullptr;
  }
}

Scene* World::SceneForNewRoots() {
  State& s = S();
  if (!s.building.empty()) return s.building.back();
  WorldImpl::EnsureScene();
  return s.active;
}

void World::Destroy(Object* object) {
  // A second call returns early on the flag set by the first. Hooks and memory wait for
  // FlushDestroyed, and until then the flag alone makes ForEachUpdating skip a component.
  if (object == nullptr || object->destroyRequested_) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    WorldImpl::MarkDestroyRequested(go);
    S().destroyQueue.push_back(go);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    // A component leaves the update list at once; it goes at the end of the frame.
    c->destroyRequested_ = true;
    S().destroyQueue.push_back(c);
  }
}

// Hooks run and memory goes within this call, so the caller must not use the pointer afterwards.
void World::DestroyImmediate(Object* object) {
  if (object == nullptr) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    WorldImpl::DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    WorldImpl::DestroyComponentNow(c);
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  // Scenes list only roots, so the whole hierarchy around the object moves, not just the object.
  GameObject* root = object;
  while (root->transform_.parent_ != nullptr) root = &root->transform_.parent_->gameObject();
  Scene* target = WorldImpl::Persistent();
  if (root->scene_ == target) return;
  WorldImpl::RemoveRoot(root->scene_, root);
  root->scene_ = target;
  target->roots_.push_back(root);
}

GameObject* World::FindWithTag(const std::string& tag) {
  for (Scene* scene : LoadedScenes()) {
    for (GameObject* root : scene->roots_) {
      std::vector<GameObject*> stack{root};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroyRequested() || !o->activeInHierarchy_) continue;
        if (o->tag() == tag) return o;
        // Pushed last to first, so the first child is popped next and the search runs in hierarchy
        // order. An inactive object hides its whole subtree, as its children are not pushed.
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it) {
          stack.push_back(&(*it)->gameObject());
        }
      }
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) { S().sceneBuilders[name] = std::move(builder); }

bool World::HasScene(const std::string& name) { return S().sceneBuilders.count(name) != 0; }

Scene* World::LoadScene(const std::string& name, bool additive) {
  State& s = S();
  auto it = s.sceneBuilders.find(name);
  if (it == s.sceneBuilders.end()) {
    Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
    return nullptr;
  }
  if (!additive) {
    // Names are copied because UnloadScene erases from `scenes`. It only queues the old objects,
    // so they still exist while the new scene is built.
    std::vector<std::string> names;
    for (auto& scene : s.scenes) names.push_back(scene->name_);
    for (auto& n : names) UnloadScene(n);
    Time::MarkLevelLoad();
  }
  auto owned = std::make_unique<Scene>(name);
  Scene* scene = owned.get();
  s.scenes.push_back(std::move(owned));
  if (s.active == nullptr || !additive) s.active = scene;
  s.building.push_back(scene);
  {
    // Holds hooks back until the builder is done, so a created hook can find objects that were
    // made after its own.
    ConstructionScope scope;
    Guarded("scene builder", [&] { it->second(*scene); });
    // Popped before `scope` ends, so the hooks that run there no longer add their roots to this
    // scene as the one being built.
    s.building.pop_back();
    scene->loaded_ = true;
  }
  return scene;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  // Frame takes one request per frame and loads it additively.
  S().asyncLoads.emplace_back(name, op);
  return op;
}

bool World::UnloadScene(const std::string& name) {
  State& s = S();
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& sc) { return sc->name_ == name; });
  if (it == s.scenes.end()) return false;
  std::unique_ptr<Scene> scene = std::move(*it);
  s.scenes.erase(it);
  scene->loaded_ = false;
  // The earliest loaded scene left takes over; with none, EnsureScene makes one when a new root
  // needs it.
  if (s.active == scene.get()) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
  const auto roots = scene->roots_;
  for (GameObject* root : roots) Destroy(root);
  if (!scene->roots_.empty()) s.unloading.push_back(std::move(scene));
  return true;
}

Scene* World::GetScene(const std::string& name) {
  for (auto& scene : S().scenes) {
    if (scene->name_ == name) return scene.get();
  }
  if (name == "DontDestroyOnLoad") return WorldImpl::Persistent();
  return nullptr;
}

Scene* World::ActiveScene() { return S().active; }
void World::SetActiveScene(Scene* scene) { S().active = scene; }

std::vector<Scene*> World::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& scene : S().scenes) out.push_back(scene.get());
  // Coming last, it makes FindWithTag prefer a match in an ordinary scene.
  if (S().persistent) out.push_back(S().persistent.get());
  return out;
}

World::ConstructionScope::ConstructionScope() { ++S().constructionDepth; }

World::ConstructionScope::~ConstructionScope() {
  // Scopes may nest; only the outermost one activates, so hooks see what all of them built.
  if (--S().constructionDepth == 0) WorldImpl::ActivateConstructed();
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (owner == nullptr || !owner->isActiveAndEnabled()) {
    Log::Error("Routine couldn't be started because the object '{}' is inactive",
               owner != nullptr ? owner->gameObject().name() : std::string("?"));
    return {};
  }
  std::unique_ptr<RoutineEntry> entry = WorldImpl::NewEntry();
  // Ids are not reused when entries are, so an old handle can't stop a newer routine in the same
  // entry.
  entry->id = S().nextRoutineId++;
  entry->owner = owner;
  entry->ownerRef = Ref<Component>(owner);
  entry->root = routine.Release();
  RoutineEntry& e = *entry;
  S().routines.push_back(std::move(entry));
  const RoutineHandle handle{e.id};
  // Runs the routine up to its first wait before returning. It is listed already, so it can be
  // stopped from inside this step; if it ends here, its entry stays until the next RunRoutines.
  WorldImpl::Step(e);
  return handle;
}

void World::StopRoutine(Component* owner, RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : S().routines) {
    if (e->id == handle.id && e->owner == owner && !e->stopped) WorldImpl::StopEntry(*e);
  }
}

void World::StopAllRoutines(Component* owner) { WorldImpl::StopRoutinesOf(owner); }

int World::RoutineCount() {
  int n = 0;
  // Ended entries stay listed until the next pass, so the size of the list would count too many.
  for (auto& e : S().routines) n += (!e->stopped && e->root) ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------- frame

void World::Frame(const std::function<void()>& render) {
  Time::BeginFrame();
  MainThread::Drain();
  Tasks::Tick();
  // Comes before the updates, so a newly enabled component gets its start hook before its first
  // update.
  WorldImpl::MergePending();
  WorldImpl::ForEachUpdating(S().updateList, &Component::noUpdate_, [](Component* c) { HookAccess::Update(c); });
  Tweens::Update();
  WorldImpl::RunRoutines(false);
  WorldImpl::ForEachUpdating(S().lateList, &Component::noLateUpdate_,
                             [](Component* c) { HookAccess::LateUpdate(c); });
  if (render) Guarded("render", render);
  WorldImpl::RunRoutines(true);
  State& s = S();
  if (!s.asyncLoads.empty()) {
    auto [name, op] = s.asyncLoads.front();
    // Popped before loading, as a builder may queue more loads; `name` and `op` are copies and
    // outlive the entry.
    s.asyncLoads.pop_front();
    LoadScene(name, true);
    op->progress = 1.0f;
    // Set even if LoadScene found no such scene, so it means the request was handled, not that the
    // scene exists.
    op->isDone = true;
  }
  WorldImpl::FlushDestroyed();
}

namespace {
template <class Fn>
void ForEachLiveComponent(Fn&& fn) {
  std::vector<Component*> all;
  World::FindObjectsOfType<Component>(all);
  // Handles are taken before the first call, as one hook may destroy components whose turn is
  // still to come.
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (c != nullptr && c->isActiveAndEnabled()) fn(c);
  }
}
}  // namespace

void World::SendFocus(bool hasFocus) { ForEachLiveComponent([&](Component* c) { HookAccess::Focus(c, hasFocus); }); }
void World::SendPause(bool paused) { ForEachLiveComponent([&](Component* c) { HookAccess::Pause(c, paused); }); }
void World::SendQuit() { ForEachLiveComponent([](Component* c) { HookAccess::Quit(c); }); }

void World::Shutdown() {
  State& s = S();
  WorldImpl::FlushDestroyed();
  // Every root of the loaded and the still unloading scenes: all destroyed hooks first, so no
  // hook meets an object that another root's teardown has already freed.
  std::vector<Ref<GameObject>> roots;
  for (Scene* scene : LoadedScenes()) {
    for (GameObject* root : scene->roots_) roots.emplace_back(root);
  }
  for (auto& scene : s.unloading) {
    for (GameObject* root : scene->roots_) roots.emplace_back(root);
  }
  for (auto& root : roots) {
    if (root) WorldImpl::RunDestroyHooks(root.Get());
  }
  for (auto& root : roots) {
    if (root) WorldImpl::FreeTree(root.Get());
  }
  for (auto& e : s.routines) {
    // Routines left over here are dropped without Finish, so no error is logged for them.
    if (e->root) e->root.destroy();
    e->root = {};
    WorldImpl::RecycleEntry(std::move(e));
  }
  // The entries have moved to the spares, leaving only null pointers that other loops would
  // follow.
  s.routines.clear();
  s.objects.clear();
  s.scenes.clear();
  s.unloading.clear();
  s.persistent.reset();
  s.active = nullptr;
  s.updateList.clear();
  s.lateList.clear();
  s.pendingAdd.clear();
  s.merging.clear();
  // Scene builders, reset hooks and the id counters are kept, so scenes can be loaded again
  // without registering them anew.
  s.destroyQueue.clear();
  s.asyncLoads.clear();
  s.constructed.clear();
  s.constructedComponents.clear();
}

void World::Reset() {
  Shutdown();
  // Hooks run with the world already empty but time not yet reset, and stay registered for the
  // next Reset.
  for (auto& hook : S().resetHooks) hook();
  MainThread::Clear();
  Tasks::Clear();
  Time::Reset();
  Time::SetTimeScale(1.0f);
}

void World::AddResetHook(std::function<void()> hook) { S().resetHooks.push_back(std::move(hook)); }

}  // namespace platform
