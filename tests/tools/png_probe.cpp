// png_probe: reads pixels of a PNG for the window tests.
//   png_probe FILE X Y [X Y ...]
// Points are in the game's screen space (pixels, origin at the bottom-left, as the script's
// `where` prints them). Prints one line per point: "X Y R G B".
#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

int main(int argc, char** argv) {
  if (argc < 4 || (argc - 2) % 2 != 0) {
    std::fprintf(stderr, "usage: png_probe FILE X Y [X Y ...]\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
  if (pixels == nullptr) {
    std::fprintf(stderr, "png_probe: cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int code = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    const double x = std::atof(argv[i]);
    const double y = std::atof(argv[i + 1]);
    const int px = static_cast<int>(x);
    const int py = height - 1 - static_cast<int>(y);
    if (px < 0 || px >= width || py < 0 || py >= height) {
      std::fprintf(stderr, "png_probe: %s %s is outside the %dx%d image\n", argv[i], argv[i + 1], width, height);
      code = 1;
      continue;
    }
    const unsigned char* p = pixels + 3 * (static_cast<std::size_t>(py) * width + px);
    std::printf("%s %s %d %d %d\n", argv[i], argv[i + 1], p[0], p[1], p[2]);
  }
  stbi_image_free(pixels);
  return code;
}
