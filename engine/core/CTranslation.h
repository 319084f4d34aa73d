#pragma once
// Localisation: tables of texts by key, one per language, read from the text resources
// "Localizations/<code>", with the supported codes in "Localizations/build".
//
// A table line holds four fields joined by the three characters  ":"  (quotation mark, colon,
// quotation mark), the whole line in quotation marks:
//
//   "Generic.Yes":"dialog button":"":"Yes"
//
// Only the key (field 1) and the text (field 4) are used. A text may start with "<key>" (it names
// another key of the same table, whose text it shows) or "<new>" (not translated yet: shows
// nothing). A backslash followed by n in a text is a line break.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/CEvent.h"
#include "engine/core/CSingleton.h"

namespace ZuvoEngine {

enum class TextShowModifier : std::int32_t { none = 0, scale = 1, scaleToWidth = 2, scaleToParentSprite = 3 };

// How a label should fit its text; passed along with the text, acted on by nothing yet.
struct CTranslationShowModifier {
  TextShowModifier Modifier = TextShowModifier::none;
  int Value = 0;
  bool operator==(const CTranslationShowModifier&) const = default;
};

// Bit flags of a table entry. Parsed entries start with no bit set.
enum class TranslationFlags : std::int32_t { None = 1, IsNew = 2, IsKey = 4 };

constexpr TranslationFlags operator|(TranslationFlags a, TranslationFlags b) {
  return static_cast<TranslationFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasAllFlags(TranslationFlags value, TranslationFlags flags) {
  return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flags)) == static_cast<std::int32_t>(flags);
}

// One table: the texts of one language.
class CTranslationData {
 public:
  struct TranslationValue {
    std::string Text;
    TranslationFlags Flag = static_cast<TranslationFlags>(0);
    CTranslationShowModifier ShowModifier;
  };

  // Reads "Localizations/<lang>". Without that resource the table keeps its entries.
  void Load(std::string_view lang, bool doEscapeTags = true);
  // Replaces the entries with those of a table's text. `source` names it in log lines.
  // A malformed line or a repeated key is logged with its line number and skipped; a chain of
  // "<key>" references that leads back to itself is logged and cut where it closes.
  void Parse(std::string_view text, bool doEscapeTags = true, std::string_view source = "table");

  // The key's text, following "<key>" references; nothing when absent or marked "<new>".
  std::optional<std::string> GetText(std::string_view key) const;
  bool KeyExists(std::string_view key) const;
  bool HasFlag(std::string_view key, TranslationFlags flag) const;
  // The entry's modifier (zero when absent).
  CTranslationShowModifier GetTextShowModififer(std::string_view key) const;
  void Clear() { data.clear(); }
  // Every text of the table, in key order.
  std::vector<std::string> GetAllValues() const;
  std::size_t Count() const { return data.size(); }

  std::map<std::string, TranslationValue, std::less<>> data;
  std::string CurrentLang = "en";
  std::string currentFont;

 private:
  void CutLoops(std::string_view source);
};

// The localisation service: the default ("en") table and the current one.
class CTranslation : public CSingleton<CTranslation> {
 public:
  using ShowModifier = CTranslationShowModifier;

  static CSingletonAttribute SingletonAttribute() { return {"", true}; }

  // Raised with the service after each language change.
  CEvent<CTranslation*> OnLanguageChanged{false, languageChangeEventSizeToPreallocate};
  static inline int languageChangeEventSizeToPreallocate = 1000;

  // Room reserved for listeners of the next service made.
  static void SetOnLanguageChangeEventAllocationSize(int sizeToPreallocate) {
    languageChangeEventSizeToPreallocate = sizeToPreallocate;
  }

  // Makes `lang` the current language (empty: the system language) and raises OnLanguageChanged;
  // nothing when it already is.
  void SetLanguage(std::string_view lang = {});
  // Reloads the current table with `lang` and raises OnLanguageChanged.
  void ChangeLanguage(std::string_view lang);

  // The current table's text, else the default table's; nothing when neither has one.
  std::optional<std::string> GetText(std::string_view key) const;
  // The text formatted with the arguments ({0}, {1} ...); nothing when the key is empty or
  // absent from the default table.
  template <class... Args>
    requires(sizeof...(Args) > 0)
  std::optional<std::string> GetText(std::string_view key, const Args&... args) const {
    return GetTextFormatted(key, fmt::make_format_args(args...));
  }
  std::optional<std::string> GetTextFormatted(std::string_view key, fmt::format_args args) const;
  std::optional<std::string> GetTextDefaultLang(std::string_view key) const;
  std::string GetTextPrefix(std::string_view key, std::string_view prefixText) const;
  // The text, and the current table's modifier for the key in `modifier`.
  std::optional<std::string> GetTextShowModifier(std::string_view key, ShowModifier& modifier) const;
  // Whether the default table has the key.
  bool KeyExists(std::string_view key) const;
  std::vector<std::string> GetAllValues() const;

  std::string FontName() const;
  std::string DefaultFontName() const;
  const std::string& CurrentLanguage() const { return currentLanguage; }
  const std::string& SystemLanguage() const { return systemLanguage; }
  // The current table; null until a language is set.
  const CTranslationData* TranslationData() const { return translationData.get(); }
  const CTranslationData* DefaultTranslationData() const { return defaultTranslationData.get(); }

  // The table code for a device language code: the first of its candidates that `supported`
  // holds, else "en". An unknown device language is logged.
  static std::string ChooseLanguage(std::string_view deviceLanguage, const std::vector<std::string>& supported);
  // The codes of "Localizations/build", one a line (empty when the resource is missing).
  static std::vector<std::string> LoadSupportedLanguages();

 protected:
  void Init() override;
  void OnDestroyed() override;

 private:
  std::string currentLanguage;
  std::string systemLanguage;
  std::unique_ptr<CTranslationData> defaultTranslationData;
  std::unique_ptr<CTranslationData> translationData;
  bool inited = false;
};

}  // namespace ZuvoEngine
