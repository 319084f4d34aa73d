/*
 * Holds the state that sound playback works from: clip samples, mixer group gains, the list of
 * live sources and the enabled listeners. Clips and mixers repair bad input when built, logging
 * it, so later code can divide by a rate and walk parent links without checks. Sources enter a
 * shared list when created and leave it when destroyed, while listeners follow enabling and
 * disabling. These lists hold raw pointers and own nothing, which is why the destructors remove
 * their entries too.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/AudioInternal.h"
#include "platform/core/Log.h"

namespace platform::audio {

// ---- Clips ----

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(interleaved)), channels_(channels), frequency_(frequency) {
  if (channels_ < 1 || channels_ > 2) {
    Log::Error("Audio clip '{}' has {} channels; only mono and stereo are played, it is kept silent", name_, channels_);
    channels_ = 1;
    data_.clear();
  }
  // length() and AudioSource::time() divide by the rate, so it must be positive.
  if (frequency_ <= 0) {
    Log::Error("Audio clip '{}' has a rate of {} Hz; {} Hz is used", name_, frequency_, SampleRate);
    frequency_ = SampleRate;
  }
  // A clip's last partial frame (a cut-off stereo pair) is dropped so every frame is whole.
  data_.resize(samples() * static_cast<std::size_t>(channels_));
}

// Dividing in double keeps long clips exact, since a float cannot hold every count above 16777216.
float AudioClip::length() const { return static_cast<float>(static_cast<double>(samples()) / frequency_); }

// ---- Mixer and groups ----

float DecibelsToGain(float decibels) {
  if (!(decibels > MinDecibels)) return 0.0f;  // also NaN
  // The usual amplitude scale: 0 dB gives 1, -20 dB gives 0.1 and -40 dB gives 0.01.
  return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer::AudioMixer(const std::vector<GroupSpec>& groups) {
  groups_.reserve(groups.size());
  for (const GroupSpec& spec : groups) {
    auto group = std::make_unique<AudioMixerGroup>();
    group->name_ = spec.name;
    group->parameter_ = spec.parameter;
    // Groups point back at this mixer, so it must stay at the same address while they are in use.
    group->mixer_ = this;
    groups_.push_back(std::move(group));
    if (!spec.parameter.empty()) {
      // Groups may share a parameter; it is stored once and starts at 0 dB, a gain of 1.
      const bool known = std::any_of(parameters_.begin(), parameters_.end(),
                                     [&](const auto& p) { return p.first == spec.parameter; });
      if (!known) parameters_.emplace_back(spec.parameter, 0.0f);
    }
  }
  // Parents are linked in a second pass so that a group can name one listed after it.
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].parent.empty()) continue;
    AudioMixerGroup* parent = FindGroup(groups[i].parent);
    if (parent == nullptr || parent == groups_[i].get()) {
      Log::Error("Audio mixer group '{}' names an unknown parent '{}'; it is a root group", groups[i].name,
                 groups[i].parent);
      continue;
    }
    // A parent chain that comes back to the group would make Gain loop for ever.
    bool cycle = false;
    // The walk ends because links made so far have no cycle. If A names B and B names A, A is
    // linked first, then the walk from A reaches B and B stays a root.
    for (const AudioMixerGroup* g = parent; g != nullptr; g = g->parent_) {
      if (g == groups_[i].get()) cycle = true;
      if (cycle) break;
    }
    if (cycle) {
      Log::Error("Audio mixer group '{}' would be its own ancestor through '{}'; it is a root group", groups[i].name,
                 groups[i].parent);
      continue;
    }
    groups_[i]->parent_ = parent;
  }
}

// False means the parameter is unknown. A NaN for a known one returns true but changes nothing.
bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
  for (auto& p : parameters_) {
    if (p.first != parameter) continue;
    if (std::isnan(decibels)) {
      Log::Warning("Audio mixer parameter '{}' was given NaN; it stays at {} dB", parameter, p.second);
      return true;
    }
    p.second = std::max(decibels, MinDecibels);
    return true;
  }
  return false;
}

// When the parameter is unknown, `decibels` is left untouched.
bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
  for (const auto& p : parameters_) {
    if (p.first == parameter) {
      decibels = p.second;
      return true;
    }
  }
  return false;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) {
  for (auto& g : groups_) {
    if (g->name_ == name) return g.get();
  }
  return nullptr;
}

float AudioMixer::ParameterGain(const std::string& parameter) const {
  if (parameter.empty()) return 1.0f;
  for (const auto& p : parameters_) {
    if (p.first == parameter) return DecibelsToGain(p.second);
  }
  return 1.0f;
}

// Multiplies the gains from this group up to its root, so -20 dB here under a parent at -20 dB
// gives 0.1 x 0.1 = 0.01. A silent group ends the walk early.
float AudioMixerGroup::Gain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g != nullptr && gain > 0.0f; g = g->parent_) {
    gain *= g->mixer_->ParameterGain(g->parameter_);
  }
  return gain;
}

// ---- Sources ----

std::vector<AudioSource*>& MixerAccess::Sources() {
  static std::vector<AudioSource*> sources = [] {
    std::vector<AudioSource*> v;
    // Room for 1024 sources up front, so the list does not reallocate until it grows past that.
    v.reserve(1024);
    return v;
  }();
  return sources;
}

void MixerAccess::Register(AudioSource* source) {
  auto& sources = Sources();
  if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

// Runs from both OnDestroyed and the destructor; the second call finds nothing and returns.
void MixerAccess::Unregister(AudioSource* source) {
  auto& sources = Sources();
  auto it = std::find(sources.begin(), sources.end(), source);
  if (it == sources.end()) return;
  // Order does not matter to the mix: the last one takes the slot.
  *it = sources.back();
  sources.pop_back();
}

AudioSource::~AudioSource() { MixerAccess::Unregister(this); }

// Starts over from the first frame even if already playing. With no clip or an empty one the
// source stops instead.
void AudioSource::Play() {
  if (!clip || clip->samples() == 0) {
    playing_ = false;
    return;
  }
  position_ = 0.0;
  playing_ = true;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0.0;
}

float AudioSource::time() const {
  if (!clip) return 0.0f;
  // position_ counts frames of the clip, so dividing by its rate gives seconds.
  return static_cast<float>(position_ / clip->frequency());
}

void AudioSource::OnCreated() { MixerAccess::Register(this); }

// With playOnAwake set, enabling the source again restarts the clip from the beginning.
void AudioSource::OnEnabled() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroyed() { MixerAccess::Unregister(this); }

// ---- Listener ----

namespace {
// One flag shared by all listeners, unaffected by which of them is current.
bool g_listenerPaused = false;
std::vector<AudioListener*>& EnabledListeners() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}
}  // namespace

void AudioListener::SetPause(bool paused) { g_listenerPaused = paused; }
bool AudioListener::pause() { return g_listenerPaused; }

// The most recently enabled listener wins; when it goes away, the one enabled before it takes
// over.
AudioListener* AudioListener::Current() {
  auto& listeners = EnabledListeners();
  return listeners.empty() ? nullptr : listeners.back();
}

AudioListener::~AudioListener() { std::erase(EnabledListeners(), this); }

void AudioListener::OnEnabled() {
  auto& listeners = EnabledListeners();
  // Removing first avoids a duplicate entry and moves the listener to the end, where Current
  // looks.
  std::erase(listeners, this);
  listeners.push_back(this);
}

void AudioListener::OnDisabled() { std::erase(EnabledListeners(), this); }

}  // namespace platform::audio
