#pragma once
// The tween asset kinds: colour of a UI image, colour of a mesh's material, local move, rotation,
// endless one-axis spin and local scale. Each keeps the value its object had at the start in its
// last field and writes it back on Reset.

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/presentation/tween/CTween.h"
#include "platform/core/Object.h"
#include "platform/render/RenderTypes.h"

namespace platform {
class Material;
namespace ui {
class Image;
}
}  // namespace platform

namespace ZuvoEngine {

// The fields every looping kind shares: loops = repeatCount, twice that back and forth with
// pingPong; a negative count loops for ever.
class CLoopingTween : public SimpleTween {
 public:
  bool ResetOnEnd() const override { return resetOnEnd; }

  int repeatCount = -1;
  bool pingPong = false;
  bool resetOnEnd = true;

 protected:
  CLoopingTween() = default;
  CLoopingTween(const CLoopingTween&) = default;
  CLoopingTween& operator=(const CLoopingTween&) = default;
  int Loops() const override;
  platform::LoopType LoopKind() const override;
  void ReadLoopFields(const nlohmann::json& json, const std::string& origin);
};

class CColorTween final : public CLoopingTween {
 public:
  std::unique_ptr<CTween> Clone() const override;
  const char* ClassName() const override { return "CColorTween"; }
  void Init(CTweener* pTweener) override;
  void Reset() override;
  static std::unique_ptr<CTween> FromJson(const nlohmann::json& json, const std::string& origin);

  platform::Color startColor{1.0f};
  platform::Color endColor{1.0f};
  platform::Ease ease = platform::Ease::Linear;
  platform::Ref<platform::ui::Image> tweenerImage;
  platform::Color originalColor{1.0f};

 protected:
  void CaptureOriginal() override;
  void SetStartValue() override;
  platform::TweenHandle StartTween() override;
  platform::Ease TweenEase() const override { return ease; }
};

class CMaterialColorTween final : public CLoopingTween {
 public:
  std::unique_ptr<CTween> Clone() const override;
  const char* ClassName() const override { return "CMaterialColorTween"; }
  void Init(CTweener* pTweener) override;
  void Reset() override;
  static std::unique_ptr<CTween> FromJson(const nlohmann::json& json, const std::string& origin);
  // The shader property id of "_TintColor".
  static int TintColor();

  platform::Color startColor{1.0f};
  platform::Color endColor{1.0f};
  platform::Ease ease = platform::Ease::Linear;
  // The renderer's own material (made its own at Init, as the engine's per-renderer material is).
  std::shared_ptr<platform::Material> material;
  platform::Color originalColor{1.0f};

 protected:
  void CaptureOriginal() override;
  void SetStartValue() override;
  platform::TweenHandle StartTween() override;
  platform::Ease TweenEase() const override { return ease; }
};

class CMoveTween final : public CLoopingTween {
 public:
  std::unique_ptr<CTween> Clone() const override;
  const char* ClassName() const override { return "CMoveTween"; }
  void Reset() override;
  static std::unique_ptr<CTween> FromJson(const nlohmann::json& json, const std::string& origin);

  glm::vec3 startPositionOffset{0.0f};
  glm::vec3 endPositionOffset{0.0f};
  platform::Ease ease = platform::Ease::Linear;
  glm::vec3 originalLocalPosition{0.0f};

 protected:
  void CaptureOriginal() override;
  void SetStartValue() override;
  platform::TweenHandle StartTween() override;
  platform::Ease TweenEase() const override { return ease; }
};

class CRotateTween final : public CLoopingTween {
 public:
  std::unique_ptr<CTween> Clone() const override;
  const char* ClassName() const override { return "CRotateTween"; }
  void Reset() override;
  static std::unique_ptr<CTween> FromJson(const nlohmann::json& json, const std::string& origin);

  glm::vec3 startRotation{0.0f};  // Euler degrees
  glm::vec3 endRotation{0.0f};
  glm::quat originalLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};

 protected:
  void CaptureOriginal() override;
  void SetStartValue() override;
  platform::TweenHandle StartTween() override;
  bool HasEase() const override { return false; }
};

// An endless spin by `rotationSpeed` degrees every loop, in scaled time, never reset.
class CRotateTweenOneDimensional final : public SimpleTween {
 public:
  std::unique_ptr<CTween> Clone() const override;
  const char* ClassName() const override { return "CRotateTweenOneDimensional"; }
  bool ResetOnEnd() const override { return false; }
  bool IgnoreTimescale() const override { return false; }
  void Reset() override;
  static std::unique_ptr<CTween> FromJson(const nlohmann::json& json, const std::string& origin);

  glm::vec3 startRotation{0.0f};
  glm::vec3 rotationSpeed{0.0f};
  int repeatCount = -1;
  glm::quat originalLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};

 protected:
  void CaptureOriginal() override;
  void SetStartValue() override;
  platform::TweenHandle StartTween() override;
  int Loops() const override { return repeatCount; }
  platform::LoopType LoopKind() const override { return platform::LoopType::Restart; }
  platform::Ease TweenEase() const override { return platform::Ease::Linear; }
};

class CScaleTween final : public CLoopingTween {
 public:
  std::unique_ptr<CTween> Clone() const override;
  const char* ClassName() const override { return "CScaleTween"; }
  void Reset() override;
  static std::unique_ptr<CTween> FromJson(const nlohmann::json& json, const std::string& origin);

  glm::vec3 startScale{1.0f};
  glm::vec3 endScale{1.0f};
  platform::Ease ease = platform::Ease::Linear;
  glm::vec3 originalLocalScale{1.0f};

 protected:
  void CaptureOriginal() override;
  void SetStartValue() override;
  platform::TweenHandle StartTween() override;
  platform::Ease TweenEase() const override { return ease; }
};

}  // namespace ZuvoEngine
