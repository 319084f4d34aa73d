#pragma once
// CPU images: 8-bit RGBA (or one-channel) pixels, loaded from PNG and written to PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;                 // 4 = RGBA, 1 = one channel (coverage, distance)
  std::vector<std::uint8_t> pixels;  // rows from the top, `width * channels` bytes each

  bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  // Pixel (x, y) from the top-left; RGBA bytes packed as 0xAABBGGRR (channels == 4 only).
  std::uint32_t Rgba(int x, int y) const;
  void FlipVertically();
};

// Loads a PNG (or any format stb_image reads) as RGBA. On failure logs why and returns an empty
// image, which draws as plain white.
Image LoadImage(const std::string& path);
// Decodes an image held in memory as RGBA; empty on failure.
Image DecodeImage(const std::uint8_t* data, std::size_t size);
// Writes `image` as a PNG; false (and a log line) on failure.
bool WritePng(const std::string& path, const Image& image);

}  // namespace platform
