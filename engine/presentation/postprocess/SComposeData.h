#pragma once
// One input a module hands to the compose pass: a render texture, a 2D texture, a float or a
// matrix for a shader property; the other members stay empty.

#include <optional>

#include <glm/mat4x4.hpp>

#include "platform/render/RenderTypes.h"

namespace ZuvoEngine {

struct SComposeData {
  int propertyHash = -1;
  platform::TextureId renderTexture = 0;
  platform::TextureId texture2D = 0;
  std::optional<float> floatVal;
  std::optional<glm::mat4> matrixVal;

  static SComposeData Float(int property, float value) {
    SComposeData d;
    d.propertyHash = property;
    d.floatVal = value;
    return d;
  }
  static SComposeData RenderTexture(int property, platform::TextureId texture) {
    SComposeData d;
    d.propertyHash = property;
    d.renderTexture = texture;
    return d;
  }
  static SComposeData Texture2D(int property, platform::TextureId texture) {
    SComposeData d;
    d.propertyHash = property;
    d.texture2D = texture;
    return d;
  }
  static SComposeData Matrix(int property, const glm::mat4& value) {
    SComposeData d;
    d.propertyHash = property;
    d.matrixVal = value;
    return d;
  }
};

}  // namespace ZuvoEngine
