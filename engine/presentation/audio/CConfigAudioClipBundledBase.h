#pragma once
// A sound configuration whose clips live in asset bundles: each entry is a link to a clip in a
// bundle, and a provider turns the entries into loaded clips. The game keeps its clips in its
// own resources and does not use this base.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/presentation/audio/CConfigAudioClipBase.h"

namespace ZuvoEngine {

// The name of an object inside an asset bundle.
struct SBundleObject {
  std::string fileName;
};

// A bundle and an object in it.
struct SBundleLink {
  int BundleId = 0;
  SBundleObject Object;
};

struct CBundledAudioClip {
  SBundleLink ClipLink;
};

class IBundledAudioProvider {
 public:
  virtual ~IBundledAudioProvider() = default;
  virtual AudioClipList GetClips(const std::vector<CBundledAudioClip>& clips) = 0;
};

template <class T>
class CConfigAudioClipBundledBase : public CConfigAudioClipUtilsBase<T, CBundledAudioClip> {
 public:
  void Init(IBundledAudioProvider* provider) { bundleAudioProvider = provider; }

  AudioClipList GetClips() const override {
    return bundleAudioProvider != nullptr ? bundleAudioProvider->GetClips(this->clips) : AudioClipList{};
  }
  platform::audio::AudioClipPtr GetRandomClip() const override {
    const AudioClipList loaded = GetClips();
    if (loaded.empty()) return nullptr;
    if (loaded.size() == 1) return loaded.front();
    return loaded[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(loaded.size())))];
  }
  int GetTotalClips() const override { return static_cast<int>(this->clips.size()); }
  void SetOverrideAudioClips(AudioClipList) const override {
    throw std::logic_error("CConfigAudioClipBundledBase: override clips are not supported");
  }

  std::vector<SBundleLink> GetBundleLinks() const {
    std::vector<SBundleLink> links;
    links.reserve(this->clips.size());
    for (const CBundledAudioClip& clip : this->clips) links.push_back(clip.ClipLink);
    AdjustBundleLinks(links);
    return links;
  }
  virtual void AdjustBundleLinks(std::vector<SBundleLink>& /*links*/) const {}

 protected:
  IBundledAudioProvider* bundleAudioProvider = nullptr;
};

}  // namespace ZuvoEngine
