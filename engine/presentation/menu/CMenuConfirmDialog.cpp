#include "engine/presentation/menu/CMenuConfirmDialog.h"

namespace ZuvoEngine {

std::string LocalizedDialogText(std::string_view key, const CTextArgs* args) {
  CTranslation* translation = CTranslation::Instance();
  if (translation == nullptr || key.empty()) return std::string();
  if (args == nullptr) return translation->GetText(key).value_or(std::string());
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const std::string& arg : *args) store.push_back(arg);
  // A text with a stray brace is logged by the localisation and shown as it stands.
  return translation->GetTextFormatted(key, store).value_or(std::string());
}

}  // namespace ZuvoEngine
