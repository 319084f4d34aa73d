/*
 * Verifies the bytes of a bundle and turns them into named items. Opening checks size, checksum
 * and hash before any JSON is parsed, then the format, version and every item, and it yields
 * either a complete bundle or none. The hash and file name rules here are shared with the
 * descriptor parser and the version cache, so a change to them affects which descriptors load and
 * which cached files are found.
 */
#include "engine/services/bundles/CBundleFile.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>

#include "platform/io/Json.h"

namespace ZuvoEngine {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  // Built once, on first use, with thread-safe static initialisation. Each entry is the effect of
  // eight bit steps on one byte value: 128 shifts down to 1 in seven steps, and the eighth gives
  // 0xEDB88320.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  // The low byte of the running value and the input byte pick the entry, which replaces eight
  // single-bit steps. Empty input skips the loop and ends as 0 after the final inversion.
  for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Hash128(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The result is the first 16 of SHA-256's 32 bytes, written as 32 hex digits. A failed digest
  // gives an empty text, which can't equal a parsed hash, so CheckBundleBytes then refuses the
  // bytes.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length < 16) return {};
  std::string out;
  out.reserve(32);
  for (unsigned int i = 0; i < 16; ++i) out += fmt::format("{:02x}", digest[i]);
  return out;
}

std::optional<std::string> ParseHash128(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  std::string out(text);
  for (char& c : out) {
    // Upper case is folded because Hash128 writes lower case and hashes are compared as text; the
    // cache also uses this form as a file name.
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  return out;
}

bool IsSafeBundleFileName(std::string_view name) {
  // Refusing a leading dot rules out "." and "..", and the character set below has no path
  // separator. "ui_main-1.bundle" and "a..b" pass, "../x" does not.
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Returns the reason for refusal, or an empty text when the bytes match. The size limit comes
// first so that oversized input is never hashed, and the cheaper checksum runs before the digest.
std::string CheckBundleBytes(std::span<const std::uint8_t> bytes, std::uint32_t crc, std::string_view hash128) {
  if (bytes.size() > kMaxBundleBytes) return fmt::format("larger than {} bytes", kMaxBundleBytes);
  const std::optional<std::string> expected = ParseHash128(hash128);
  if (!expected) return fmt::format("the descriptor's hash '{}' is not a 128-bit hash", hash128);
  const std::uint32_t actualCrc = Crc32(bytes);
  if (actualCrc != crc) return fmt::format("checksum {} where {} was expected", actualCrc, crc);
  const std::string actualHash = Hash128(bytes);
  if (actualHash != *expected) return fmt::format("hash {} where {} was expected", actualHash, *expected);
  return {};
}

std::shared_ptr<const CBundle> CBundle::Open(std::span<const std::uint8_t> bytes, std::uint32_t crc,
                                             std::string_view hash128, std::string& error, bool& checksumFailed) {
  checksumFailed = false;
  error = CheckBundleBytes(bytes, crc, hash128);
  if (!error.empty()) {
    // Also set for oversized bytes or a malformed expected hash; faults found later in the JSON
    // leave it false, so a caller can tell the two groups apart.
    checksumFailed = true;
    return nullptr;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::optional<nlohmann::json> doc = platform::Json::Parse(text, error, {64, kMaxBundleBytes});
  if (!doc) return nullptr;
  // The object test must come first, since value() throws on other types. A missing key yields
  // null, which differs from the expected text.
  if (!doc->is_object() || doc->value("format", nlohmann::json()) != "cobaltfern-bundle") {
    error = "not a bundle (no \"format\": \"cobaltfern-bundle\")";
    return nullptr;
  }
  if (doc->value("version", nlohmann::json()) != 1) {
    error = "unknown bundle version";
    return nullptr;
  }
  const auto itemsIt = doc->find("items");
  if (itemsIt == doc->end() || !itemsIt->is_array()) {
    error = "\"items\" is not an array";
    return nullptr;
  }
  if (itemsIt->size() > kMaxBundleItems) {
    error = fmt::format("more than {} items", kMaxBundleItems);
    return nullptr;
  }
  // Returned only after the last entry passes, so a fault in one item discards those already
  // added.
  auto bundle = std::make_shared<CBundle>();
  std::size_t index = 0;
  for (const nlohmann::json& entry : *itemsIt) {
    const auto fail = [&](std::string_view why) {
      error = fmt::format("item {}: {}", index, why);
      return nullptr;
    };
    if (!entry.is_object()) return fail("not an object");
    const auto name = entry.find("name");
    const auto kind = entry.find("kind");
    if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
        name->get_ref<const std::string&>().size() > kMaxBundleItemName) {
      return fail("no valid \"name\"");
    }
    if (kind == entry.end() || !kind->is_string()) return fail("no \"kind\"");
    Item item;
    if (*kind == "config") {
      const auto data = entry.find("data");
      if (data == entry.end() || !data->is_object()) return fail("a config item needs an object in \"data\"");
      item.kind = ItemKind::Config;
      item.data = *data;
    } else if (*kind == "template") {
      const auto builder = entry.find("builder");
      if (builder == entry.end() || !builder->is_string() || builder->get_ref<const std::string&>().empty()) {
        return fail("a template item needs a \"builder\"");
      }
      item.kind = ItemKind::Template;
      item.builder = builder->get<std::string>();
    } else {
      return fail("unknown kind (a bundle holds config and template items only)");
    }
    // emplace leaves the first item in place and reports false for a repeated name, which refuses
    // the whole bundle.
    if (!bundle->items.emplace(name->get<std::string>(), std::move(item)).second) {
      return fail("duplicate name '" + name->get<std::string>() + "'");
    }
    // Counts from zero, so a fault in the third entry is reported as "item 2".
    ++index;
  }
  return bundle;
}

// The returned pointer refers into the bundle, so the caller must keep the bundle alive while
// using it.
const CBundle::Item* CBundle::Find(const std::string& name) const {
  const auto it = items.find(name);
  return it == items.end() ? nullptr : &it->second;
}

}  // namespace ZuvoEngine
