#pragma once
// Materials: a shader by name, its keywords, and values for its properties. A property block
// holds per-renderer overrides on top of a shared material (the hit flash, the dissolve).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace platform {

// Property names map to small integer ids, the same for the whole run.
namespace ShaderProperty {
int ToId(std::string_view name);
// The name of an id, empty when unknown.
const std::string& Name(int id);
}  // namespace ShaderProperty

// Keyword names map to bit indices; at most 64 different keywords exist in a run.
namespace ShaderKeyword {
// The bit of `name`, -1 (logged once) when all 64 are taken.
int ToIndex(std::string_view name);
const std::string& Name(int index);
// Global keywords, on for every material ("_QUALITY_MEDIUM", "_QUALITY_HIGH").
void EnableGlobal(std::string_view name);
void DisableGlobal(std::string_view name);
bool IsGlobalEnabled(std::string_view name);
std::uint64_t GlobalMask();
}  // namespace ShaderKeyword

enum class PropertyType : std::uint8_t { Float, Vector, Color, Matrix, Texture };

struct PropertyValue {
  int id = -1;
  PropertyType type = PropertyType::Float;
  glm::vec4 value{0.0f};  // floats in x
  TextureId texture = 0;
};

// Values shared by name: a material's own and a block's overrides use the same store.
class PropertySet {
 public:
  void SetFloat(int id, float v);
  void SetVector(int id, glm::vec4 v);
  void SetColor(int id, Color c);
  void SetTexture(int id, TextureId texture);
  void SetMatrix(int id, const glm::mat4& m);
  // Reads; `fallback` when the property was never set.
  float GetFloat(int id, float fallback = 0.0f) const;
  glm::vec4 GetVector(int id, glm::vec4 fallback = glm::vec4(0.0f)) const;
  TextureId GetTexture(int id) const;
  const glm::mat4* GetMatrix(int id) const;
  const PropertyValue* Find(int id) const;
  bool Empty() const { return values_.empty() && matrices_.empty(); }
  void Clear();
  // Changes on every write, so a renderer can tell the values changed.
  std::uint32_t Version() const { return version_; }
  const std::vector<PropertyValue>& Values() const { return values_; }

 private:
  PropertyValue& Slot(int id);
  std::vector<PropertyValue> values_;
  std::vector<std::pair<int, glm::mat4>> matrices_;
  std::uint32_t version_ = 0;
};

// Standard render queues; lower draws first. From Transparent on, draws sort back to front.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
 public:
  // A material of the shader `shaderName` ("Standard", "Unlit", "Particle", ...). An unknown
  // shader draws with the error shader, logged once by the renderer.
  explicit Material(std::string shaderName, std::string name = {});

  const std::string& ShaderName() const { return shader_; }
  const std::string& Name() const { return name_; }
  // The shader's queue unless set.
  int RenderQueueValue() const { return queue_; }
  void SetRenderQueue(int queue) { queue_ = queue; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  void SetKeyword(std::string_view keyword, bool on);
  bool IsKeywordEnabled(std::string_view keyword) const;
  std::uint64_t KeywordMask() const { return keywords_; }
  std::vector<std::string> Keywords() const;

  void SetFloat(std::string_view name, float v) { properties_.SetFloat(ShaderProperty::ToId(name), v); }
  void SetColor(std::string_view name, Color c) { properties_.SetColor(ShaderProperty::ToId(name), c); }
  void SetVector(std::string_view name, glm::vec4 v) { properties_.SetVector(ShaderProperty::ToId(name), v); }
  void SetTexture(std::string_view name, TextureId t) { properties_.SetTexture(ShaderProperty::ToId(name), t); }
  void SetFloat(int id, float v) { properties_.SetFloat(id, v); }
  void SetColor(int id, Color c) { properties_.SetColor(id, c); }
  void SetVector(int id, glm::vec4 v) { properties_.SetVector(id, v); }
  void SetTexture(int id, TextureId t) { properties_.SetTexture(id, t); }
  void SetMatrix(int id, const glm::mat4& m) { properties_.SetMatrix(id, m); }
  float GetFloat(int id) const { return properties_.GetFloat(id); }
  Color GetColor(int id) const { return properties_.GetVector(id, Colors::White); }
  TextureId GetTexture(int id) const { return properties_.GetTexture(id); }

  const PropertySet& Properties() const { return properties_; }
  PropertySet& Properties() { return properties_; }

 private:
  std::string shader_;
  std::string name_;
  int queue_;
  std::uint64_t keywords_ = 0;
  PropertySet properties_;
};

// Per-renderer overrides drawn on top of a shared material.
class MaterialPropertyBlock : public PropertySet {};

}  // namespace platform
