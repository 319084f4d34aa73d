/*
 * Grades the picture with a shader pass whose result lives in one temporary texture held by the
 * base class. Each variant's Apply prepares the material first and then calls Grade, which relies
 * on it; a return of 0 leaves the stack's picture as it was. The matrix variant can skip the pass
 * and publish its matrix as compose data instead.
 */
#include "engine/presentation/postprocess/CPostProcessColorGrade.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/presentation/postprocess/CGraphics.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "platform/core/Log.h"

namespace ZuvoEngine {
namespace {

glm::mat4 Translation(float r, float g, float b) { return glm::translate(glm::mat4(1.0f), glm::vec3(r, g, b)); }
glm::mat4 Diagonal(float r, float g, float b) { return glm::scale(glm::mat4(1.0f), glm::vec3(r, g, b)); }

}  // namespace

CPostProcessColorGradeBase::~CPostProcessColorGradeBase() { CRenderTexture::ReleaseTemporary(tempRenderTexture); }

void CPostProcessColorGradeBase::EnsureMaterial(const char* shader) {
  // The shader name counts only on the first call; until DoDestroy, later calls keep the existing
  // material.
  if (!material) material = std::make_unique<platform::Material>(shader, "ColorGrade");
}

platform::TextureId CPostProcessColorGradeBase::Grade(platform::TextureId input) {
  const platform::TextureInfo* info = platform::Textures::Info(input);
  if (info == nullptr) return 0;
  // The texture of an earlier run goes back before the handle is overwritten, otherwise it would
  // be lost.
  CRenderTexture::ReleaseTemporary(tempRenderTexture);
  tempRenderTexture = CRenderTexture::GetTemporary(info->width, info->height, info->target.depthBits,
                                                   info->target.antiAliasing);
  CGraphics::Blit(input, tempRenderTexture, *material, 0, true);
  return tempRenderTexture;
}

void CPostProcessColorGradeBase::OnAfterRenderCompleted() { CRenderTexture::ReleaseTemporary(tempRenderTexture); }
void CPostProcessColorGradeBase::DoCleanup() { CRenderTexture::ReleaseTemporary(tempRenderTexture); }

void CPostProcessColorGradeBase::DoDestroy() {
  CRenderTexture::ReleaseTemporary(tempRenderTexture);
  material.reset();
}

void CPostProcessColorGradeLUT::Init(CPostProcessStack& stack) {
  CPostProcessBase::Init(stack);
  EnsureMaterial(ShaderName);
}

platform::TextureId CPostProcessColorGradeLUT::Apply(platform::TextureId input) {
  // The second test catches a handle whose texture no longer exists. The warning flag is shared by
  // all instances, so a missing table does not fill the log every frame.
  if (lutTexture == 0 || platform::Textures::Info(lutTexture) == nullptr) {
    static bool warned = false;
    if (!warned) platform::Log::Warning("LUT colour grading has no lookup texture; the picture is left as it is");
    warned = true;
    return 0;
  }
  EnsureMaterial(ShaderName);
  material->SetTexture("_LUT", lutTexture);
  return Grade(input);
}

CPostProcessColorGradeSimple::CPostProcessColorGradeSimple() {
  composeKeyword = Keyword;
  composeData.reserve(1);
}

void CPostProcessColorGradeSimple::Init(CPostProcessStack& stack) {
  CPostProcessBase::Init(stack);
  EnsureMaterial(ShaderName);
}

glm::mat4 CPostProcessColorGradeSimple::ColorMatrix(const SSettings& s) {
  const float b = s.brightness;
  // Brightness is a shift, not a factor: 1.2 adds 0.2 to each channel and 1 changes nothing.
  const glm::mat4 B = Translation(b - 1.0f, b - 1.0f, b - 1.0f);
  const float c = s.contrast;
  // Contrast scales around mid-grey: with c = 2, 0.75 becomes 1.0 while 0.5 stays put.
  const glm::mat4 C = Translation(0.5f, 0.5f, 0.5f) * Diagonal(c, c, c) * Translation(-0.5f, -0.5f, -0.5f);
  const float sat = s.saturation;
  glm::mat4 S(1.0f);
  const float weights[3] = {0.3086f, 0.6094f, 0.082f};
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      // Each output channel is sat of itself plus (1 - sat) of the weighted grey. The weights add
      // up to 1, so greys keep their level; sat = 0 gives a grey picture and sat = 1 the identity.
      S[column][row] = (1.0f - sat) * weights[column] + (row == column ? sat : 0.0f);
    }
  }
  const glm::mat4 O = Translation(s.ROffset, s.GOffset, s.BOffset);
  // Applied to a colour from right to left: offsets, saturation, contrast, brightness. The default
  // settings yield the identity.
  return B * C * S * O;
}

platform::TextureId CPostProcessColorGradeSimple::Apply(platform::TextureId input) {
  EnsureMaterial(ShaderName);
  static const int matrixId = platform::ShaderProperty::ToId("_ColorMatrix");
  const glm::mat4 matrix = glm::transpose(ColorMatrix(settings));
  // Emptied in both modes, so entries never pile up from one run to the next.
  composeData.clear();
  if (gradeInCompose) {
    composeData.push_back(SComposeData::Matrix(matrixId, matrix));
    return 0;
  }
  material->SetMatrix(matrixId, matrix);
  return Grade(input);
}

}  // namespace ZuvoEngine
