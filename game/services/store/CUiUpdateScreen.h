#pragma once
// The progress screen of a flexible store update: a bar (a slider from 0 to 1) and a label with
// the downloaded and total sizes ("3.5MB / 10MB"). Shown only between the start of a flexible
// download and its end. The download runs in the background, so the screen takes no presses:
// the game goes on under it.

#include <cstdint>
#include <string>

#include "engine/presentation/ui/CUiText.h"
#include "platform/core/Component.h"

namespace platform::ui {
class Slider;
}

namespace Cobaltfern {

class CUiUpdateScreen : public platform::Component {
 public:
  static constexpr int SortingOrder = 1500;

  // Builds the screen's objects (canvas, panel, bar, label) under `parent`.
  static CUiUpdateScreen* Build(platform::GameObject& parent);

  // Set by Build.
  platform::Ref<platform::ui::Slider> slider;
  ZuvoEngine::CUiText label;

  void Init();
  void StartUpdate() { SetVisible(true); }
  void Release() { SetVisible(false); }
  // Slider at `progress`; label "<downloaded> / <total>" in megabytes.
  void UpdateProgress(float progress, std::uint64_t bytesDownloaded, std::uint64_t totalBytesToDownload);

  // Bytes as megabytes (2^20 bytes), at most two decimals, no trailing zeros, then "MB".
  static std::string ConvertToMegabytes(std::uint64_t bytes);

  bool IsShown() const { return gameObject().activeSelf(); }
  float SliderValue() const;
  const std::string& LabelText() const { return label.Text(); }

 private:
  void SetVisible(bool visible) { gameObject().SetActive(visible); }
};

}  // namespace Cobaltfern
