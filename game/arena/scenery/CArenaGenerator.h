#pragma once
// The scenery of the board: a 6 x 9 field of tiles (corners, a wall ring and ground) for the
// arena the player's level reaches, the outskirt ring around it, the flying decorations and the
// ambient loop. A new board, with new random tiles, stands after every level change.
//
// Coordinates: the board lies in the ground plane (x, z), centred on the world origin; one tile
// is 2 x 2 units. Tile (col, row) stands at (col x 2 - 5, 0, row x 2 - 8).

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/presentation/audio/CAudioSourceWrapper.h"
#include "game/core/CResourceManager.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace platform {
class GameObject;
class MeshRenderer;
}

namespace Cobaltfern {

class CArena;
class CArenaEnvironment;
class CPlayerDataManager;

#define COBALTFERN_EBATCHTYPE(X) X(None, 0) X(Static, 1) X(Dynamic, 2)
COBALTFERN_ENUM(EBatchType, COBALTFERN_EBATCHTYPE)

// Splits the renderers below its object into the ones drawn and the ones that only cast shadows.
class CBatchComponent : public platform::Component {
 public:
  EBatchType type = EBatchType::Static;

  void Init();
  EBatchType Type() const { return type; }
  const std::vector<platform::MeshRenderer*>& MeshRenderers() const { return meshRenderers; }
  const std::vector<platform::MeshRenderer*>& ShadowRenderers() const { return shadowRenderers; }

 private:
  std::vector<platform::MeshRenderer*> meshRenderers;
  std::vector<platform::MeshRenderer*> shadowRenderers;
};

// One scenery tile.
class CArenaPart : public platform::Component {
 public:
  EArenaPart type = EArenaPart::None;
  // Distinct per template: index + type x 1000.
  int id = 0;

  void Init();
  CBatchComponent* Batch() const { return batch; }

 private:
  CBatchComponent* batch = nullptr;
};

// The scenery ring around the board.
class CArenaOutskirt : public platform::Component {
 public:
  // Every batch component below the outskirt, in order (gathered when the template is built).
  std::vector<CBatchComponent*> batchComponents;

  void Init();
};

// The looping ambient sound of the arena.
class CArenaSound : public platform::Component {
 public:
  void Init(const CResourceManagerArena* arenas);
  // Fades the previous loop out, then plays the arena's loop.
  void PlaySound(EArena arena);
  // Fades the loop out over 1 second, then stops it; forgets it at once.
  void Release();
  // The loop that plays (None when nothing does: no arena record, or a missing or muted sound).
  EAudio Playing() const { return source.Get() != nullptr ? playing : EAudio::None; }

 private:
  const CResourceManagerArena* arenas = nullptr;
  EAudio playing = EAudio::None;
  // The pooled source of the playing loop, held only when one took the sound.
  ZuvoEngine::CPlayingSound source;
};

class CArenaGenerator : public platform::Component {
 public:
  static constexpr int Width = 6;
  static constexpr int Height = 9;
  static constexpr float TileSize = 2.0f;
  static constexpr int RejectLimit = 10;

  struct SArenaPartInfo {
    EArenaPart Type = EArenaPart::None;
    const char* Part = nullptr;  // template path, owned by the arena record
    float Probability = 0.0f;
    int Priority = 100;
    int PartId = 0;  // the template tile's id
  };

  void Init(CArena* arena);
  // The same with the collaborators named one by one.
  void Init(CPlayerDataManager* playerData, const CResourceManagerArena* arenas,
            std::function<void()> buildNavigation = {});

  // Ambient loop again; a new board when the player's level changed since the last build.
  void RefreshArena();
  // Rebuilds the board for the arena (InfiniteLoop: Normandy or Desert at random).
  void RefreshArena(EArena arena);
  // The arena of the highest record level the player reached; Normandy when none.
  EArena GetPlayerArena(std::int32_t level) const;
  // Lays the board of the arena with the seed (reseeding the shared generator).
  void GenerateArena(EArena arena, int seed);
  void Release();
  void Disable();

  // Inside the wall ring: (x, z, width, depth).
  glm::vec4 GetArenaRect() const { return arenaRect; }
  glm::vec3 GetPosition(int x, int y) const;

  EArena ActiveArena() const { return activeArena; }
  std::int32_t ArenaLevel() const { return arenaLevel; }
  // The placed tiles, (col, row) at col + row x Width; empty when no board stands.
  const std::vector<CArenaPart*>& Parts() const { return parts; }
  CArenaOutskirt* Outskirt() const { return outskirt; }
  CArenaEnvironment* Environment() const { return environment; }
  CArenaSound* Sound() const { return sound; }
  // How many renderers the last board handed to the static batch, drawn and shadow-only.
  std::size_t BatchedRenderers() const { return batchedRenderers; }
  // The combined objects of the board's tiles (under the generator; the outskirt's stand under
  // the outskirt). Gone after Release.
  const std::vector<platform::Ref<platform::GameObject>>& BoardBatches() const { return boardBatches; }

  // The tile kind and angle of a tile position.
  static EArenaPart GetPartType(int x, int y);
  static float GetPartAngle(int x, int y);

 private:
  const char* GetArenaPart(EArenaPart type, int x, int y);
  void PrepareTemplates(const CConfigArena& config);
  // Static-batches the drawn and the shadow-only renderers of the components, each list on its
  // own, under `root`; returns the combined objects.
  std::vector<platform::GameObject*> Batch(const std::vector<CBatchComponent*>& components, bool staticOnly,
                                           platform::GameObject& root);

  std::map<EArenaPart, std::vector<SArenaPartInfo>> templates;
  std::vector<CArenaPart*> parts;
  CArenaOutskirt* outskirt = nullptr;
  CArenaEnvironment* environment = nullptr;
  CArenaSound* sound = nullptr;
  CArena* arena = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  const CResourceManagerArena* arenas = nullptr;
  std::function<void()> buildNavigation;
  glm::vec4 arenaRect{0.0f};
  int width = Width;
  int height = Height;
  std::int32_t arenaLevel = 0;
  EArena activeArena = EArena::None;
  std::size_t batchedRenderers = 0;
  std::vector<platform::Ref<platform::GameObject>> boardBatches;
};

}  // namespace Cobaltfern
