/*
 * Keeps the owners' spheres packed at the front of a fixed array and passes the culling group's
 * visibility events on to them. `db` leads from owner to slot and `dbByIndexes` back again, so
 * both have to change together with `spheres`. Registration takes the next slot, removal fills the
 * gap from the end, and the late update refreshes positions before evaluating.
 */
#include "engine/presentation/render/CCullingGroupApi.h"

#include "platform/core/Log.h"

namespace ZuvoEngine {

// Has to run before registration: it fills the free-slot stack, and it forgets owners registered
// earlier.
void CCullingGroupApi::Init(platform::Camera* camera) {
  cullingGroup = std::make_unique<platform::CullingGroup>();
  cullingGroup->SetBoundingSpheres(spheres);
  cullingGroup->SetBoundingSphereCount(0);
  cullingGroup->SetTargetCamera(camera);
  cullingGroup->onStateChanged = [this](const platform::CullingGroupEvent& e) { OnVisibilityChanged(e); };
  db.clear();
  dbByIndexes.clear();
  freeIndexes.clear();
  freeIndexes.reserve(MAX_SPHERES_COUNT);
  // The top of the stack is the back: slot 0 comes out first.
  for (int i = MAX_SPHERES_COUNT - 1; i >= 0; --i) freeIndexes.push_back(i);
}

void CCullingGroupApi::RegisterCullingGroup(IIHaveCullingGroup* owner) {
  // A null owner or a second registration is ignored, so an owner never holds two slots.
  if (owner == nullptr || db.contains(owner)) return;
  if (freeIndexes.empty()) {
    platform::Log::Error("No free culling groups indexes left");
    return;
  }
  const int slot = freeIndexes.back();
  freeIndexes.pop_back();
  CCullingGroup entry{{owner->Position(), owner->Radius()}, slot, owner};
  db[owner] = entry;
  dbByIndexes[slot] = owner;
  spheres[static_cast<std::size_t>(slot)] = entry.boundingSphere;
  if (cullingGroup) cullingGroup->SetBoundingSphereCount(static_cast<int>(db.size()));
}

void CCullingGroupApi::UnregisterCullingGroup(IIHaveCullingGroup* owner) {
  const auto it = db.find(owner);
  if (it == db.end()) return;
  // Also at full capacity: the slot bookkeeping below frees a slot whatever the count.
  const int freed = it->second.index;
  db.erase(it);
  dbByIndexes.erase(freed);
  const int count = static_cast<int>(db.size());
  const int last = count;  // the last live slot before the removal
  // Closes the gap with the last sphere. With five owners in slots 0 to 4, removing slot 1 leaves
  // a count of 4, so slot 4's sphere, group state and owner move to slot 1.
  if (freed != last) {
    spheres[static_cast<std::size_t>(freed)] = spheres[static_cast<std::size_t>(last)];
    if (cullingGroup) cullingGroup->MoveState(last, freed);
    const auto moved = dbByIndexes.find(last);
    if (moved != dbByIndexes.end()) {
      // The owner is copied out first because erasing the entry invalidates `moved`.
      IIHaveCullingGroup* mover = moved->second;
      dbByIndexes.erase(moved);
      dbByIndexes[freed] = mover;
      db[mover].index = freed;
    }
  }
  // The freed end slot goes back, not `freed`, which may now belong to the moved owner.
  freeIndexes.push_back(last);
  if (cullingGroup) cullingGroup->SetBoundingSphereCount(count);
}

bool CCullingGroupApi::IsVisible(IIHaveCullingGroup* owner) const {
  const auto it = db.find(owner);
  if (it == db.end() || !cullingGroup) return false;
  return cullingGroup->IsVisible(it->second.index);
}

int CCullingGroupApi::SlotOf(IIHaveCullingGroup* owner) const {
  const auto it = db.find(owner);
  return it == db.end() ? -1 : it->second.index;
}

void CCullingGroupApi::OnLateUpdate() {
  for (auto& [owner, entry] : db) {
    // Only the position follows the owner; the radius stays as it was at registration.
    if (owner->UpdatePosition()) spheres[static_cast<std::size_t>(entry.index)].position = owner->Position();
  }
  if (cullingGroup) cullingGroup->Evaluate();
}

void CCullingGroupApi::OnVisibilityChanged(const platform::CullingGroupEvent& event) {
  const auto it = dbByIndexes.find(event.index);
  if (it == dbByIndexes.end()) return;
  it->second->OnStateChange(event.isVisible);
}

void CCullingGroupApi::OnDestroyed() { cullingGroup.reset(); }

}  // namespace ZuvoEngine
