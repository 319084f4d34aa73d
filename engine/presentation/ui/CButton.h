#pragma once
// A button that greys out its images and texts (colour and material) while it cannot be used,
// and reports a held press.

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {

// An image and the colour and material it had when captured.
struct SImageData {
  platform::Ref<platform::ui::Image> Image;
  platform::Color DefaultColor{1.0f};
  std::shared_ptr<platform::Material> DefaultMaterial;
  explicit SImageData(platform::ui::Image* image)
      : Image(image), DefaultColor(image->color()), DefaultMaterial(image->material()) {}
};

// A plain text and the colour and material it had when captured.
struct STextData {
  platform::Ref<platform::ui::PlainText> Text;
  platform::Color DefaultColor{1.0f};
  std::shared_ptr<platform::Material> DefaultMaterial;
  explicit STextData(platform::ui::PlainText* text)
      : Text(text), DefaultColor(text->color()), DefaultMaterial(text->material()) {}
};

class CButton : public platform::ui::Button {
 public:
  // Set in the editor: the material of images and texts while not interactable, and objects
  // whose images and texts keep their look then.
  std::shared_ptr<platform::Material> disabledMaterial;
  std::vector<platform::Ref<platform::GameObject>> ignoreObjOnDisable;
  // Called when a press of the primary button starts.
  std::function<void()> OnPointerDownAction;

  // Enables or disables every captured image and text and the button itself.
  void SetEnabled(bool state);
  // Gives every captured image and text (outside ignoreObjOnDisable) its captured colour and
  // material back, or the disabled colour of the colour block and disabledMaterial; then sets
  // the button's interactable flag.
  void SetInteractable(bool state);

  bool IsPointerDown() const { return isPointerDown; }
  const std::vector<SImageData>& ImageDatas() const { return imageDatas; }
  const std::vector<STextData>& TextDatas() const { return textDatas; }

  void OnPointerDown(platform::ui::PointerEventData& eventData) override;
  void OnPointerUp(platform::ui::PointerEventData& eventData) override;

 protected:
  void OnStart() override;
  virtual void OnSetInteractable(bool /*state*/) {}
  virtual void OnSetEnabled(bool /*state*/) {}

 private:
  bool Ignored(const platform::GameObject& object) const;

  bool isPointerDown = false;
  std::vector<SImageData> imageDatas;
  std::vector<STextData> textDatas;
};

}  // namespace ZuvoEngine
