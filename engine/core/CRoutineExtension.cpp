/*
 * The given routine is wrapped in a second one that awaits it, catches what it throws, logs that
 * and then calls the callback once.
 */
#include "engine/core/CRoutineExtension.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace ZuvoEngine {

namespace {

// Needs a non-null pointer, since rethrowing a null one is undefined; Wrapper checks for that
// first.
std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Both parameters are taken by value so that they live in the coroutine's own frame while it is
// suspended. The callback runs after the try block, so an exception thrown by the callback itself
// is not mistaken for one of the inner routine.
platform::Routine Wrapper(platform::Routine inner, std::function<void(std::exception_ptr)> done) {
  std::exception_ptr error;
  try {
    // The nested routine waits exactly as it would on its own; its exception comes out here.
    co_await std::move(inner);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) platform::Log::Error("Extended routine threw an exception: {}", Describe(error));
  if (done) done(error);
}

}  // namespace

platform::RoutineHandle CRoutineExtension::StartExtendedRoutine(platform::Component& component,
                                                                platform::Routine pEnumerator,
                                                                std::function<void(std::exception_ptr)> pDone) {
  return component.StartRoutine(Wrapper(std::move(pEnumerator), std::move(pDone)));
}

}  // namespace ZuvoEngine
