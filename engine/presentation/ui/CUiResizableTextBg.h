#pragma once
// A menu part that sizes its background to the preferred size of a label plus padding, within
// optional limits. The resize runs one frame after it is asked for, once per change: the
// component is enabled only while a resize is pending, so at rest it costs nothing a frame.

#include <functional>

#include <glm/vec2.hpp>

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {

class CUiResizableTextBg : public platform::Component,
                           public IMenuPartInit,
                           public IMenuPartOpenStart,
                           public IMenuPartCloseEnd {
 public:
  // Set in the editor.
  platform::Ref<platform::ui::Text> targetText;
  glm::vec2 padding{0.0f};
  bool useMinSize = false;
  glm::vec2 minSize{0.0f};
  bool useMaxSize = false;
  glm::vec2 maxSize{0.0f};

  // Once: takes its rectangle and asks for a resize.
  void Init();
  // Asks for a resize in the next frame.
  void Resize();
  // Listens to the labels' text-changed event (only when the state changes).
  void RegisterTextChangedEvent(bool state);

  void InitMenuPart() override { Init(); }
  void OnMenuOpenStart() override;
  void OnMenuCloseEnd() override { RegisterTextChangedEvent(false); }

  bool IsResizePending() const { return static_cast<bool>(mainThreadAction); }

 protected:
  void OnCreated() override { isAwaked = true; }
  void OnEnabled() override { Resize(); }
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void ResizeNow();

  platform::Ref<platform::ui::RectTransform> rectTrans;
  std::function<void()> mainThreadAction;
  platform::ui::ListenerId textChangedListener = 0;
  bool isInited = false;
  bool isAwaked = false;
  bool textChangeEventRegistered = false;
};

}  // namespace ZuvoEngine
