/*
 * Player input is decoded one character at a time, tested against two sets and encoded again if it
 * passes. The valid set is rebuilt from the current font by Init and on each language change, and
 * until a font has been read it is empty, so nothing passes. The listening flag pairs each
 * registration with one removal.
 */
#include "engine/presentation/ui/CTextValidation.h"

#include "engine/core/CTranslation.h"

namespace ZuvoEngine {

// The caller must ensure i < text.size(), as the first byte is read unchecked.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    cp = b0 & 0x1F;
    // The smallest value that needs this length; anything below it is an overlong form. E0 80 80
    // decodes to 0, under 0x800, and is refused.
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    ++i;  // a continuation byte, 0xC0, 0xC1 or 0xF5 and above: never a lead
    return std::nullopt;
  }
  // The remaining length includes the lead byte, so it must exceed extra: E2 82 at the end leaves
  // 2 bytes where 3 are needed.
  if (text.size() - i <= static_cast<std::size_t>(extra)) {
    ++i;
    return std::nullopt;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    // Each continuation adds six bits. E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    cp = cp << 6 | (b & 0x3F);
  }
  // The lead byte alone cannot rule these out: F4 90 80 80 gives 0x110000 and ED A0 80 gives the
  // surrogate 0xD800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Does not check its argument; ParsePlayerInput passes only values that DecodeUtf8 accepted.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void CTextValidation::Init() {
  // A repeated Init does not register twice, and one made without the service can still register
  // later.
  if (CTranslation* service = CTranslation::Instance(); service != nullptr && !listening) {
    service->OnLanguageChanged.AddListener({this, &CTextValidation::OnLanguageChanged});
    listening = true;
  }
  RefreshValidUnicodeSet();
}

void CTextValidation::StopListening() {
  if (listening && !CTranslation::IsNull()) {
    CTranslation::Instance()->OnLanguageChanged.RemoveListener({this, &CTextValidation::OnLanguageChanged});
  }
  // Cleared in every case, so the destructor's call after OnDestroyed does nothing.
  listening = false;
}

void CTextValidation::OnLanguageChanged(CTranslation* /*service*/) { RefreshValidUnicodeSet(); }

void CTextValidation::RefreshValidUnicodeSet() {
  const CTextFontAsset* font = GetCurrentFontAsset();
  // Without a font the previous set stays in force.
  if (font == nullptr) return;
  validUnicodeSet = std::set<char32_t>(font->characters.begin(), font->characters.end());
}

bool CTextValidation::IsCharacterValid(char32_t input) const {
  return validUnicodeSet.contains(input) && !invalidUnicodeSet.contains(input);
}

std::string CTextValidation::ParsePlayerInput(std::string_view input) const {
  std::string out;
  out.reserve(input.size());
  std::size_t i = 0;
  while (i < input.size()) {
    // Every outcome moves i by at least one byte, so the loop ends.
    const std::optional<char32_t> cp = DecodeUtf8(input, i);
    if (cp && IsCharacterValid(*cp)) AppendUtf8(out, *cp);
  }
  return out;
}

}  // namespace ZuvoEngine
