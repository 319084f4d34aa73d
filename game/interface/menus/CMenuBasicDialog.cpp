#include "game/interface/menus/CMenuBasicDialog.h"

#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "game/interface/menus/MenuLook.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

void CMenuBasicDialog::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    using namespace MenuLook;
    auto& rt = *root.AddComponent<platform::ui::RectTransform>();
    root.AddComponent<platform::ui::CanvasGroup>();
    auto* canvas = root.AddComponent<platform::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = SortingOrder;
    root.AddComponent<platform::ui::GraphicRaycaster>();
    auto* dialog = root.AddComponent<CMenuBasicDialog>();
    dialog->streachToFullscreen = true;
    dialog->setLastSibling = true;
    if (auto strategy = ZuvoEngine::LoadMenuStrategy("Configs/MenuStrategies/ScaleBlend")) {
      dialog->strategies.push_back(std::move(strategy));
    }

    // The dimmed board behind the panel also takes the presses meant for it.
    auto* dim = Stretched("Dim", rt).gameObject().AddComponent<platform::ui::Image>();
    dim->SetColor(Dim);

    // The panel, its texts and buttons are direct children of the dialog, so a script names a
    // button as MenuBasicDialog/ButtonPositive; the whole dialog scales and fades as it opens.
    AddPanel(Placed("Panel", rt, glm::vec2(0.5f), glm::vec2(620.0f, 440.0f)), Navy);
    dialog->header = AddLabel(Placed("Header", rt, glm::vec2(0.5f), glm::vec2(560.0f, 80.0f), glm::vec2(0.0f, 150.0f)),
                              44.0f, true);
    dialog->content = AddLabel(Placed("Content", rt, glm::vec2(0.5f), glm::vec2(540.0f, 150.0f), glm::vec2(0.0f, 20.0f)),
                               32.0f, false, true);

    // Negative on the left in grey, positive on the right in green; Confirm (the one-button form)
    // in the middle in the accent colour.
    struct ButtonSpec {
      ZuvoEngine::EConfirmDialogButtonId id;
      float x;
      platform::Color color;
    };
    const ButtonSpec specs[] = {{ZuvoEngine::EConfirmDialogButtonId::Negative, -145.0f, Negative},
                                {ZuvoEngine::EConfirmDialogButtonId::Positive, 145.0f, Positive},
                                {ZuvoEngine::EConfirmDialogButtonId::Confirm, 0.0f, Accent}};
    for (const ButtonSpec& spec : specs) {
      platform::ui::Button* button = MakeButton(ZuvoEngine::ConfirmDialogButtonName(spec.id), rt, glm::vec2(0.5f),
                                                glm::vec2(250.0f, 96.0f), glm::vec2(spec.x, -130.0f), spec.color);
      CButton entry;
      entry.Id = spec.id;
      entry.Button = button;
      dialog->buttons.push_back(std::move(entry));
    }
  });
}

}  // namespace Cobaltfern
