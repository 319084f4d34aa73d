/*
 * Turns property and keyword names into small integers and stores material state under them. Two
 * process-wide tables hand out numbers in order of first use: property ids key the values in a
 * PropertySet, and keyword indices are bit positions in 64-bit masks, one global and one in each
 * Material. Writes to a PropertySet go through a linear search that overwrites or appends, and
 * raise its version. The tables and the global mask have no locking, so calls that touch them must
 * not run at the same time.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {

// An id is the name's position in `names`, and `ids` is the reverse map. Names are never removed,
// so an id stays valid for the whole run.
struct NameTable {
  std::vector<std::string> names;
  std::unordered_map<std::string, int> ids;

  int Intern(std::string_view name) {
    // Heterogeneous lookup needs C++20 transparent hashing; a temporary key is fine here, as ids
    // are taken once and kept by their callers.
    std::string key(name);
    if (auto it = ids.find(key); it != ids.end()) return it->second;
    const int id = static_cast<int>(names.size());
    names.push_back(key);
    ids.emplace(std::move(key), id);
    return id;
  }
  const std::string& NameOf(int id) const {
    // A static string, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return id >= 0 && static_cast<std::size_t>(id) < names.size() ? names[static_cast<std::size_t>(id)] : empty;
  }
};

NameTable& Properties() {
  // Never destroyed, so objects destroyed at exit (fonts, caches) may still use it.
  static auto* table = new NameTable();
  return *table;
}
NameTable& Keywords() {
  // Never destroyed, so objects destroyed at exit (fonts, caches) may still use it.
  static auto* table = new NameTable();
  return *table;
}
// Bit i stands for the keyword whose index is i; materials keep their own masks apart from this
// one.
std::uint64_t globalKeywords = 0;

}  // namespace

namespace ShaderProperty {
int ToId(std::string_view name) { return Properties().Intern(name); }
const std::string& Name(int id) { return Properties().NameOf(id); }
}  // namespace ShaderProperty

namespace ShaderKeyword {

int ToIndex(std::string_view name) {
  NameTable& table = Keywords();
  // At most 64 names: a scan finds a known one without making a key (keywords are switched by
  // name every frame, as the compose pass does).
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    if (table.names[i] == name) return static_cast<int>(i);
  }
  const std::string key(name);
  // A refused name is in `ids` but not in `names`, so the scan above misses it and this lookup
  // returns its stored -1.
  if (auto it = table.ids.find(key); it != table.ids.end()) return it->second;
  if (table.names.size() >= 64) {
    Log::Error("Shader keyword '{}' ignored: 64 keywords are in use already", name);
    // Remembering the refusal is what keeps the error from being logged again for the same name.
    table.ids.emplace(key, -1);
    return -1;
  }
  return table.Intern(name);
}

const std::string& Name(int index) { return Keywords().NameOf(index); }

void EnableGlobal(std::string_view name) {
  const int bit = ToIndex(name);
  // The 1 must be 64 bits wide, as a shift of a plain int would be undefined for the higher
  // indices. A refused keyword has index -1 and changes nothing.
  if (bit >= 0) globalKeywords |= std::uint64_t{1} << bit;
}
void DisableGlobal(std::string_view name) {
  const int bit = ToIndex(name);
  if (bit >= 0) globalKeywords &= ~(std::uint64_t{1} << bit);
}
bool IsGlobalEnabled(std::string_view name) {
  // Even a query registers an unknown name and so uses up one of the 64 indices.
  const int bit = ToIndex(name);
  return bit >= 0 && (globalKeywords >> bit & 1) != 0;
}
std::uint64_t GlobalMask() { return globalKeywords; }

}  // namespace ShaderKeyword

// Finds the value for `id` or appends a new one, and counts a change either way, even if the
// caller then stores an equal value. The reference is good only until the next append, which may
// move the vector's contents.
PropertyValue& PropertySet::Slot(int id) {
  ++version_;
  for (PropertyValue& v : values_) {
    if (v.id == id) return v;
  }
  values_.push_back({});
  values_.back().id = id;
  return values_.back();
}

void PropertySet::SetFloat(int id, float v) {
  PropertyValue& p = Slot(id);
  p.type = PropertyType::Float;
  p.value = glm::vec4(v, 0.0f, 0.0f, 0.0f);
}
void PropertySet::SetVector(int id, glm::vec4 v) {
  PropertyValue& p = Slot(id);
  p.type = PropertyType::Vector;
  p.value = v;
}
void PropertySet::SetColor(int id, Color c) {
  PropertyValue& p = Slot(id);
  p.type = PropertyType::Color;
  p.value = c;
}
void PropertySet::SetTexture(int id, TextureId texture) {
  PropertyValue& p = Slot(id);
  p.type = PropertyType::Texture;
  p.texture = texture;
}
void PropertySet::SetMatrix(int id, const glm::mat4& m) {
  // Matrices live in their own list, so this path has to raise the version itself instead of
  // relying on Slot.
  ++version_;
  for (auto& [key, value] : matrices_) {
    if (key == id) {
      value = m;
      return;
    }
  }
  matrices_.emplace_back(id, m);
}

// The pointer refers into the vector, so setting a new property or clearing the set can invalidate
// it.
const PropertyValue* PropertySet::Find(int id) const {
  for (const PropertyValue& v : values_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}
float PropertySet::GetFloat(int id, float fallback) const {
  const PropertyValue* v = Find(id);
  // The stored type is not checked: a property set as a vector or colour reads as its x component.
  return v == nullptr ? fallback : v->value.x;
}
glm::vec4 PropertySet::GetVector(int id, glm::vec4 fallback) const {
  const PropertyValue* v = Find(id);
  return v == nullptr ? fallback : v->value;
}
TextureId PropertySet::GetTexture(int id) const {
  const PropertyValue* v = Find(id);
  return v == nullptr ? 0 : v->texture;
}
const glm::mat4* PropertySet::GetMatrix(int id) const {
  for (const auto& [key, value] : matrices_) {
    if (key == id) return &value;
  }
  return nullptr;
}
void PropertySet::Clear() {
  values_.clear();
  matrices_.clear();
  // The version goes on counting and is not reset, so a reader that remembers the old number sees
  // the change.
  ++version_;
}

Material::Material(std::string shaderName, std::string name)
    : shader_(std::move(shaderName)), name_(std::move(name)) {
  // Looks up the member, since the parameter has been moved from. The queue is read once, here,
  // and an unknown shader gets Geometry.
  const ShaderDesc* desc = Shaders::Find(shader_);
  queue_ = desc != nullptr ? desc->queue : RenderQueue::Geometry;
}

void Material::EnableKeyword(std::string_view keyword) {
  const int bit = ShaderKeyword::ToIndex(keyword);
  if (bit >= 0) keywords_ |= std::uint64_t{1} << bit;
}
void Material::DisableKeyword(std::string_view keyword) {
  const int bit = ShaderKeyword::ToIndex(keyword);
  if (bit >= 0) keywords_ &= ~(std::uint64_t{1} << bit);
}
void Material::SetKeyword(std::string_view keyword, bool on) {
  if (on) {
    EnableKeyword(keyword);
  } else {
    DisableKeyword(keyword);
  }
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
  const int bit = ShaderKeyword::ToIndex(keyword);
  return bit >= 0 && (keywords_ >> bit & 1) != 0;
}
std::vector<std::string> Material::Keywords() const {
  std::vector<std::string> out;
  for (int bit = 0; bit < 64; ++bit) {
    if ((keywords_ >> bit & 1) != 0) out.push_back(ShaderKeyword::Name(bit));
  }
  // Bits follow the order of first use in the run; sorting makes the result independent of it.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform
