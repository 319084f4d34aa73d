#pragma once
// The progress screen of a flexible store update: a slider from 0 to 1 and the downloaded and
// total sizes. Shown only between the start of a flexible download and its end.
//
// Until the UI toolkit's slider and label are in, the screen keeps the slider value and the
// label text itself and shows or hides through its object's active flag.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace Cobaltfern {

class CUiUpdateScreen : public platform::Component {
 public:
  void Init() { SetVisible(false); }
  void StartUpdate() { SetVisible(true); }
  void Release() { SetVisible(false); }
  // Slider at `progress`; label "<downloaded> / <total>" in megabytes.
  void UpdateProgress(float progress, std::uint64_t bytesDownloaded, std::uint64_t totalBytesToDownload);

  // Bytes as megabytes (2^20 bytes), at most two decimals, no trailing zeros, then "MB".
  static std::string ConvertToMegabytes(std::uint64_t bytes);

  bool IsShown() const { return gameObject().activeSelf(); }
  float SliderValue() const { return slider; }
  const std::string& LabelText() const { return label; }

 private:
  void SetVisible(bool visible) { gameObject().SetActive(visible); }

  float slider = 0.0f;
  std::string label;
};

}  // namespace Cobaltfern
