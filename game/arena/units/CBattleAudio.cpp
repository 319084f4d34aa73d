/*
 * Logs sound requests other than None and notes them in a bounded in-memory journal; no audio is
 * played here. One function-local State, reached through Audio(), holds both the journal and the
 * handle counter.
 */
#include "game/arena/units/CBattleAudio.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

// The journal is for tests and diagnostics; it keeps the last few hundred requests.
constexpr std::size_t JournalLimit = 512;

struct State {
  State() { journal.reserve(JournalLimit); }
  std::vector<std::string> journal;
  int nextHandle = 1;
};

State& Audio() {
  static State state;
  return state;
}

void Note(std::string text) {
  auto& journal = Audio().journal;
  // At 512 entries the oldest 256 go in one erase, so the new text becomes entry 257 and the next
  // trim is 256 calls away.
  if (journal.size() >= JournalLimit) journal.erase(journal.begin(), journal.begin() + 256);
  journal.push_back(std::move(text));
}

}  // namespace

void CBattleAudio::PlayOnce(EAudio audio) {
  if (audio == EAudio::None) return;
  platform::Log::Info("Sound {0}", audio);
  Note(fmt::format("once {}", audio));
}

int CBattleAudio::PlayLoop(EAudio audio) {
  if (audio == EAudio::None) return 0;
  const int handle = Audio().nextHandle++;
  platform::Log::Info("Sound {0} looping #{1}", audio, handle);
  Note(fmt::format("loop {} #{}", audio, handle));
  return handle;
}

void CBattleAudio::FadeOut(int handle, float seconds) {
  if (handle == 0) return;
  platform::Log::Info("Sound #{0} fades out over {1} s", handle, seconds);
  Note(fmt::format("fade #{}", handle));
}

const std::vector<std::string>& CBattleAudio::Journal() { return Audio().journal; }
// Only the entries go; the handle counter runs on, so the next loop continues the old numbering.
void CBattleAudio::ClearJournal() { Audio().journal.clear(); }

}  // namespace Cobaltfern
