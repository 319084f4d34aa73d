/*
 * Pins down how an event holds and calls its listeners. The tests let each listener append to a
 * string log or bump a counter, then compare that with the expected calls after Invoke. Identity
 * decides which adds are duplicates and what a removal hits, while calls run from the newest
 * listener to the oldest. The later tests fix what a running Invoke still reaches when a listener
 * changes the event, raises it again, throws or destroys it.
 */
#include "engine/core/CEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZuvoEngine {
namespace {

// Writes its name and arguments to a shared log, so one vector shows both who ran and in which
// order. The log is borrowed and must outlive the recorder.
struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void OnNothing() { log->push_back(name); }
  void OnPair(int a, const std::string& b) { log->push_back(name + std::to_string(a) + b); }
  void OnConst(int v) const { log->push_back(name + "c" + std::to_string(v)); }
};

// A free function has no object to write to, so it adds to a global, which a test must reset
// before it counts.
int g_freeCalls = 0;
void FreeListener(int v) { g_freeCalls += v; }
std::string g_lastText;
void TextListener(const std::string& text) { g_lastText = text; }

TEST(CEvent, SameListenerIsHeldOnceAndRemovedOnce) {
  std::vector<std::string> log;
  Recorder a{&log, "a"};
  CEvent<int> ev;
  ev.AddListener({&a, &Recorder::OnValue});
  // Same target and same method as the line above, so the extra argument must not let it in a
  // second time: Invoke(1) logs a single "a1".
  ev.AddListener({&a, &Recorder::OnValue}, true);
  ev.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));

  ev.RemoveListener({&a, &Recorder::OnValue});
  ev.Invoke(2);
  EXPECT_EQ(log.size(), 1u);
}

TEST(CEvent, IdentityIsTargetAndFunction) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  CEvent<int> ev;
  ev.AddListener({&a, &Recorder::OnValue});
  ev.AddListener({&b, &Recorder::OnValue});   // other object, same function
  ev.AddListener({&a, &Recorder::OnConst});   // same object, other function
  ev.AddListener(&FreeListener);
  ev.AddListener(&FreeListener);
  // A lambda cannot be compared, so the pointer beside it is its identity, together with an
  // optional number.
  ev.AddListener({&a, [&log](int v) { log.push_back("t" + std::to_string(v)); }});
  ev.AddListener({&a, [&log](int v) { log.push_back("dup" + std::to_string(v)); }});  // same token
  ev.AddListener({&a, [&log](int v) { log.push_back("tag" + std::to_string(v)); }, 1});
  // Six remain of eight adds: OnValue on a, OnValue on b, OnConst on a, FreeListener once, the
  // lambda under &a, and the lambda under &a with 1.
  EXPECT_EQ(ev.ListenerCount(), 6u);

  g_freeCalls = 0;
  ev.Invoke(3);
  EXPECT_EQ(g_freeCalls, 3);
  // Reverse order of adding. FreeListener runs between "t3" and "ac3" but leaves no entry here,
  // and "dup3" is absent because its token was taken.
  EXPECT_EQ(log, (std::vector<std::string>{"tag3", "t3", "ac3", "b3", "a3"}));

  // The bare key of a matches the lambda without a number. It leaves the numbered lambda and the
  // two methods on the same object alone, so three removals take six down to three.
  ev.RemoveListener(CListener<int>::Key(&a));
  ev.RemoveListener(CListener<int>::Key(&a, 1));
  ev.RemoveListener(&FreeListener);
  EXPECT_EQ(ev.ListenerCount(), 3u);
}

TEST(CEvent, ListenersRunNewestFirst) {
  std::vector<std::string> log;
  Recorder a{&log, "A"}, b{&log, "B"}, c{&log, "C"};
  CEvent<> ev;
  ev.AddListener({&a, &Recorder::OnNothing});
  ev.AddListener({&b, &Recorder::OnNothing});
  ev.AddListener({&c, &Recorder::OnNothing});
  ev.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(CEvent, TwoArgumentsAndOperators) {
  std::vector<std::string> log;
  Recorder a{&log, "a"};
  CEvent<int, std::string> pair;
  pair.AddListener({&a, &Recorder::OnPair});
  pair.Invoke(7, "x");
  EXPECT_EQ(log, (std::vector<std::string>{"a7x"}));

  CEvent<std::string> text;
  text.AddListener(&TextListener);
  text.AddListener(&TextListener);
  text.Invoke("hello");
  EXPECT_EQ(g_lastText, "hello");
  EXPECT_EQ(text.ListenerCount(), 1u);

  CEvent<int> one;
  (one + CListener<int>(&a, &Recorder::OnValue)).Invoke(1);
  // After this removal Invoke(2) must add nothing, so the log still ends with "a1".
  one -= CListener<int>(&a, &Recorder::OnValue);
  one.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a7x", "a1"}));
}

// Changing the listeners during Invoke acts on the next Invoke only.
TEST(CEvent, ChangesDuringInvokeApplyNextTime) {
  CEvent<> ev;
  std::vector<std::string> log;
  int token = 0, other = 0, late = 0;
  // Added first, so called last: the running Invoke still reaches it after it was removed.
  ev.AddListener({&other, [&] { log.push_back("other"); }});
  ev.AddListener({&token, [&] {
    log.push_back("self");
    // Removes itself and a listener still waiting for its turn, then adds a new one. The running
    // Invoke ends with "self", "other"; the next one finds just "late".
    ev.RemoveListener(CListener<>::Key(&token));
    ev.RemoveListener(CListener<>::Key(&other));
    ev.AddListener({&late, [&] { log.push_back("late"); }});
  }});
  ev.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "other"}));
  ev.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "other", "late"}));
}

// A nested Invoke walks the same listeners; a change made inside it leaves the outer Invoke's
// walk as it began.
TEST(CEvent, NestedInvokeAndChangesInsideIt) {
  struct Nested {};
  CEvent<Nested> ev;
  std::vector<std::string> log;
  int first = 0, second = 0, depth = 0;
  ev.AddListener({&first, [&](Nested) { log.push_back("first"); }});
  ev.AddListener({&second, [&](Nested) {
    log.push_back("second");
    // depth is 0 in the outer call, which raises the event again, and 1 in the nested call, which
    // removes the first listener and returns. Without this test the recursion would not end.
    if (depth++ > 0) {
      ev.RemoveListener(CListener<Nested>::Key(&first));
      return;
    }
    ev.Invoke(Nested{});
  }});
  ev.Invoke(Nested{});
  // Outer "second", nested "second", then "first" from the nested walk although it was just
  // removed, and "first" again from the outer walk.
  EXPECT_EQ(log, (std::vector<std::string>{"second", "second", "first", "first"}));
  log.clear();
  ev.Invoke(Nested{});
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

// Raising without a change borrows nothing; a change during Invoke borrows one list, and the old
// one goes back to the pool with its room for the next change.
TEST(CEvent, OnlyAChangeDuringInvokeBorrowsAList) {
  // The pool is static for each listener type. A type local to this test gives it a pool of its
  // own, so the free count starts at 0 whatever other tests did.
  struct Warm {};
  using Pool = CGenericListsPool<CListener<Warm>>;
  CEvent<Warm> ev(false, 16);
  int tokens[16] = {};
  int calls = 0;
  for (int& t : tokens) ev.AddListener({&t, [&](Warm) { ++calls; }});
  ev.Invoke(Warm{});
  ev.Invoke(Warm{});
  EXPECT_EQ(calls, 32);
  EXPECT_EQ(Pool::FreeCount(), 0u);

  int late = 0;
  // Added last, so it runs first and removes tokens[0], the oldest listener, before the walk gets
  // there. All 16 counters still run: 32 + 16 = 48.
  ev.AddListener({&late, [&](Warm) { ev.RemoveListener(CListener<Warm>::Key(&tokens[0])); }});
  ev.Invoke(Warm{});
  EXPECT_EQ(calls, 48);  // the removed one was still reached
  ASSERT_EQ(Pool::FreeCount(), 1u);
  // Taken out to look at its state and room, then moved back so that the pool ends as it was.
  auto list = Pool::GetList();
  EXPECT_TRUE(list.empty());
  EXPECT_GE(list.capacity(), 16u);
  Pool::ReturnAndClearList(std::move(list));
  // 16 tokens, less the removed one, plus the late listener.
  EXPECT_EQ(ev.ListenerCount(), 16u);
}

// A listener that destroys the event: the running Invoke still calls the rest.
TEST(CEvent, EventDestroyedByItsListener) {
  auto ev = std::make_unique<CEvent<int>>();
  int first = 0, second = 0, calls = 0;
  ev->AddListener({&first, [&](int v) { calls += v; }});
  // Runs first and deletes the event while its Invoke is still on the stack. The other listener
  // must still get 5, so the walk may not depend on the event object staying alive.
  ev->AddListener({&second, [&](int) { ev.reset(); }});
  ev->Invoke(5);
  EXPECT_EQ(ev, nullptr);
  EXPECT_EQ(calls, 5);
}

TEST(CEvent, ListenerExceptionStopsInvokeAndReachesCaller) {
  CEvent<> ev;
  int first = 0, second = 0, calls = 0;
  ev.AddListener({&first, [&] { ++calls; }});
  // The newer listener throws before the older one gets its turn, so calls stays 0.
  ev.AddListener({&second, [] { throw std::runtime_error("boom"); }});
  EXPECT_THROW(ev.Invoke(), std::runtime_error);
  EXPECT_EQ(calls, 0);
}

TEST(CEvent, DisposeDropsListenersOnceAndEventStaysUsable) {
  CEvent<int> ev;
  int token = 0, calls = 0;
  ev.AddListener({&token, [&](int) { ++calls; }});
  ev.Dispose();
  EXPECT_TRUE(ev.IsDisposed());
  ev.Invoke(1);
  EXPECT_EQ(calls, 0);

  ev.AddListener({&token, [&](int) { ++calls; }});
  ev.Dispose();  // already disposed: keeps the new listener
  ev.Invoke(1);
  EXPECT_EQ(calls, 1);
  // Unlike a second Dispose, this drops the listeners of an event that is already disposed.
  ev.RemoveAllListeners();
  ev.Invoke(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ZuvoEngine
