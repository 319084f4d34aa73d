#pragma once
// The states of a menu. A menu is active while it is Opened or Opening.

#include <cstdint>

namespace ZuvoEngine {

enum class EMenuState : std::int32_t { Closed = 0, Opened = 1, Opening = 2, Closing = 3 };

constexpr const char* ToString(EMenuState state) {
  switch (state) {
    case EMenuState::Closed: return "Closed";
    case EMenuState::Opened: return "Opened";
    case EMenuState::Opening: return "Opening";
    case EMenuState::Closing: return "Closing";
  }
  return "Unknown";
}

constexpr bool IsActiveState(EMenuState state) { return state == EMenuState::Opened || state == EMenuState::Opening; }

}  // namespace ZuvoEngine
