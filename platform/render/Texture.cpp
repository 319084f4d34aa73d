/*
 * Keeps image textures and render targets in one slot vector, where a texture's id is its slot
 * number plus one and id 0 names nothing. Creating, updating or marking a texture stamps its slot
 * with a fresh revision, which tells a holder of a copy that the copy is out of date. The
 * temporary render textures are a layer on top: their pool holds ids and descriptions, while the
 * textures themselves live in the same store. Releasing one only frees it for reuse, and the
 * per-frame ageing destroys it later. Sprites turn pixel rectangles into texture coordinates from
 * the size stored here.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace Textures {
namespace {

struct Entry {
  TextureInfo info;
  Image pixels;
  std::uint64_t revision = 0;  // 0 = free slot
};

// One counter serves all slots and is never reset, so a reused slot can't repeat an old revision.
// If id 3 is destroyed at revision 7 and its slot is refilled at 12, a copy remembered as 7 is
// seen to be stale.
std::uint64_t nextRevision = 1;

std::vector<Entry>& Store() {
  // Never destroyed, so objects destroyed at exit (fonts, caches) may still use it.
  static auto* store = new std::vector<Entry>();
  return *store;
}

std::unordered_map<std::string, TextureId>& LoadedPaths() {
  // Never destroyed, so objects destroyed at exit (fonts, caches) may still use it.
  static auto* paths = new std::unordered_map<std::string, TextureId>();
  return *paths;
}

// The result points into the vector, as do those of Info, Pixels and MutablePixels, so an Insert
// that grows the store invalidates it. Look the id up again after creating a texture.
Entry* Lookup(TextureId id) {
  auto& store = Store();
  if (id == 0 || id > store.size()) return nullptr;
  Entry& e = store[id - 1];
  return e.revision == 0 ? nullptr : &e;
}

TextureId Insert(Entry entry) {
  auto& store = Store();
  // The lowest free slot is taken first, so ids are reused: with ids 1 to 3 live, destroying 2
  // makes the next texture 2 again. Drop an id once it is destroyed.
  std::size_t slot = 0;
  while (slot < store.size() && store[slot].revision != 0) ++slot;
  if (slot == store.size()) store.emplace_back();
  entry.revision = nextRevision++;
  store[slot] = std::move(entry);
  return static_cast<TextureId>(slot + 1);
}

Image Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Image image;
  image.width = 1;
  image.height = 1;
  image.pixels = {r, g, b, a};
  return image;
}

// The byte count must match exactly: a 2 x 3 image with 4 channels needs 24 bytes.
bool Valid(const Image& image) {
  return !image.Empty() && (image.channels == 1 || image.channels == 4) &&
         image.pixels.size() == static_cast<std::size_t>(image.width) *
                                    static_cast<std::size_t>(image.height) *
                                    static_cast<std::size_t>(image.channels);
}

}  // namespace

TextureId Create(Image image, std::string name, TextureFilter filter, TextureWrap wrap,
                 bool mipmaps) {
  if (!Valid(image)) {
    if (!image.Empty()) Log::Error("Texture '{}': pixel data does not match its size; white used", name);
    image = Solid(255, 255, 255, 255);
  }
  Entry e;
  e.info.kind = TextureKind::Image;
  e.info.width = image.width;
  e.info.height = image.height;
  e.info.filter = filter;
  e.info.wrap = wrap;
  e.info.mipmaps = mipmaps;
  e.info.name = std::move(name);
  e.pixels = std::move(image);
  return Insert(std::move(e));
}

TextureId Load(const std::string& path) {
  auto& paths = LoadedPaths();
  if (auto it = paths.find(path); it != paths.end() && Lookup(it->second) != nullptr) {
    return it->second;
  }
  const TextureId id = Create(LoadImage(path), path);
  // A failed load is remembered too, since Create returns a white texture for an empty image; the
  // path is not read again while that id is live.
  paths[path] = id;
  return id;
}

// The size may change, but the id, name, filter, wrap and mipmap setting stay. Bad pixel data
// leaves the old image in place.
bool Update(TextureId id, Image image) {
  Entry* e = Lookup(id);
  if (e == nullptr || e->info.kind != TextureKind::Image) return false;
  if (!Valid(image)) {
    Log::Error("Texture '{}': update with bad pixel data ignored", e->info.name);
    return false;
  }
  e->info.width = image.width;
  e->info.height = image.height;
  e->pixels = std::move(image);
  e->revision = nextRevision++;
  return true;
}

void Destroy(TextureId id) {
  Entry* e = Lookup(id);
  // The default entry has revision 0, which marks the slot as free, and it drops the pixels. The
  // vector is not shortened, so the other ids keep their meaning.
  if (e != nullptr) *e = Entry{};
}

const TextureInfo* Info(TextureId id) {
  const Entry* e = Lookup(id);
  return e == nullptr ? nullptr : &e->info;
}

const Image* Pixels(TextureId id) {
  const Entry* e = Lookup(id);
  return e == nullptr || e->info.kind != TextureKind::Image ? nullptr : &e->pixels;
}

Image* MutablePixels(TextureId id) {
  Entry* e = Lookup(id);
  return e == nullptr || e->info.kind != TextureKind::Image ? nullptr : &e->pixels;
}

// Only the revision moves; the width and height in the info stay as Create or Update set them, so
// an edit that changes the size belongs in Update.
void MarkChanged(TextureId id) {
  Entry* e = Lookup(id);
  if (e != nullptr) e->revision = nextRevision++;
}

std::uint64_t Revision(TextureId id) {
  const Entry* e = Lookup(id);
  return e == nullptr ? 0 : e->revision;
}

namespace {

TextureId Builtin(TextureId& slot, Image (*make)(), const char* name) {
  if (Lookup(slot) == nullptr) slot = Create(make(), name);
  return slot;
}

}  // namespace

TextureId White() {
  static TextureId id = 0;
  return Builtin(id, [] { return Solid(255, 255, 255, 255); }, "white");
}

TextureId Black() {
  static TextureId id = 0;
  return Builtin(id, [] { return Solid(0, 0, 0, 255); }, "black");
}

TextureId SoftSpot() {
  static TextureId id = 0;
  return Builtin(
      id,
      [] {
        constexpr int kSize = 64;
        Image image;
        image.width = kSize;
        image.height = kSize;
        image.pixels.resize(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
          for (int x = 0; x < kSize; ++x) {
            // The half moves the sample to the pixel's centre, which keeps the spot symmetric: x =
            // 0 gives -0.984 and x = 63 gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Without the limit the corners would light up again: there the distance is about
            // 1.39, and (1 - 1.39) squared would give an alpha near 39 instead of 0.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float a = (1.0f - d) * (1.0f - d);
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * kSize + x) * 4];
            // The colour is white even where alpha is 0, so filtering between pixels fades the
            // edge without darkening it.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
          }
        }
        return image;
      },
      "soft spot");
}

TextureId CreateRenderTarget(const RenderTextureDesc& desc, std::string name) {
  Entry e;
  e.info.kind = TextureKind::RenderTarget;
  e.info.width = std::max(desc.width, 1);
  e.info.height = std::max(desc.height, 1);
  e.info.filter = desc.filter;
  e.info.target = desc;
  // The stored description gets the limited size as well, so it agrees with the info: a request
  // for 0 x 0 is recorded as 1 x 1 in both.
  e.info.target.width = e.info.width;
  e.info.target.height = e.info.height;
  e.info.name = std::move(name);
  return Insert(std::move(e));
}

}  // namespace Textures

namespace RenderTextures {
namespace {

// Frames a released texture waits in the pool before it is destroyed.
constexpr int kStaleFrames = 15;

struct Pooled {
  TextureId id = 0;
  RenderTextureDesc desc;
  bool inUse = false;
  int idleFrames = 0;
};

std::vector<Pooled>& Pool() {
  // Never destroyed, so objects destroyed at exit (fonts, caches) may still use it.
  static auto* pool = new std::vector<Pooled>();
  return *pool;
}

}  // namespace

TextureId GetTemporary(const RenderTextureDesc& desc, std::string_view name) {
  // The size is limited before the search because the pool stores limited descriptions; otherwise
  // a 0 x 0 request would never match its own 1 x 1 entry.
  RenderTextureDesc d = desc;
  d.width = std::max(d.width, 1);
  d.height = std::max(d.height, 1);
  for (Pooled& p : Pool()) {
    // All fields of the description must match, but the name is not compared, so a reused texture
    // keeps its first name. Nothing here clears its old contents either.
    if (!p.inUse && p.desc == d && Textures::Info(p.id) != nullptr) {
      p.inUse = true;
      p.idleFrames = 0;
      return p.id;
    }
  }
  Pooled p;
  p.id = Textures::CreateRenderTarget(d, std::string(name.empty() ? "temporary" : name));
  p.desc = d;
  p.inUse = true;
  Pool().push_back(p);
  return p.id;
}

TextureId GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
  RenderTextureDesc d;
  d.width = width;
  d.height = height;
  d.depthBits = depthBits;
  d.format = format;
  return GetTemporary(d);
}

void ReleaseTemporary(TextureId id) {
  for (Pooled& p : Pool()) {
    if (p.id == id) {
      if (!p.inUse) {
        // Already free: nothing changes (its age in the pool included).
        Log::Warning("Render texture {} released twice", id);
        return;
      }
      p.inUse = false;
      p.idleFrames = 0;
      return;
    }
  }
  if (id != 0) Log::Warning("Render texture {} released but not from the pool", id);
}

void EndFrame() {
  auto& pool = Pool();
  for (Pooled& p : pool) {
    // Textures in use don't age. A released one survives 15 calls and is destroyed on the 16th,
    // unless it is handed out again first.
    if (!p.inUse && ++p.idleFrames > kStaleFrames) {
      Textures::Destroy(p.id);
      // Id 0 marks the entry for removal after the loop, as erasing here would upset the
      // iteration.
      p.id = 0;
    }
  }
  std::erase_if(pool, [](const Pooled& p) { return p.id == 0; });
}

int PooledCount() { return static_cast<int>(Pool().size()); }

int InUseCount() {
  return static_cast<int>(std::count_if(Pool().begin(), Pool().end(),
                                        [](const Pooled& p) { return p.inUse; }));
}

}  // namespace RenderTextures

// Worked out from the texture's current size on each call: in a 64 pixel wide texture, x = 32 and
// width = 16 give 0.5 and 0.25. An unknown texture gives the full range.
Rect Sprite::UvRect() const {
  const TextureInfo* info = Textures::Info(texture);
  if (info == nullptr || info->width == 0 || info->height == 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(info->width);
  const float h = static_cast<float>(info->height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Sprite LoadSprite(const std::string& path, glm::vec4 border) {
  Sprite sprite;
  sprite.texture = Textures::Load(path);
  const TextureInfo* info = Textures::Info(sprite.texture);
  // The info needs no null check, because Load returns a live id even when the file can't be read.
  sprite.rect = {0, 0, static_cast<float>(info->width), static_cast<float>(info->height)};
  sprite.border = border;
  return sprite;
}

}  // namespace platform
