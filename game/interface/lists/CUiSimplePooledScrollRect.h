#pragma once
// A recycling list for a scroll view: only the records whose place lies inside the visible part
// of the scroll view have an item; an item that scrolls out goes back to the pool and serves the
// next record that scrolls in. A screen with a long list derives its item type (a component
// implementing IUiSimplePoolObject) and its record type (from CUiSimplePooledScrollRectData,
// which places its record) and gives the records to Init.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/interface/lists/CUiSimplePool.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Cobaltfern {

class CUiSimplePooledScrollRectData {
 public:
  virtual ~CUiSimplePooledScrollRectData() = default;

  // The item showing this record, or null.
  IUiSimplePoolObject* ActualObject = nullptr;
  // The record's place in the content's local space.
  glm::vec3 Position{0.0f};

  // The item for this record (null: none); an item is moved to the record's place.
  virtual void Set(IUiSimplePoolObject* item) {
    ActualObject = item;
    if (item != nullptr) item->SetLocalPosition(Position);
  }
  // Inside the bounds, strictly on all four sides (z is not looked at).
  virtual bool ShouldBeVisible(const glm::vec3& min, const glm::vec3& max) const {
    return min.x < Position.x && Position.x < max.x && min.y < Position.y && Position.y < max.y;
  }

  void SetAsUsed(IUiSimplePoolObject* item, std::function<void(IUiSimplePoolObject*)> onReturn) {
    returnAction = std::move(onReturn);
    Set(item);
  }
  const std::function<void(IUiSimplePoolObject*)>& ReturnAction() const { return returnAction; }

 private:
  std::function<void(IUiSimplePoolObject*)> returnAction;
};

template <class TObject, class TData>
class CUiSimplePooledScrollRect : public platform::Component {
 public:
  // Set by the template builder: the item's object template.
  std::string template_;
  const std::string& Template() const { return template_; }
  platform::ui::ScrollRect* ScrollRect = nullptr;

  // Takes the records; makes the pool under the scroll view's content with `preload` items.
  // Without a scroll view set, the one on this object is taken and its scrolling repaints.
  void Init(std::vector<TData> records, int preload) {
    if (ScrollRect == nullptr) {
      ScrollRect = gameObject().template GetComponent<platform::ui::ScrollRect>();
      if (ScrollRect != nullptr) {
        listenerId = ScrollRect->onValueChanged.AddListener([this](glm::vec2 position) { Repaint(position); });
        listenedTo = ScrollRect;
      }
    }
    data = std::make_unique<std::vector<TData>>(std::move(records));
    platform::Transform* parent = ScrollRect != nullptr && ScrollRect->content() != nullptr
                                      ? &ScrollRect->content()->transform()
                                      : &transform();
    pool = std::make_unique<CUiSimplePool<TObject>>(template_, parent, preload);
  }

  void SetActive(bool state) {
    active = state;
    if (ScrollRect != nullptr && ScrollRect->enabled() != state) ScrollRect->SetEnabled(state);
    Repaint(glm::vec2(0.0f));
  }
  bool IsActive() const { return active; }

  void Repaint() { Repaint(glm::vec2(0.0f)); }
  // The scroll position is not used: the bounds come from where the content now stands.
  void Repaint(glm::vec2 /*scrollPosition*/) {
    if (!data || !pool) return;
    if (!active) {
      for (TData& record : *data) Clear(record);
      return;
    }
    glm::vec3 min(0.0f);
    glm::vec3 max(0.0f);
    if (!VisibleBounds(min, max)) return;
    // The records that left the view give their items back before those that came in take
    // theirs, so a scroll in either direction reuses the items and the list never holds more
    // than one view's worth (plus the preload).
    for (TData& record : *data) {
      if (!record.ShouldBeVisible(min, max)) Clear(record);
    }
    for (TData& record : *data) {
      if (record.ActualObject != nullptr || !record.ShouldBeVisible(min, max)) continue;
      TObject* item = pool->Get();
      if (item == nullptr) return;  // logged by the pool
      record.SetAsUsed(item, [this](IUiSimplePoolObject* given) { pool->Return(dynamic_cast<TObject*>(given)); });
    }
  }

  TObject* GetFirstActive() const {
    if (!data) return nullptr;
    for (const TData& record : *data) {
      if (record.ActualObject != nullptr) return dynamic_cast<TObject*>(record.ActualObject);
    }
    return nullptr;
  }
  std::vector<TObject*> GetAllActive() const {
    std::vector<TObject*> all;
    if (!data) return all;
    for (const TData& record : *data) {
      if (record.ActualObject != nullptr) all.push_back(dynamic_cast<TObject*>(record.ActualObject));
    }
    return all;
  }

  std::vector<TData>* Data() const { return data.get(); }
  CUiSimplePool<TObject>* Pool() const { return pool.get(); }

  // Stops listening to the scroll view.
  virtual void Dispose() {
    if (platform::ui::ScrollRect* scroll = listenedTo.Get()) scroll->onValueChanged.RemoveListener(listenerId);
    listenedTo.Reset();
    listenerId = 0;
  }

 protected:
  void OnDestroyed() override { Dispose(); }

 private:
  void Clear(TData& record) {
    if (record.ActualObject != nullptr) pool->Return(dynamic_cast<TObject*>(record.ActualObject));
    record.SetAsUsed(nullptr, {});
  }

  // The scroll view's own rectangle, through its world position and scale, in the content's
  // local space.
  bool VisibleBounds(glm::vec3& min, glm::vec3& max) const {
    if (ScrollRect == nullptr) return false;
    auto* view = ScrollRect->gameObject().template GetComponent<platform::ui::RectTransform>();
    platform::ui::RectTransform* content = ScrollRect->content();
    if (view == nullptr || content == nullptr) return false;
    const platform::Rect r = view->rect();
    const glm::vec3 p = view->position();
    const float s = view->transform().lossyScale().x;
    content->UpdatePlacementUpwards();
    min = content->transform().InverseTransformPoint(glm::vec3(p.x + s * r.x, p.y + s * r.y, p.z));
    max = content->transform().InverseTransformPoint(glm::vec3(p.x + s * r.XMax(), p.y + s * r.YMax(), p.z));
    return true;
  }

  std::unique_ptr<std::vector<TData>> data;
  std::unique_ptr<CUiSimplePool<TObject>> pool;
  bool active = false;
  platform::Ref<platform::ui::ScrollRect> listenedTo;
  platform::ui::ListenerId listenerId = 0;
};

}  // namespace Cobaltfern
