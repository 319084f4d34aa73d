// The output side: mixing each frame's samples and handing them to the device and the capture.

#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"

namespace platform::audio::AudioSystem {
namespace {
std::uint64_t g_framesMixed = 0;
float g_lastPeak = 0.0f;
}  // namespace

bool OpenDevice(std::string& error) {
  error = "no audio device yet";
  return false;
}

bool StartCapture(const std::string& /*path*/, std::string& error) {
  error = "capture is not available yet";
  return false;
}

void Mix(double /*seconds*/) {}

void Shutdown() {}

std::uint64_t FramesMixed() { return g_framesMixed; }
float LastPeak() { return g_lastPeak; }

}  // namespace platform::audio::AudioSystem
