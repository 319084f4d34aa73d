#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace platform {
namespace {
Routine::Wait Begin(WaitKind kind) {
  Routine::Wait w;
  w.kind = kind;
  w.frame = Time::frameCount();
  return w;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Begin(WaitKind::NextFrame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitFrames w) {
  wait = Begin(WaitKind::Frames);
  wait.frames = w.frames < 1 ? 1 : w.frames;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = Begin(WaitKind::Seconds);
  wait.until = static_cast<double>(Time::time()) + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = Begin(WaitKind::RealSeconds);
  wait.until = Time::realtimeSinceStartup() + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = Begin(WaitKind::EndOfFrame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Begin(WaitKind::Until);
  wait.condition = std::move(w.condition);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = Begin(WaitKind::While);
  wait.condition = std::move(w.condition);
  return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  wait = Begin(WaitKind::None);
  return ChildAwaiter{nested.Release()};
}

void Routine::promise_type::ChildAwaiter::await_resume() {
  if (!child) return;
  Handle parent = child.promise().parent;
  std::exception_ptr error = child.promise().error;
  child.destroy();
  child = {};
  if (parent) parent.promise().child = {};
  if (error) std::rethrow_exception(error);
}

Routine::promise_type::ChildAwaiter::~ChildAwaiter() {
  if (child) child.destroy();
}

}  // namespace platform
