#pragma once
// Colour grading, by a lookup texture ("_LUT") or by a colour matrix built from brightness,
// contrast, saturation and per-channel offsets ("_ColorMatrix"). Both draw the input into a new
// temporary texture, which becomes the stack's next input and is released after the render; the
// matrix may instead go to the compose pass, which grades the picture as it reads it.

#include <memory>

#include <glm/mat4x4.hpp>

#include "engine/presentation/postprocess/CPostProcessBase.h"
#include "platform/render/Material.h"

namespace ZuvoEngine {

class CPostProcessColorGradeBase : public CPostProcessBase {
 public:
  ~CPostProcessColorGradeBase() override;
  void OnAfterRenderCompleted() override;
  void DoCleanup() override;
  void DoDestroy() override;
  platform::TextureId TempRenderTexture() const { return tempRenderTexture; }

 protected:
  // The grading pass: a texture like the input, drawn with pass 0.
  platform::TextureId Grade(platform::TextureId input);
  void EnsureMaterial(const char* shader);
  std::unique_ptr<platform::Material> material;
  platform::TextureId tempRenderTexture = 0;
};

class CPostProcessColorGradeLUT : public CPostProcessColorGradeBase {
 public:
  static constexpr const char* ShaderName = "Hidden/ZuvoEngine/LUTColorGrading";
  void Init(CPostProcessStack& stack) override;
  // Without a lookup texture the picture is left as it is (logged once).
  platform::TextureId Apply(platform::TextureId input) override;

  // Editor data.
  platform::TextureId lutTexture = 0;
};

class CPostProcessColorGradeSimple : public CPostProcessColorGradeBase {
 public:
  static constexpr const char* ShaderName = "Hidden/ZuvoGames/ColorCorrectionSimple";
  static constexpr const char* Keyword = "_SIMPLE_COLOR_GRADE";

  struct SSettings {
    float brightness = 1.0f;
    float saturation = 1.0f;
    float contrast = 1.0f;
    float ROffset = 0.0f;
    float GOffset = 0.0f;
    float BOffset = 0.0f;
  };

  CPostProcessColorGradeSimple();
  void Init(CPostProcessStack& stack) override;
  platform::TextureId Apply(platform::TextureId input) override;

  // M = B x C x S x O (the shader gets its transpose).
  static glm::mat4 ColorMatrix(const SSettings& settings);

  // Editor data.
  SSettings settings;
  // The matrix is handed to the compose pass (its "_SIMPLE_COLOR_GRADE" branch) instead of
  // grading into a texture of its own: one full-size pass less, for a stack where nothing after
  // the grade reads the graded picture but the composer.
  bool gradeInCompose = false;
};

}  // namespace ZuvoEngine
