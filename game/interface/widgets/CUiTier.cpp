/*
 * Shows a unit's rank and type as badges. Each Set looks up the unit's record, turns its type
 * (and, for the compact badge, its rank) into a sprite index or a sprite path, and leaves the
 * picture unchanged when the record or the picture is missing. The two tier badges need Init
 * first, since it stores the tables and prepares the image; the type icon keeps no state and takes
 * its tables with each call.
 */
#include "game/interface/widgets/CUiTier.h"

#include <string>

#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/core/CBaseGame.h"
#include "game/core/CResources.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "game/interface/widgets/WidgetRecords.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

using WidgetRecords::GameResources;
using WidgetRecords::UnitConfig;

// `index` modulo `size`, never negative; -1 for an image without sprites.
int Wrap(int index, int size) {
  if (size <= 0) return -1;
  // The remainder keeps the sign of index in C++: -1 % 2 is -1, which becomes 1 after adding the
  // size.
  const int wrapped = index % size;
  return wrapped < 0 ? wrapped + size : wrapped;
}

}  // namespace

// ---- CUiTier

void CUiTier::Init() { Init(GameResources()); }

void CUiTier::Init(const CResources* table) {
  resources = table;
  if (ZuvoEngine::CMultiImageBase* picture = image.Get()) picture->Init();
}

void CUiTier::Set(EUnit unit) {
  const CConfigUnit* config = UnitConfig(resources, unit);
  if (config == nullptr) return;
  if (platform::ui::Text* text = label.Get()) {
    const std::string number = std::to_string(static_cast<int>(config->Rank()));
    // The text is written only when the rank's number differs from the one on the label.
    if (text->text() != number) text->SetText(number);
  }
  ZuvoEngine::CMultiImageBase* picture = image.Get();
  if (picture == nullptr) return;
  const int index = Wrap(static_cast<int>(config->Type()) - 1, picture->Size());
  if (index < 0) return;
  picture->SetImage(index);
  if (setNativeSize) picture->SetNativeSize();
}

// ---- CUiTierFast

void CUiTierFast::Init() { Init(GameResources()); }

void CUiTierFast::Init(const CResources* table) {
  resources = table;
  if (ZuvoEngine::CMultiImageBase* picture = image.Get()) picture->Init();
}

void CUiTierFast::Set(EUnit unit) {
  const CConfigUnit* config = UnitConfig(resources, unit);
  ZuvoEngine::CMultiImageBase* picture = image.Get();
  if (config == nullptr || picture == nullptr) return;
  // The 11 takes away one type (10) and one rank (1): type 2 at rank 3 gives 20 + 3 - 11 = 12, the
  // third sprite of the second ten.
  const int index =
      Wrap(static_cast<int>(config->Type()) * 10 + static_cast<int>(config->Rank()) - 11, picture->Size());
  if (index < 0) return;
  picture->SetImage(index);
  picture->SetNativeSize();
}

// ---- CUiUnitType

void CUiUnitType::Set(EUnit unit) { Set(unit, GameResources()); }

void CUiUnitType::Set(EUnit unit, const CResources* resources) {
  const CConfigUnit* config = UnitConfig(resources, unit);
  platform::ui::Image* picture = icon.Get();
  if (config == nullptr || picture == nullptr) return;
  // UnitConfig returned a record, so resources cannot be null here.
  const CConfigUnitType* type = resources->UnitTypes().GetConfig(config->Type());
  if (type == nullptr) return;
  const platform::Sprite* sprite = WidgetSprites::Find(type->Icon());
  if (sprite == nullptr) {
    platform::Log::Error("No picture is drawn for the sprite {}", type->Icon());
    return;
  }
  picture->SetSprite(*sprite);
  picture->SetNativeSize();
}

}  // namespace Cobaltfern
