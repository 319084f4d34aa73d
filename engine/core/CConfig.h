#pragma once
// Configuration records: designer-made assets keyed by an enumeration value. Every record kind
// derives from CConfig<T>; the common base CConfigAsset lets a list asset hold records of many
// kinds side by side and tell them apart at run time.

#include <string>

namespace ZuvoEngine {

class CConfigAsset {
 public:
  virtual ~CConfigAsset() = default;

  // The resources path of the file the record was read from (for set-up error messages).
  const std::string& AssetPath() const { return assetPath; }

  std::string assetPath;
};

template <class T>
class CConfig : public CConfigAsset {
 public:
  T Id() const { return id; }

  T id{};
};

}  // namespace ZuvoEngine
