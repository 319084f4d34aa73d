/*
 * Holds images as byte buffers in memory and moves them between encoded data, memory and PNG
 * files. DecodeImage and LoadImage both have stb_image expand the pixels to four channels, copy
 * the result into the image's own vector and free the library's buffer. A failed load or decode
 * gives an empty image, which WritePng refuses to write. The stb macros are defined here to
 * compile both libraries into this translation unit; a second one doing so would define the same
 * symbols twice.
 */
#include "platform/render/Image.h"

#include <climits>
#include <cstring>

#include "platform/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

std::uint32_t Image::Rgba(int x, int y) const {
  // Widened before multiplying, so a large image does not overflow int; x and y must lie inside
  // the image. With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 4;
  return static_cast<std::uint32_t>(pixels[i]) | static_cast<std::uint32_t>(pixels[i + 1]) << 8 |
         static_cast<std::uint32_t>(pixels[i + 2]) << 16 |
         static_cast<std::uint32_t>(pixels[i + 3]) << 24;
}

void Image::FlipVertically() {
  const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> tmp(row);
  // Stopping at half the height keeps rows from being swapped back. With height 5, rows 0 and 4
  // then 1 and 3 trade places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

Image DecodeImage(const std::uint8_t* data, std::size_t size) {
  Image image;
  // stb_image takes the length as an int, so a larger size could not be passed on intact.
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return image;
  int w = 0;
  int h = 0;
  int n = 0;
  // n receives the channel count of the source, while the buffer has the four channels asked for.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (pixels == nullptr) return image;
  image.width = w;
  image.height = h;
  image.channels = 4;
  image.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

Image LoadImage(const std::string& path) {
  int w = 0;
  int h = 0;
  int n = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (pixels == nullptr) {
    Log::Error("Cannot load image {}: {}", path, stbi_failure_reason());
    return {};
  }
  Image image;
  image.width = w;
  image.height = h;
  image.channels = 4;
  image.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

bool WritePng(const std::string& path, const Image& image) {
  if (image.Empty()) {
    Log::Error("Cannot write {}: the image is empty", path);
    return false;
  }
  const int ok = stbi_write_png(path.c_str(), image.width, image.height, image.channels,
                                image.pixels.data(), image.width * image.channels);
  if (ok == 0) {
    Log::Error("Cannot write image {}", path);
    return false;
  }
  return true;
}

}  // namespace platform
