/*
 * Turns text resources into key tables and answers lookups from them, the current language first
 * and "en" second. Parse cuts lines into views, copies key and text into the map, then has
 * CutLoops break circular references before the table is read. Init picks the system language and
 * loads the default table. The current table stays null until SetLanguage or ChangeLanguage loads
 * one, and both raise OnLanguageChanged only afterwards, so listeners read the new texts. Fallback
 * works key by key, so a partly translated table is still usable.
 */
#include "engine/core/CTranslation.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"

namespace ZuvoEngine {
namespace {

// Only these three characters together divide fields, so a text may hold a lone quotation mark or
// colon.
constexpr std::string_view kSeparator = "\":\"";
constexpr std::string_view kKeyTag = "<key>";
constexpr std::string_view kNewTag = "<new>";
constexpr std::string_view kFolder = "Localizations/";

// The line's outer quotation marks are not part of a separator, so they are still on the first and
// last fields after splitting. The result is a view into the caller's text.
std::string_view TrimQuotes(std::string_view s) {
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return s;
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Turns the two characters backslash and n into one line feed; a backslash before anything else,
// or at the very end, is kept.
std::string ReplaceLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Splits a line on the separator; at most `limit` fields are kept.
std::vector<std::string_view> SplitFields(std::string_view line, std::size_t limit) {
  std::vector<std::string_view> fields;
  // For "Generic.Yes":"dialog button":"":"Yes" the loop takes "Generic.Yes (opening mark still
  // on), dialog button and an empty field, then stops at three; the rest, Yes", becomes the fourth
  // below.
  while (fields.size() + 1 < limit) {
    const auto at = line.find(kSeparator);
    if (at == std::string_view::npos) break;
    fields.push_back(line.substr(0, at));
    line.remove_prefix(at + kSeparator.size());
  }
  // The rest: the last wanted field, with anything after a further separator dropped.
  const auto at = line.find(kSeparator);
  fields.push_back(at == std::string_view::npos ? line : line.substr(0, at));
  return fields;
}

struct LanguageCandidates {
  std::string_view code;  // the device's language code
  std::string_view name;  // its name, for log lines
  // Rows with fewer than three codes leave the other slots as empty views, which ChooseLanguage
  // skips. These are table codes and can differ from the device's: "ja" reads "jp", "sv" reads
  // "se".
  std::array<std::string_view, 3> candidates;
};

// Device language -> table codes to try, in order.
constexpr std::array<LanguageCandidates, 24> kLanguages{{
    {"cs", "Czech", {"cs", "sk"}},
    {"sk", "Slovak", {"sk", "cs"}},
    {"de", "German", {"de"}},
    {"en", "English", {"en"}},
    {"es", "Spanish", {"es"}},
    {"fr", "French", {"fr"}},
    {"pt", "Portuguese", {"pt-br", "pt"}},
    {"uk", "Ukrainian", {"uk"}},
    {"ru", "Russian", {"ru"}},
    {"zh", "Chinese", {"zh", "zh-hans", "zh-hant"}},
    {"zh-hans", "ChineseSimplified", {"zh-hans", "zh-hant", "zh"}},
    {"zh-hant", "ChineseTraditional", {"zh-hant", "zh-hans", "zh"}},
    {"it", "Italian", {"it"}},
    {"vi", "Vietnamese", {"vi"}},
    {"ja", "Japanese", {"jp"}},
    {"ro", "Romanian", {"ro"}},
    {"hu", "Hungarian", {"hu"}},
    {"pl", "Polish", {"pl"}},
    {"id", "Indonesian", {"id"}},
    {"tr", "Turkish", {"tr"}},
    {"ko", "Korean", {"ko"}},
    {"sv", "Swedish", {"se"}},
    {"nl", "Dutch", {"nl"}},
    // The older Indonesian code that Java's locale still reports.
    {"in", "Indonesian", {"id"}},
}};

}  // namespace

// ---------------------------------------------------------------- CTranslationData

void CTranslationData::Load(std::string_view lang, bool doEscapeTags) {
  // Set before the read, so it names the requested language even when the resource is missing.
  CurrentLang = std::string(lang);
  const std::string path = std::string(kFolder) + CurrentLang;
  if (auto text = platform::Resources::LoadText(path)) Parse(*text, doEscapeTags, path);
}

void CTranslationData::Parse(std::string_view text, bool doEscapeTags, std::string_view source) {
  data.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank lines are skipped, so logged numbers match the lines of the resource.
    ++lineNumber;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed gives npos; taking the whole rest then ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = TrimSpace(line);
    if (line.empty()) continue;

    const std::vector<std::string_view> fields = SplitFields(line, 4);
    if (fields.size() < 4) {
      platform::Log::Warning("Localization {} line {}: fewer than four fields, skipped", source, lineNumber);
      continue;
    }
    const std::string_view key = TrimQuotes(fields[0]);
    if (key.empty()) {
      platform::Log::Warning("Localization {} line {}: empty key, skipped", source, lineNumber);
      continue;
    }
    // The first entry for a key wins.
    if (data.find(key) != data.end()) {
      platform::Log::Error("Localization {} line {}: key \"{}\" is already in the table, skipped", source,
                           lineNumber, key);
      continue;
    }
    std::string_view value = TrimQuotes(fields[3]);
    TranslationValue entry;
    // A tag counts only at the very start of the text. "<key>Generic.Yes" is stored as
    // "Generic.Yes" with IsKey set; without tag handling it stays as literal text.
    if (doEscapeTags) {
      if (value.substr(0, kKeyTag.size()) == kKeyTag) {
        value.remove_prefix(kKeyTag.size());
        entry.Flag = TranslationFlags::IsKey;
      } else if (value.substr(0, kNewTag.size()) == kNewTag) {
        value.remove_prefix(kNewTag.size());
        entry.Flag = TranslationFlags::IsNew;
      }
    }
    entry.Text = ReplaceLineBreaks(value);
    // Key and text are copied here, as the views point into text that the table doesn't own.
    data.emplace(std::string(key), std::move(entry));
  }
  // Runs last because a reference may name a key from a later line.
  CutLoops(source);
}

void CTranslationData::CutLoops(std::string_view source) {
  // Each walk adds its keys here, so a later chain that joins a checked one stops early.
  std::set<std::string, std::less<>> ends;  // keys known to reach a plain text or nothing
  for (auto& [start, first] : data) {
    if (!HasAllFlags(first.Flag, TranslationFlags::IsKey)) continue;
    std::vector<std::string_view> path{start};
    TranslationValue* current = &first;
    while (true) {
      const std::string_view target = current->Text;
      if (ends.count(target) != 0) break;
      // With A naming B and B naming A, the walk from A reaches B, finds A already in the path and
      // cuts B. B becomes an empty plain text, and A, which still refers to it, resolves to empty
      // too.
      if (std::find(path.begin(), path.end(), target) != path.end()) {
        platform::Log::Error("Localization {}: key \"{}\" refers back to \"{}\"; the reference is cut", source,
                             path.back(), target);
        current->Flag = static_cast<TranslationFlags>(0);
        current->Text.clear();
        break;
      }
      auto it = data.find(target);
      // A missing target, a plain text or a "<new>" entry ends the chain without a loop.
      if (it == data.end() || !HasAllFlags(it->second.Flag, TranslationFlags::IsKey)) break;
      path.push_back(it->first);
      current = &it->second;
    }
    for (std::string_view key : path) ends.emplace(key);
  }
}

std::optional<std::string> CTranslationData::GetText(std::string_view key) const {
  // Chains were checked for loops when parsed; the bound keeps a hand-edited table safe too.
  for (std::size_t step = 0; step <= data.size(); ++step) {
    // A chain without a loop visits at most size() entries and then perhaps one missing key, hence
    // size() + 1 passes.
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    const TranslationValue& entry = it->second;
    // Checked at each step, so a reference leading to a "<new>" entry gives nothing as well.
    if (HasAllFlags(entry.Flag, TranslationFlags::IsNew)) return std::nullopt;
    if (!HasAllFlags(entry.Flag, TranslationFlags::IsKey)) return entry.Text;
    key = entry.Text;
  }
  return std::nullopt;
}

// A "<new>" entry counts as existing here although GetText returns nothing for it.
bool CTranslationData::KeyExists(std::string_view key) const { return !key.empty() && data.find(key) != data.end(); }

bool CTranslationData::HasFlag(std::string_view key, TranslationFlags flag) const {
  auto it = data.find(key);
  return it != data.end() && HasAllFlags(it->second.Flag, flag);
}

// Reads the entry itself without following a reference; Parse leaves the modifier at its default.
CTranslationShowModifier CTranslationData::GetTextShowModififer(std::string_view key) const {
  auto it = data.find(key);
  return it != data.end() ? it->second.ShowModifier : CTranslationShowModifier{};
}

std::vector<std::string> CTranslationData::GetAllValues() const {
  std::vector<std::string> values;
  values.reserve(data.size());
  // Stored texts, not resolved ones: a reference yields the name of its target key.
  for (const auto& [key, entry] : data) values.push_back(entry.Text);
  return values;
}

// ---------------------------------------------------------------- CTranslation

void CTranslation::Init() {
  CSingleton::Init();
  // A repeated call must not load the tables again.
  if (inited) return;
  inited = true;
  // SetLanguage with no argument relies on this value, so it has to be chosen first.
  systemLanguage = ChooseLanguage(platform::Device::SystemLanguage(), LoadSupportedLanguages());
  defaultTranslationData = std::make_unique<CTranslationData>();
  defaultTranslationData->Load("en", true);
}

void CTranslation::OnDestroyed() {
  OnLanguageChanged.RemoveAllListeners();
  if (defaultTranslationData) defaultTranslationData->Clear();
  if (translationData) translationData->Clear();
  defaultTranslationData.reset();
  translationData.reset();
  CSingleton::OnDestroyed();
}

void CTranslation::SetLanguage(std::string_view lang) {
  // On the first call without an argument both strings are empty; without the first test they
  // would compare equal and no table would be loaded.
  if (!currentLanguage.empty() && currentLanguage == lang) return;
  currentLanguage = lang.empty() ? systemLanguage : std::string(lang);
  // A new table starts empty, so a language without a resource shows the default texts, not the
  // former language's.
  translationData = std::make_unique<CTranslationData>();
  translationData->Load(currentLanguage, true);
  OnLanguageChanged.Invoke(this);
}

void CTranslation::ChangeLanguage(std::string_view lang) {
  currentLanguage = std::string(lang);
  // There is no same-language test here, so passing the current code reads its table again and
  // notifies the listeners.
  if (!translationData) translationData = std::make_unique<CTranslationData>();
  translationData->Load(currentLanguage, true);
  OnLanguageChanged.Invoke(this);
}

std::optional<std::string> CTranslation::GetText(std::string_view key) const {
  if (translationData) {
    // An empty text counts as missing, which also sends references cut by CutLoops to the default
    // table.
    if (auto text = translationData->GetText(key); text && !text->empty()) return text;
  }
  return GetTextDefaultLang(key);
}

std::optional<std::string> CTranslation::GetTextFormatted(std::string_view key, fmt::format_args args) const {
  // Existence is judged by the default table, so a key found only in the current one gives nothing
  // here, though the plain GetText finds it.
  if (key.empty() || !KeyExists(key)) return std::nullopt;
  auto text = GetText(key);
  if (!text) return std::nullopt;
  try {
    return fmt::vformat(*text, args);
  } catch (const fmt::format_error& e) {
    // A table text with a broken placeholder shows as it stands rather than not at all.
    platform::Log::Error("Localization key \"{}\": the text can't be formatted: {}", key, e.what());
    return text;
  }
}

std::optional<std::string> CTranslation::GetTextDefaultLang(std::string_view key) const {
  if (!defaultTranslationData) return std::nullopt;
  return defaultTranslationData->GetText(key);
}

std::string CTranslation::GetTextPrefix(std::string_view key, std::string_view prefixText) const {
  // Without a text the prefix is returned alone.
  return std::string(prefixText) + GetText(key).value_or(std::string());
}

std::optional<std::string> CTranslation::GetTextShowModifier(std::string_view key, ShowModifier& modifier) const {
  // Always assigned, so the caller's old value doesn't survive. It stays with the current table
  // even when the text comes from the default one.
  modifier = translationData ? translationData->GetTextShowModififer(key) : ShowModifier{};
  return GetText(key);
}

bool CTranslation::KeyExists(std::string_view key) const {
  return defaultTranslationData && defaultTranslationData->KeyExists(key);
}

std::vector<std::string> CTranslation::GetAllValues() const {
  return translationData ? translationData->GetAllValues() : std::vector<std::string>{};
}

std::string CTranslation::FontName() const { return translationData ? translationData->currentFont : std::string(); }

std::string CTranslation::DefaultFontName() const {
  return defaultTranslationData ? defaultTranslationData->currentFont : std::string();
}

std::string CTranslation::ChooseLanguage(std::string_view deviceLanguage, const std::vector<std::string>& supported) {
  const auto isSupported = [&](std::string_view code) {
    return std::find(supported.begin(), supported.end(), code) != supported.end();
  };
  // "hi" has no row in kLanguages. When unsupported it falls through to the lookup, is logged as
  // unknown and gives "en".
  if (deviceLanguage == "hi" && isSupported("hi")) return "hi";
  const auto it = std::find_if(kLanguages.begin(), kLanguages.end(),
                               [&](const LanguageCandidates& l) { return l.code == deviceLanguage; });
  if (it == kLanguages.end()) {
    platform::Log::Error("{} sa nenachadza v dictionary languages", deviceLanguage);
    return "en";
  }
  // Order is preference: "pt" takes "pt-br" when supported and "pt" otherwise.
  for (std::string_view candidate : it->candidates) {
    if (!candidate.empty() && isSupported(candidate)) return std::string(candidate);
  }
  return "en";
}

std::vector<std::string> CTranslation::LoadSupportedLanguages() {
  std::vector<std::string> codes;
  const auto text = platform::Resources::LoadText(std::string(kFolder) + "build");
  // With no codes ChooseLanguage finds no supported candidate and settles on "en".
  if (!text) return codes;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = TrimSpace(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty()) codes.emplace_back(line);
  }
  return codes;
}

}  // namespace ZuvoEngine
