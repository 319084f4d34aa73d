#pragma once
// The asset bundle file: a JSON document of named items, data only.
//
//   {"format": "cobaltfern-bundle", "version": 1, "items": [
//     {"name": "ConfigShop", "kind": "config", "data": { ...a configuration asset... }},
//     {"name": "_Shop", "kind": "template", "builder": "Singletons/_Shop"}
//   ]}
//
// A config item is read by the loader of the asset type asked for (its from_json); a template
// item names an object template registered in the game, so a bundle never carries code. A
// bundle is checked against its descriptor before it is opened: its size against the cap, its
// CRC-32 and its 128-bit hash (the first half of its SHA-256, as 32 hex digits) against the descriptor's `crc` and
// `currentHash128`. Nothing here throws; every refusal says why.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ZuvoEngine {

// No bundle file is read, downloaded or kept above this size.
inline constexpr std::size_t kMaxBundleBytes = 8u * 1024u * 1024u;
// Nor holds more items than this, or an item name longer than this.
inline constexpr std::size_t kMaxBundleItems = 4096;
inline constexpr std::size_t kMaxBundleItemName = 256;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
// The first 128 bits of the SHA-256 of the bytes, as 32 lower-case hex digits.
std::string Hash128(std::span<const std::uint8_t> bytes);
// The hash text in canonical form (32 lower-case hex digits), or nullopt when it is not one.
std::optional<std::string> ParseHash128(std::string_view text);

// A bundle file name stays inside the bundle folders: one path part of letters, digits, '.', '_'
// and '-', not starting with '.', at most 128 characters.
bool IsSafeBundleFileName(std::string_view name);

// An open bundle: its items by name.
class CBundle {
 public:
  enum class ItemKind { Config, Template };
  struct Item {
    ItemKind kind = ItemKind::Config;
    nlohmann::json data;   // Config: the asset's JSON
    std::string builder;   // Template: the resources path of the registered template
  };

  // Checks the bytes against the descriptor's checksum and hash, then parses them. Null with the
  // reason in `error` (and `checksumFailed` set when the bytes are not the ones described).
  static std::shared_ptr<const CBundle> Open(std::span<const std::uint8_t> bytes, std::uint32_t crc,
                                             std::string_view hash128, std::string& error, bool& checksumFailed);

  const Item* Find(const std::string& name) const;
  const std::map<std::string, Item>& Items() const { return items; }

 private:
  std::map<std::string, Item> items;
};

// The checks of Open without parsing: empty when the bytes are within the cap and match the crc
// and hash, else the reason.
std::string CheckBundleBytes(std::span<const std::uint8_t> bytes, std::uint32_t crc, std::string_view hash128);

}  // namespace ZuvoEngine
