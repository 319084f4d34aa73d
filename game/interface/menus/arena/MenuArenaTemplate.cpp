// The arena menu's object template, laid out on the 720 x 1280 reference screen inside the safe
// area: the top bar (level label centre, settings gear right; the game screen's coin counter
// shows on the left) and the bottom
// row (tank buy button left, helicopter buy button right, the larger fight button between them
// in the accent colour). The middle is left open over the player's three rows of the board. The
// pressable objects are direct children of the menu, so a script names them as
// MenuArena/<name>.

#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/interface/CScreenUtilities.h"
#include "game/interface/buttons/CButtonSettings.h"
#include "game/interface/buttons/CButtonVariableGraphics.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/arena/ArenaMenuSprites.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/arena/CMenuArenaButton.h"
#include "game/interface/menus/arena/CMenuArenaButtonUnitEarnExtra.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventory.h"
#include "game/interface/menus/tray/CMenuTrayIconsManager.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;
using namespace MenuLook;

constexpr platform::Color kBuyBlue{0.22f, 0.44f, 0.74f, 1.0f};
constexpr float kTopBarY = -64.0f;
constexpr glm::vec2 kBuySize{196.0f, 196.0f};
constexpr float kBuyX = 118.0f;
constexpr float kBottomRowY = 120.0f;
constexpr glm::vec2 kFightSize{236.0f, 150.0f};

platform::Color Darker(const platform::Color& c) { return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f}; }

// A button with a darker bottom edge and a face over all but its lowest 6 units; returns the
// face, on which the button's content goes.
RectTransform& MakeFace(platform::ui::Button*& button, const std::string& name, RectTransform& parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 position, const platform::Color& color) {
  RectTransform& rt = Placed(name, parent, anchor, size, position);
  AddPanel(rt, Darker(color), 24);
  RectTransform& face = Stretched("Face", rt);
  face.SetSizeDelta(glm::vec2(0.0f, -6.0f));
  face.SetAnchoredPosition(glm::vec2(0.0f, 3.0f));
  AddPanel(face, color, 24);
  auto* image = face.gameObject().GetComponent<platform::ui::Image>();
  image->raycastTarget = false;
  button = rt.gameObject().AddComponent<platform::ui::Button>();
  button->SetTargetGraphic(image);
  return face;
}

// A buy button: the unit's picture, its tier badge top left, and the price at the bottom (coin
// or video icon and the amount). Its face turns green while the earn-extra offer is ready.
CMenuArenaButtonUnit* MakeBuyButton(const std::string& name, RectTransform& menu, EUnitType type, glm::vec2 anchor,
                                    glm::vec2 position) {
  platform::ui::Button* button = nullptr;
  RectTransform& face = MakeFace(button, name, menu, anchor, kBuySize, position, kBuyBlue);
  platform::GameObject& go = button->gameObject();
  go.AddComponent<platform::ui::CanvasGroup>();
  auto* unit = go.AddComponent<CMenuArenaButtonUnit>();
  unit->type = type;
  unit->button = button;

  auto* background = face.gameObject().AddComponent<ZuvoEngine::CMultiImageBase>();
  background->sprites = {platform::ui::Sprites::RoundedRect(24), platform::ui::Sprites::RoundedRect(24)};
  background->switchTints = true;
  background->tints = {kBuyBlue, Positive};
  unit->bgImage = background;

  RectTransform& iconRect = Placed("Icon", face, glm::vec2(0.5f, 0.5f), glm::vec2(128.0f), glm::vec2(0.0f, 22.0f));
  auto* icon = iconRect.gameObject().AddComponent<platform::ui::Image>();
  icon->raycastTarget = false;
  unit->iconUnit = icon;

  unit->tier = WidgetTemplates::BuildTier(face, glm::vec2(0.0f, 1.0f), glm::vec2(30.0f, -32.0f));

  RectTransform& priceRect = Placed("Price", face, glm::vec2(0.5f, 0.0f), glm::vec2(184.0f, 52.0f), glm::vec2(0.0f, 32.0f));
  auto* price = priceRect.gameObject().AddComponent<CMenuArenaButtonUnitCurrency>();
  RectTransform& priceIcon = Placed("Icon", priceRect, glm::vec2(0.0f, 0.5f), glm::vec2(44.0f), glm::vec2(28.0f, 0.0f));
  priceIcon.gameObject().AddComponent<platform::ui::Image>()->raycastTarget = false;
  auto* looks = priceIcon.gameObject().AddComponent<ZuvoEngine::CMultiImageBase>();
  looks->sprites = {WidgetSprites::Coin(), ArenaMenuSprites::Video()};
  price->icon = looks;
  RectTransform& amountRect =
      Placed("Amount", priceRect, glm::vec2(0.0f, 0.5f), glm::vec2(128.0f, 52.0f), glm::vec2(56.0f + 64.0f, 0.0f));
  platform::ui::Text* amount = AddLabel(amountRect, 32.0f, true);
  amount->alignment = platform::TextAlignment::MiddleLeft;
  price->label = amountRect.gameObject().AddComponent<CUiNumber>();
  unit->currencyVisual = price;
  return unit;
}

}  // namespace

void CMenuArena::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    // The menu covers the safe area (less a shown banner), not the whole screen: it is stretched
    // here rather than at Init, which would undo the safe area.
    auto& rt = *root.AddComponent<RectTransform>();
    rt.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rt.SetSizeDelta(glm::vec2(0.0f));
    rt.SetAnchoredPosition(glm::vec2(0.0f));
    root.AddComponent<CUiSafeArea>();
    root.AddComponent<platform::ui::CanvasGroup>();
    auto* menu = root.AddComponent<CMenuArena>();
    if (auto strategy = ZuvoEngine::LoadMenuStrategy("Configs/MenuStrategies/Blend")) {
      menu->strategies.push_back(std::move(strategy));
    }
    menu->earnExtraUnits = root.AddComponent<CMenuArenaButtonUnitEarnExtra>();
    // Nothing here is a full-screen graphic: only the buttons take presses.

    // The area over the board, between the top bar and the bottom row.
    RectTransform& view = Stretched("ArenaView", rt);
    constexpr float bottom = 2.0f * kBottomRowY;
    constexpr float top = -2.0f * kTopBarY;
    view.SetSizeDelta(glm::vec2(0.0f, -(bottom + top)));
    view.SetAnchoredPosition(glm::vec2(0.0f, (bottom - top) / 2.0f));
    menu->arenaView = &view;

    // Top bar: level and gear (the coins on the left are the game screen's).
    platform::ui::Text* level =
        AddLabel(Placed("LabelLevel", rt, glm::vec2(0.5f, 1.0f), glm::vec2(280.0f, 72.0f), glm::vec2(0.0f, kTopBarY)), 40.0f,
                 true);
    platform::ui::Button* gear = MakeButton("ButtonSettings", rt, glm::vec2(1.0f, 1.0f), glm::vec2(96.0f),
                                            glm::vec2(-72.0f, kTopBarY - 8.0f), Navy);
    if (auto* label = gear->gameObject().GetComponentInChildren<platform::ui::Text>(true)) {
      label->SetText("\u2699");
      label->SetFontSize(60.0f);
    }
    gear->gameObject().AddComponent<CButtonSettings>();

    // Bottom row: buy, fight, buy.
    MakeBuyButton("ButtonUnitTank", rt, EUnitType::Tank, glm::vec2(0.0f, 0.0f), glm::vec2(kBuyX, kBottomRowY));
    MakeBuyButton("ButtonUnitHelicopter", rt, EUnitType::Helicopter, glm::vec2(1.0f, 0.0f),
                  glm::vec2(-kBuyX, kBottomRowY));

    platform::ui::Button* fightButton = nullptr;
    RectTransform& fightFace =
        MakeFace(fightButton, "ButtonFight", rt, glm::vec2(0.5f, 0.0f), kFightSize, glm::vec2(0.0f, kBottomRowY - 10.0f), Accent);
    RectTransform& content = Stretched("Content", fightFace);
    RectTransform& swordsRect = Placed("Icon", content, glm::vec2(0.5f, 0.5f), glm::vec2(96.0f), glm::vec2(0.0f, 4.0f));
    auto* swords = swordsRect.gameObject().AddComponent<platform::ui::Image>();
    swords->SetSprite(ArenaMenuSprites::Swords());
    swords->raycastTarget = false;
    auto* fight = fightButton->gameObject().AddComponent<CMenuArenaButtonFight>();
    fight->button = fightButton;
    fight->labelLevel = level;
    auto* pressed = fightButton->gameObject().AddComponent<CButtonVariableGraphics>();
    pressed->content = &content;
    fight->graphics = pressed;

    // The tray icons down the right edge, then the storage drawer last, so the open drawer
    // covers the buttons' row.
    BuildTray(rt);
    BuildInventory(rt);
  });
}

}  // namespace Cobaltfern
