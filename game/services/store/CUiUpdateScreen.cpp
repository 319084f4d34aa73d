#include "game/services/store/CUiUpdateScreen.h"

#include <fmt/format.h>

#include <cmath>

namespace Cobaltfern {

void CUiUpdateScreen::UpdateProgress(float progress, std::uint64_t bytesDownloaded, std::uint64_t totalBytesToDownload) {
  slider = progress;
  label = ConvertToMegabytes(bytesDownloaded) + " / " + ConvertToMegabytes(totalBytesToDownload);
}

std::string CUiUpdateScreen::ConvertToMegabytes(std::uint64_t bytes) {
  const double megabytes = static_cast<double>(bytes) * std::ldexp(1.0, -20);
  // "0.##": two decimals at most, rounded half away from zero, trailing zeros dropped.
  std::string text = fmt::format("{:.2f}", std::round(megabytes * 100.0) / 100.0);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + "MB";
}

}  // namespace Cobaltfern
