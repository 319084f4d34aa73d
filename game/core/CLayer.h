#pragma once
// Physics layer numbers and the masks that ray casts and colliders use.
//
// The project's layer table keeps the engine's built-in layers in their usual slots and puts the
// game's own layers in the first user slots. Layers are found by name from this table at compile
// time, so every name below is checked to exist.

#include <cstdint>
#include <string_view>

namespace Cobaltfern {

struct SLayerName {
  std::string_view name;
  std::int32_t layer;
};

inline constexpr SLayerName kLayerTable[] = {
    {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
    {"UI", 5},      {"Unit", 8},          {"Grid", 9},     {"UiRenderer", 10},
};

// The layer with this name, or -1 when the project has no such layer.
constexpr std::int32_t NameToLayer(std::string_view name) {
  for (const SLayerName& entry : kLayerTable) {
    if (entry.name == name) return entry.layer;
  }
  return -1;
}

class CLayer {
 public:
  static constexpr std::int32_t Default = NameToLayer("Default");
  static constexpr std::int32_t TransparentFX = NameToLayer("TransparentFX");
  static constexpr std::int32_t IgnoreRaycast = NameToLayer("Ignore Raycast");
  static constexpr std::int32_t Water = NameToLayer("Water");
  static constexpr std::int32_t UI = NameToLayer("UI");
  static constexpr std::int32_t Unit = NameToLayer("Unit");
  static constexpr std::int32_t Grid = NameToLayer("Grid");
  // The interface's 3D previews: only their own camera draws them.
  static constexpr std::int32_t UiRenderer = NameToLayer("UiRenderer");
};

static_assert(CLayer::Default >= 0 && CLayer::TransparentFX >= 0 && CLayer::IgnoreRaycast >= 0 &&
                  CLayer::Water >= 0 && CLayer::UI >= 0 && CLayer::Unit >= 0 && CLayer::Grid >= 0 && CLayer::UiRenderer >= 0,
              "every layer the game names is in the layer table");

class CLayerMask {
 public:
  static constexpr std::int32_t Ui = 1 << CLayer::UI;
  static constexpr std::int32_t Units = 1 << CLayer::Unit;
  static constexpr std::int32_t Grid = 1 << CLayer::Grid;
  static constexpr std::int32_t UiRenderer = 1 << CLayer::UiRenderer;
  // What a tap in the arena may hit: the grid cells.
  static constexpr std::int32_t Interactable = Grid;
  static constexpr std::int32_t All = -1;
};

}  // namespace Cobaltfern
