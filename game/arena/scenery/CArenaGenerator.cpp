/*
 * Builds the board of an arena out of tiles and clears it again. RefreshArena compares the
 * player's level with the last one seen and, on a change, picks the arena, releases the old board
 * and calls GenerateArena. That learns the tile kinds from the templates, places the tiles, builds
 * the navigation, merges the renderers and adds the outskirt and the ambient sound. Tiles lie in
 * parts row by row, cell (x, y) at x + y * width. Release must come before a new GenerateArena,
 * which overwrites parts, boardBatches and outskirt without destroying what they refer to.
 */
#include "game/arena/scenery/CArenaGenerator.h"

#include <climits>

#include "game/arena/CArena.h"
#include "game/arena/scenery/CArenaEnvironment.h"
#include "game/arena/scenery/CArenaNavigationMesh.h"
#include "game/core/CGameController.h"
#include "game/core/CBaseGame.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/GameSound.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/StaticBatching.h"

namespace Cobaltfern {

void CBatchComponent::Init() {
  // Cleared first so that a second Init does not list a renderer twice.
  meshRenderers.clear();
  shadowRenderers.clear();
  for (platform::MeshRenderer* renderer : gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) {
    if (renderer->shadowsOnly) {
      shadowRenderers.push_back(renderer);
    } else {
      meshRenderers.push_back(renderer);
    }
  }
}

void CArenaPart::Init() {
  batch = gameObject().GetComponent<CBatchComponent>();
  if (batch != nullptr) batch->Init();
}

void CArenaOutskirt::Init() {
  for (CBatchComponent* component : batchComponents) {
    if (component != nullptr) component->Init();
  }
}

void CArenaSound::Init(const CResourceManagerArena* table) { arenas = table; }

void CArenaSound::PlaySound(EArena arena) {
  // The old loop fades before the new one is looked up, so an arena without a record ends in
  // silence, and asking for the arena already playing starts its loop afresh.
  Release();
  const CConfigArena* config = arenas != nullptr ? arenas->GetConfig(arena, false) : nullptr;
  if (config == nullptr) return;
  // Only a loop that really plays is held (a missing sound gives the do-nothing handle).
  source = ZuvoEngine::CPlayingSound(SourceOf(Cobaltfern::PlaySound(config->AmbientAudio(), true)));
  playing = source.Get() != nullptr ? config->AmbientAudio() : EAudio::None;
}

void CArenaSound::Release() {
  // The copy keeps hold of the old loop after source is reset, so PlaySound can start the next one
  // while this one fades. The callback runs later and asks again, as the sound may be gone by
  // then.
  const ZuvoEngine::CPlayingSound fading = source;
  source.Reset();
  playing = EAudio::None;
  ZuvoEngine::CAudioSourceWrapper* wrapper = fading.Get();
  if (wrapper == nullptr) return;
  wrapper->FadeOut(1.0f, 0.0f, [fading] {
    if (ZuvoEngine::CAudioSourceWrapper* w = fading.Get()) w->StopPlaying();
  });
}

void CArenaGenerator::Init(CArena* pArena) {
  arena = pArena;
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  // Read once here and captured below, so the arena must have its NavigationMesh before Init.
  CArenaNavigationMesh* navigation = arena != nullptr ? arena->NavigationMesh : nullptr;
  Init(game != nullptr ? game->PlayerDataManager() : nullptr, resources != nullptr ? &resources->Arenas() : nullptr,
       [navigation] {
         if (navigation != nullptr) navigation->Build();
       });
}

void CArenaGenerator::Init(CPlayerDataManager* playerData, const CResourceManagerArena* table,
                           std::function<void()> pBuildNavigation) {
  playerDataManager = playerData;
  arenas = table;
  buildNavigation = std::move(pBuildNavigation);
  environment = gameObject().GetComponent<CArenaEnvironment>();
  sound = gameObject().GetComponent<CArenaSound>();
  if (environment != nullptr) environment->Init(arena != nullptr ? arena->CameraController() : nullptr);
  if (sound != nullptr) sound->Init(arenas);
  width = Width;
  height = Height;
  // Comes last, since it may already build the whole board and needs the tables, components and
  // size set above.
  RefreshArena();
}

void CArenaGenerator::RefreshArena() {
  if (sound != nullptr) sound->PlaySound(activeArena);
  const std::int32_t level = playerDataManager != nullptr ? playerDataManager->Progress().Level : 1;
  // An unchanged level keeps the standing board, though its ambient sound has been restarted
  // above. Without player data the level counts as 1.
  if (level == arenaLevel) return;
  arenaLevel = level;
  RefreshArena(GetPlayerArena(level));
}

EArena CArenaGenerator::GetPlayerArena(std::int32_t level) const {
  EArena best = EArena::Normandy;
  std::int32_t bestLevel = 0;
  if (arenas == nullptr) return best;
  for (const auto& config : arenas->GetAllConfigs()) {
    // The highest required level not above the player's wins: with records at 1 and 5, level 4
    // gets the first and level 5 the second. On a tie the earlier record stays.
    if (config->Level() > bestLevel && config->Level() <= level) {
      bestLevel = config->Level();
      best = config->Id();
    }
  }
  return best;
}

void CArenaGenerator::RefreshArena(EArena pArena) {
  Release();
  EArena chosen = pArena;
  // The upper bound is exclusive, so the draw gives 1 or 2.
  if (chosen == EArena::InfiniteLoop) chosen = static_cast<EArena>(platform::Random::Range(1, 3));
  if (chosen == EArena::None) chosen = EArena::Normandy;
  GenerateArena(chosen, platform::Random::Range(0, INT_MAX));
}

EArenaPart CArenaGenerator::GetPartType(int x, int y) {
  const bool edgeX = x == 0 || x == Width - 1;
  const bool edgeY = y == 0 || y == Height - 1;
  if (edgeX && edgeY) return EArenaPart::Corner;
  if (edgeX || edgeY) return EArenaPart::Wall;
  return EArenaPart::Ground;
}

// At angle 0 a tile is the left wall or the top-left corner, and each further 90 degrees turns it
// clockwise seen from above: top, right, bottom. Corner (0, 0), at the bottom left, therefore gets
// 270. The tile templates must be modelled to the same convention.
float CArenaGenerator::GetPartAngle(int x, int y) {
  const int right = Width - 1;
  const int top = Height - 1;
  switch (GetPartType(x, y)) {
    case EArenaPart::Corner:
      if (x == 0) return y == 0 ? 270.0f : 0.0f;
      return y == 0 ? 180.0f : 90.0f;
    case EArenaPart::Wall:
      if (x == 0) return 0.0f;
      if (y == 0) return 270.0f;
      if (x == right) return 180.0f;
      return y == top ? 90.0f : 0.0f;
    default:
      return 0.0f;
  }
}

// Centres the board on the origin with tiles 2 apart: with 9 rows, row 0 lies at z = 0 - 9 + 1 =
// -8, row 4 at 0 and row 8 at 8.
glm::vec3 CArenaGenerator::GetPosition(int x, int y) const {
  return {static_cast<float>(x * 2 - width + 1), 0.0f, static_cast<float>(y * 2 - height + 1)};
}

void CArenaGenerator::PrepareTemplates(const CConfigArena& config) {
  templates.clear();
  for (const std::string& path : config.ArenaParts()) {
    // The kind of a template is that of the tile it builds; a template is made once to learn it.
    EArenaPart type = EArenaPart::None;
    int id = 0;
    if (platform::GameObject* probe = platform::Resources::Instantiate(path, &transform())) {
      if (const CArenaPart* part = probe->GetComponent<CArenaPart>()) {
        type = part->type;
        id = part->id;
      }
      platform::World::DestroyImmediate(probe);
    } else {
      platform::Log::Error("CArenaGenerator: no tile template '{}'", path);
      continue;
    }
    std::vector<SArenaPartInfo>& list = templates[type];
    if (list.empty()) list.reserve(20);
    // The entry stores only a pointer to the path's text, so the record's strings must stay in
    // place while templates is in use.
    list.push_back({type, path.c_str(), 0.0f, 100, id});
  }
}

const char* CArenaGenerator::GetArenaPart(EArenaPart type, int x, int y) {
  const auto it = templates.find(type);
  if (it == templates.end() || it->second.empty()) return nullptr;
  const std::vector<SArenaPartInfo>& list = it->second;
  const int n = static_cast<int>(list.size());
  // Starts at a random template and steps through the list in order, so each template gets its try
  // before one comes round again.
  int index = platform::Random::Range(0, n);
  for (int attempt = 0;; ++attempt) {
    const SArenaPartInfo& candidate = list[static_cast<std::size_t>(index)];
    index = (index + 1) % n;
    // Taken even if it repeats: with a single template of a kind, each try would fail next to its
    // own copy and the loop would not end.
    if (attempt >= RejectLimit) return candidate.Part;
    bool repeated = false;
    // Looks two cells back and one ahead along the column and the row. Cells not filled yet are
    // null and reject nothing; GenerateArena fills row by row, so it is the earlier cells that
    // count.
    for (int i = -2; i <= 1 && !repeated; ++i) {
      for (const int flat : {x + width * (y + i), (x + i) + width * y}) {
        if (flat < 0 || flat >= static_cast<int>(parts.size())) continue;
        const CArenaPart* placed = parts[static_cast<std::size_t>(flat)];
        if (placed != nullptr && placed->id == candidate.PartId) {
          repeated = true;
          break;
        }
      }
    }
    if (!repeated) return candidate.Part;
  }
}

void CArenaGenerator::GenerateArena(EArena pArena, int seed) {
  const CConfigArena* config = arenas != nullptr ? arenas->GetConfig(pArena, false) : nullptr;
  if (config == nullptr) {
    platform::Log::Error("Config with {0} is not present", pArena);
    return;
  }
  activeArena = pArena;
  // Halves are kept: the odd 9 rows give z from -7, inside the walls of rows 0 and 8.
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // One tile is taken off at each side, so the rect covers the area inside the border tiles: with
  // 9 rows of 2 units, z starts at (-4.5 + 1) * 2 = -7 and the depth is 14.
  arenaRect = {(-w / 2.0f + 1.0f) * TileSize, (-h / 2.0f + 1.0f) * TileSize, (w - 2.0f) * TileSize,
               (h - 2.0f) * TileSize};
  // Seeded before the tiles are drawn, so that the seed decides which templates are picked.
  platform::Random::InitState(seed);
  PrepareTemplates(*config);

  // Needs its full size and null entries before the loop, because GetArenaPart reads it while the
  // cells are being filled.
  parts.assign(static_cast<std::size_t>(width * height), nullptr);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const EArenaPart type = GetPartType(col, row);
      const char* path = GetArenaPart(type, col, row);
      if (path == nullptr) {
        platform::Log::Error("CArenaGenerator: the arena {} has no {} tile", pArena, type);
        continue;
      }
      platform::GameObject* object = platform::Resources::Instantiate(path, &transform());
      CArenaPart* part = object != nullptr ? object->GetComponent<CArenaPart>() : nullptr;
      if (part == nullptr) {
        if (object != nullptr) platform::World::DestroyImmediate(object);
        continue;
      }
      part->Init();
      object->transform().SetPosition(GetPosition(col, row));
      object->transform().SetEulerAngles({0.0f, GetPartAngle(col, row), 0.0f});
      parts[static_cast<std::size_t>(col + row * width)] = part;
    }
  }

  if (buildNavigation) buildNavigation();
  std::vector<CBatchComponent*> batches;
  batches.reserve(parts.size());
  for (CArenaPart* part : parts) {
    if (part != nullptr && part->Batch() != nullptr) batches.push_back(part->Batch());
  }
  batchedRenderers = 0;
  boardBatches.clear();
  for (platform::GameObject* batch : Batch(batches, false, gameObject())) boardBatches.emplace_back(batch);

  if (!config->Outskirt().empty()) {
    platform::GameObject* object = platform::Resources::Instantiate(config->Outskirt(), &transform());
    outskirt = object != nullptr ? object->GetComponent<CArenaOutskirt>() : nullptr;
    if (outskirt != nullptr) {
      outskirt->Init();
      // The result is not kept, unlike the board's: these batches are built with the outskirt as
      // their root, the object that Release destroys.
      Batch(outskirt->batchComponents, true, outskirt->gameObject());
    } else if (object != nullptr) {
      platform::World::DestroyImmediate(object);
    }
  }
  if (sound != nullptr) sound->PlaySound(activeArena);
}

std::vector<platform::GameObject*> CArenaGenerator::Batch(const std::vector<CBatchComponent*>& components,
                                                          bool staticOnly, platform::GameObject& root) {
  std::vector<platform::GameObject*> drawn;
  std::vector<platform::GameObject*> shadows;
  for (const CBatchComponent* component : components) {
    if (component == nullptr || (staticOnly && component->Type() != EBatchType::Static)) continue;
    for (platform::MeshRenderer* renderer : component->MeshRenderers()) drawn.push_back(&renderer->gameObject());
    for (platform::MeshRenderer* renderer : component->ShadowRenderers()) shadows.push_back(&renderer->gameObject());
  }
  batchedRenderers += drawn.size() + shadows.size();
  std::vector<platform::GameObject*> batches = platform::StaticBatching::Combine(drawn, root);
  // Combined apart from the drawn pieces, so a shadow-only twin never ends up in one batch with
  // the stone it casts for.
  for (platform::GameObject* batch : platform::StaticBatching::Combine(shadows, root)) batches.push_back(batch);
  return batches;
}

void CArenaGenerator::Release() {
  if (sound != nullptr) sound->Release();
  if (environment != nullptr) environment->Release();
  platform::Transform* parent = transform().parent();
  for (CArenaPart* part : parts) {
    if (part == nullptr) continue;
    // The tile leaves the generator before it is destroyed, so the old board is not among its
    // children while the new one is built, even if the destruction takes effect later.
    part->transform().SetParent(parent);
    platform::World::Destroy(&part->gameObject());
  }
  if (outskirt != nullptr) {
    outskirt->transform().SetParent(parent);
    platform::World::Destroy(&outskirt->gameObject());
    outskirt = nullptr;
  }
  parts.clear();
  for (const platform::Ref<platform::GameObject>& batch : boardBatches) {
    if (platform::GameObject* object = batch.Get()) platform::World::Destroy(object);
  }
  boardBatches.clear();
}

void CArenaGenerator::Disable() {
  // Fades only the ambient loop; the board stays, and RefreshArena starts the sound again.
  if (sound != nullptr) sound->Release();
}

}  // namespace Cobaltfern
