#pragma once
// Configuration assets made in the editor and loaded on first use from the resources.
//
// An asset class derives from CScriptableSingleton<itself>, names its resources folder and
// provides an ADL from_json:
//
//   class CConfigVersion : public CScriptableSingleton<CConfigVersion> {
//    public:
//     static constexpr const char* AssetPath = "Configs";
//     ...
//   };
//   void from_json(const nlohmann::json& j, CConfigVersion& out);
//
// The file name comes from the class name ("CConfigVersion" -> "ConfigVersion", "KLC" stays
// "KLC"), so the asset above is read from assets/Resources/Configs/ConfigVersion.json.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/CTypeName.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"

namespace ZuvoEngine {

// The asset file name of a class: its simple name, less a leading 'C' when the second character
// is upper case ("CConfigVersion" -> "ConfigVersion", "KLC" -> "KLC", "Config" -> "Config").
constexpr std::string_view AssetFileName(std::string_view simpleTypeName) {
  if (simpleTypeName.size() >= 2 && simpleTypeName[0] == 'C' && simpleTypeName[1] >= 'A' &&
      simpleTypeName[1] <= 'Z') {
    return simpleTypeName.substr(1);
  }
  return simpleTypeName;
}

template <class T>
concept HasAssetPath = requires {
  { T::AssetPath } -> std::convertible_to<const char*>;
};

template <class T>
class CScriptableSingleton {
 public:
  static constexpr const char* EXTENSION = ".asset";

  // The loaded asset, or null when there is none. A missing asset is looked up again on every
  // call, so one that appears later is found.
  static const T* Instance() {
    State& s = Ensure();
    if (!s.inited) {
      s.instance = platform::Resources::Load<T>(ResourcesKey());
      s.inited = s.instance != nullptr;
    }
    return s.instance.get();
  }

  // Whether an asset exists at the resources key; keeps nothing.
  static bool Exists() { return platform::Resources::Load<T>(ResourcesKey()) != nullptr; }

  static std::string FileName() { return std::string(AssetFileName(TypeSimpleName<T>())); }
  static std::string ResourcesFilePath() {
    static_assert(HasAssetPath<T>, "a configuration asset names its resources folder in AssetPath");
    return T::AssetPath;
  }
  static std::string ResourcesKey() { return platform::Files::Join(ResourcesFilePath(), FileName()); }
  // The editor's file names; the game itself reads only ResourcesKey.
  static std::string FullFileName() { return FileName() + EXTENSION; }
  static std::string EditorPath() {
    return platform::Files::Join("Resources/" + ResourcesFilePath(), FullFileName());
  }

 protected:
  CScriptableSingleton() = default;

 private:
  struct State {
    std::shared_ptr<const T> instance;
    bool inited = false;
    bool resetHookAdded = false;
  };

  static State& Ensure() {
    static State state;
    if (!state.resetHookAdded) {
      state.resetHookAdded = true;
      platform::World::AddResetHook([] {
        state.instance.reset();
        state.inited = false;
      });
    }
    return state;
  }
};

// An asset that exists only in the editor: no behaviour in the game.
template <class T>
class CScriptableSingletonEditorOnly {
 protected:
  CScriptableSingletonEditorOnly() = default;
};

}  // namespace ZuvoEngine
