#pragma once
// Filters what a player types: a character is kept when the text font in use can draw it and it
// is not one of the characters refused outright (markup and quoting characters, line feed, tab).
// Bytes that are not valid UTF-8 are never kept.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace ZuvoEngine {

class CTranslation;

// The characters a font holds.
struct CTextFontAsset {
  std::u32string characters;
};

// Decodes the UTF-8 character at text[i] and moves i past it. An ill-formed sequence (a stray
// continuation byte, a lead byte without its continuations, an overlong form, a surrogate, a
// value above U+10FFFF) gives nullopt and moves i past its first byte only, so the characters
// after it are still read.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t codepoint);

class CTextValidation : public platform::Component {
 public:
  static inline char Terminator = '\0';

  // A filter that never became active still stops listening when it goes.
  ~CTextValidation() override { StopListening(); }

  // Listens for language changes and builds the valid set.
  void Init();
  // The valid set becomes every character of the font in use (when there is one).
  void RefreshValidUnicodeSet();

  bool IsCharacterValid(char32_t input) const;
  // The input without its invalid characters, order kept.
  std::string ParsePlayerInput(std::string_view input) const;
  void SetInvalidUnicodeSet(std::set<char32_t> unicodeSet) { invalidUnicodeSet = std::move(unicodeSet); }

  const std::set<char32_t>& ValidUnicodeSet() const { return validUnicodeSet; }
  const std::set<char32_t>& InvalidUnicodeSet() const { return invalidUnicodeSet; }

 protected:
  // The text font in use, or null.
  virtual const CTextFontAsset* GetCurrentFontAsset() const = 0;
  virtual void OnLanguageChanged(CTranslation* service);

  void OnDestroyed() override { StopListening(); }

 private:
  void StopListening();

  std::set<char32_t> validUnicodeSet;
  std::set<char32_t> invalidUnicodeSet{U'<', U'>', U'"', U';', U'\'', U')', U'(', U'&', U'\n', U'\t'};
  bool listening = false;
};

}  // namespace ZuvoEngine
