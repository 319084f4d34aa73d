#pragma once
// Runs a routine on a component and reports its end, or the exception that ended it, to a
// callback instead of letting the exception escape.

#include <exception>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ZuvoEngine {

class CRoutineExtension {
 public:
  CRoutineExtension() = delete;

  // `pDone` gets null when `pEnumerator` ran to its end, or the exception that ended it (also
  // logged as an error). Neither happens when the routine is stopped or its object deactivated.
  // Returns the running wrapper routine (empty when the component is inactive).
  static platform::RoutineHandle StartExtendedRoutine(platform::Component& component, platform::Routine pEnumerator,
                                                      std::function<void(std::exception_ptr)> pDone);
};

}  // namespace ZuvoEngine
