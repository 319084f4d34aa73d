/*
 * Runs tweens and sequences of tweens from one shared pool of records, which callers reach through
 * handles made of a slot and a generation. A factory fills a record, the handle's setters adjust
 * it, and Step then advances the root tweens in the order they were made: the start value is read
 * once the delay is over, and eased values are written until the last loop ends. A sequence takes
 * its tweens out of that list and poses them from its own time line. A tween that ends is only
 * marked dead and its generation changed, which makes old handles stale at once; its record is
 * reused after a compaction, which waits until no step or callback is running.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

struct TweenAccess {
  static TweenHandle Handle(std::uint32_t slot, std::uint32_t generation) { return TweenHandle(slot, generation); }
};

namespace {

// What a tween writes to.
enum class Prop : std::uint8_t {
  Custom,
  LocalPosition,
  Position,
  Rotation,
  LocalScale,
  PunchScale,
  AnchoredPosition,
  GroupAlpha,
  GraphicAlpha,
  GraphicColour,
  Sequence,
};

// One entry of a sequence's time line: a tween or a callback.
struct Item {
  float at = 0.0f;   // seconds on the time line
  float end = 0.0f;  // at + the tween's length (at for a callback)
  std::uint32_t slot = 0;
  bool isCallback = false;
  bool completed = false;  // the tween's completion ran in this loop
  std::function<void()> callback;
};

// The state of one tween or sequence. Records are pooled, so ResetRecord returns all of it but the
// generation to these defaults before the slot is used again.
struct Record {
  // A handle is valid while its number equals this one. Zero is never used, so a handle with
  // generation 0 finds nothing.
  std::uint32_t generation = 1;
  bool alive = false;
  bool paused = false;
  bool started = false;  // start values taken
  bool delayDone = false;
  bool relative = false;
  bool unscaled = false;
  bool nested = false;   // played by a sequence
  // Kept apart from the reference, so that a target which has gone can be told from one that was
  // never given.
  bool hasTarget = false;
  bool hasObject = false;
  bool seqFirst = true;  // the next sequence move is the first of its loop (includes its start)
  Prop prop = Prop::Custom;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  Ease ease = Ease::Unset;
  int loops = 1;  // -1: endless
  int completedLoops = 0;
  // Swings per second of a punch: PunchShape multiplies it by the duration.
  int vibrato = 10;
  float elasticity = 1.0f;
  // The length of one loop without the delay. For a sequence it is the length of the time line and
  // grows as items are placed.
  float duration = 0.0f;
  float delay = 0.0f;
  // Clock sums in double: a run of fixed steps reaches a whole second on the step that ends it.
  double delayElapsed = 0.0;
  double position = 0.0;  // seconds into the current loop
  double seqLast = 0.0;   // the time line position applied last
  // The slot of the owning sequence; it has a meaning only while `nested` is set.
  std::uint32_t parent = 0;
  glm::vec4 start{0.0f};
  // The value given by the caller: the goal, the amount to add when `relative` is set, or the size
  // of a punch.
  glm::vec4 end{0.0f};
  // What is added to `start` at full ease; Startup works it out once.
  glm::vec4 change{0.0f};
  Ref<Object> object;  // what a shortcut kind animates
  Ref<Object> target;  // what Kill(target) finds
  std::shared_ptr<const AnimationCurve> curve;
  std::function<glm::vec4()> get;
  std::function<void(const glm::vec4&)> set;
  std::function<void()> onComplete;
  std::function<void()> onKill;
  std::vector<Item> items;  // a sequence's time line, in placing order
  // Where Join places its tween: the place of the last tween put in, before that tween's own
  // delay.
  float lastPlacedAt = 0.0f;
};

// The pool and the list of what runs. A tween leaves `active` at the compaction after it dies or
// is put into a sequence, so code that walks the list must skip dead and nested records.
struct Runner {
  std::vector<std::unique_ptr<Record>> slots;  // records never move: callbacks may add tweens
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> active;  // root tweens in the order they were made
  bool dirty = false;                 // `active` holds dead or nested entries
  int busy = 0;  // inside a step or a callback: dead records wait for the next compaction
  Ease defaultEase = Ease::OutQuad;

  Runner() { Grow(32); }

  // Adds blank records up to `count` and never shrinks. The vectors may move their storage, but
  // the records stay where they are, so references to them hold.
  void Grow(std::size_t count) {
    if (slots.size() >= count) return;
    const std::size_t from = slots.size();
    slots.reserve(count);
    freeSlots.reserve(count);
    active.reserve(count);
    for (std::size_t i = from; i < count; ++i) {
      slots.push_back(std::make_unique<Record>());
      freeSlots.push_back(static_cast<std::uint32_t>(i));
    }
    // Handed out lowest first.
    std::sort(freeSlots.begin(), freeSlots.end(), std::greater<>());
  }
};

Runner& R() {
  static Runner runner;
  return runner;
}

// Held while the runner's records are in use, so nothing is freed under a running callback.
struct Busy {
  // A count and not a flag, because a callback running inside a step can kill a tween and so enter
  // a second time.
  Busy() { ++R().busy; }
  ~Busy() { --R().busy; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// A new world starts with no tweens.
[[maybe_unused]] const bool resetHookRegistered = [] {
  World::AddResetHook([] { Tweens::Clear(); });
  return true;
}();

// Runs user code so that an exception is logged and goes no further: one bad callback does not
// stop the tweens after it.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
  Busy busy;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception("Tween {}: {}", what, e.what());
  } catch (...) {
    Log::Exception("Tween {}: unknown exception", what);
  }
}

// Runs a callback at most once. It is moved out of the record first, so it stays alive while it
// runs and the record no longer holds it.
void Call(std::function<void()>& fn, const char* what) {
  if (!fn) return;
  std::function<void()> local = std::move(fn);
  fn = nullptr;
  Guarded(what, local);
}

// The check behind the handle's calls: null for a slot outside the pool, a dead record, or a slot
// whose generation has moved on.
Record* Find(std::uint32_t slot, std::uint32_t generation) {
  Runner& r = R();
  if (generation == 0 || slot >= r.slots.size()) return nullptr;
  Record* rec = r.slots[slot].get();
  return rec->alive && rec->generation == generation ? rec : nullptr;
}

// No check is made here, so the slot must come from the pool's own lists or from a handle that was
// just found or made.
Record& At(std::uint32_t slot) { return *R().slots[slot]; }

// Makes the handles given out so far stale. On overflow it goes to 1, since 0 stands for no tween.
void Bump(Record& rec) {
  if (++rec.generation == 0) rec.generation = 1;
}

// Takes a free slot, growing the pool to twice its size (at least 32) when none is left. A
// negative, infinite or NaN duration becomes 0, which makes a tween reach its end in its first
// step after the delay.
std::pair<Record*, std::uint32_t> NewRecord(Prop prop, float duration) {
  Runner& r = R();
  if (r.freeSlots.empty()) r.Grow(std::max<std::size_t>(32, r.slots.size() * 2));
  const std::uint32_t slot = r.freeSlots.back();
  r.freeSlots.pop_back();
  Record& rec = *r.slots[slot];
  rec.alive = true;
  rec.prop = prop;
  rec.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  r.active.push_back(slot);
  return {&rec, slot};
}

// Back to a blank record, keeping its generation and its time line's room.
void ResetRecord(Record& rec) {
  rec.items.clear();
  // Must outlast the reset: starting again at 1 could make an old handle match the next tween in
  // this slot.
  const std::uint32_t generation = rec.generation;
  rec.curve.reset();
  rec.get = nullptr;
  rec.set = nullptr;
  rec.onComplete = nullptr;
  rec.onKill = nullptr;
  rec.object.Reset();
  rec.target.Reset();
  std::vector<Item> items = std::move(rec.items);  // keeps its room for the next sequence
  rec = Record{};
  rec.items = std::move(items);
  rec.generation = generation;
}

// Gives a sequence's tweens back before the sequence itself, while the items still name their
// slots. It goes one level deep, as Place refuses a sequence inside a sequence.
void FreeRecord(std::uint32_t slot) {
  Record& rec = At(slot);
  for (Item& item : rec.items) {
    if (!item.isCallback) FreeRecord(item.slot);
  }
  ResetRecord(rec);
  R().freeSlots.push_back(slot);
}

// ---- values

Transform* TransformOf(Record& rec) {
  // The transform kinds keep the game object and not the transform. The cast relies on `prop`: the
  // factories of these kinds store nothing else.
  auto* go = static_cast<GameObject*>(rec.object.Get());
  return go != nullptr ? &go->transform() : nullptr;
}

template <class T>
T* ObjectAs(Record& rec) {
  return static_cast<T*>(rec.object.Get());
}

// False when the animated object is gone.
bool Read(Record& rec, glm::vec4& out) {
  // Brings each kind into a vec4, with unused parts 0, so the arithmetic on start, end and change
  // is the same for all of them.
  switch (rec.prop) {
    case Prop::Custom:
      if (!rec.get) return false;
      out = rec.get();
      return true;
    case Prop::LocalPosition:
    case Prop::Position:
    case Prop::Rotation:
    case Prop::LocalScale:
    case Prop::PunchScale: {
      Transform* t = TransformOf(rec);
      if (t == nullptr) return false;
      const glm::vec3 v = rec.prop == Prop::LocalPosition ? t->localPosition()
                          : rec.prop == Prop::Position    ? t->position()
                          : rec.prop == Prop::Rotation    ? t->eulerAngles()
                                                          : t->localScale();
      out = glm::vec4(v, 0.0f);
      return true;
    }
    case Prop::AnchoredPosition: {
      auto* rect = ObjectAs<ui::RectTransform>(rec);
      if (rect == nullptr) return false;
      out = glm::vec4(rect->anchoredPosition(), 0.0f, 0.0f);
      return true;
    }
    case Prop::GroupAlpha: {
      auto* group = ObjectAs<ui::CanvasGroup>(rec);
      if (group == nullptr) return false;
      out = glm::vec4(group->alpha, 0.0f, 0.0f, 0.0f);
      return true;
    }
    case Prop::GraphicAlpha:
    case Prop::GraphicColour: {
      auto* graphic = ObjectAs<ui::Graphic>(rec);
      if (graphic == nullptr) return false;
      out = rec.prop == Prop::GraphicAlpha ? glm::vec4(graphic->color().a, 0.0f, 0.0f, 0.0f) : graphic->color();
      return true;
    }
    case Prop::Sequence: return false;
  }
  return false;
}

// An object that has gone or a missing setter makes this do nothing; ending such a tween is left
// to the callers.
void Write(Record& rec, const glm::vec4& v) {
  switch (rec.prop) {
    case Prop::Custom:
      if (rec.set) rec.set(v);
      return;
    case Prop::LocalPosition:
      if (Transform* t = TransformOf(rec)) t->SetLocalPosition(glm::vec3(v));
      return;
    case Prop::Position:
      if (Transform* t = TransformOf(rec)) t->SetPosition(glm::vec3(v));
      return;
    case Prop::Rotation:
      if (Transform* t = TransformOf(rec)) t->SetEulerAngles(glm::vec3(v));
      return;
    case Prop::LocalScale:
    case Prop::PunchScale:
      if (Transform* t = TransformOf(rec)) t->SetLocalScale(glm::vec3(v));
      return;
    case Prop::AnchoredPosition:
      if (auto* rect = ObjectAs<ui::RectTransform>(rec)) rect->SetAnchoredPosition(glm::vec2(v));
      return;
    case Prop::GroupAlpha:
      if (auto* group = ObjectAs<ui::CanvasGroup>(rec)) group->alpha = v.x;
      return;
    case Prop::GraphicAlpha:
      if (auto* graphic = ObjectAs<ui::Graphic>(rec)) {
        // The colour is read again for each write, so a red, green or blue changed by other code
        // during the fade is kept.
        Color c = graphic->color();
        c.a = v.x;
        graphic->SetColor(c);
      }
      return;
    case Prop::GraphicColour:
      if (auto* graphic = ObjectAs<ui::Graphic>(rec)) graphic->SetColor(v);
      return;
    case Prop::Sequence: return;
  }
}

// Brings an angle into -180..180 for the short way round: 270 becomes -90 and -340 becomes 20.
// Exactly 180 or -180 stays as it is.
float WrapAngle(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// Takes the start values; false when the animated object is gone.
bool Startup(Record& rec) {
  rec.started = true;
  if (rec.prop == Prop::Sequence) return true;
  if (!Read(rec, rec.start)) return false;
  if (rec.prop == Prop::PunchScale) {
    rec.change = rec.end;  // the punch, applied by its shape
  } else if (rec.prop == Prop::Rotation) {
    // With Fast, going from 350 to 10 degrees gives a change of -340, wrapped to 20, so it turns
    // forwards through 360. Other modes keep the full difference.
    glm::vec4 change = rec.relative ? rec.end : rec.end - rec.start;
    if (rec.rotateMode == RotateMode::Fast) {
      for (int i = 0; i < 3; ++i) change[i] = WrapAngle(change[i]);
    }
    rec.change = change;
  } else {
    rec.change = rec.relative ? rec.end : rec.end - rec.start;
  }
  return true;
}

// The punch's swings over the eased time: out to the punch, back past the start by the
// elasticity, each swing smaller, ending at the start.
float PunchShape(const Record& rec, float e) {
  // Vibrato 10 over 0.5 seconds gives 5 segments, with peaks 1, -0.75, 0.5, -0.25 and 0 at full
  // elasticity. Two is the least: one swing out and one back.
  const int segments = std::max(2, static_cast<int>(static_cast<float>(rec.vibrato) * rec.duration));
  const float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
  // At e = 1 the segment number would be one too high; held to the last one, u becomes 1 and the
  // shape ends at its final peak, 0.
  const int k = std::min(static_cast<int>(s), segments - 1);
  const float u = s - static_cast<float>(k);
  // The peak at the end of segment i. Before the first and from the last on it is 0, which makes
  // the punch begin and end at the start value.
  auto peak = [&](int i) {
    if (i < 0 || i >= segments - 1) return 0.0f;
    const float amplitude = static_cast<float>(segments - 1 - i) / static_cast<float>(segments - 1);
    return (i % 2 == 0) ? amplitude : -amplitude * std::clamp(rec.elasticity, 0.0f, 1.0f);
  };
  // Smoothstep: the slope is 0 at both ends of a segment, so the swings turn without a kink.
  const float smooth = u * u * (3.0f - 2.0f * u);
  return peak(k - 1) + (peak(k) - peak(k - 1)) * smooth;
}

// A curve takes precedence over the ease. Unset is looked up at each call, so a new default ease
// also reaches tweens that are already running.
float Eased(const Record& rec, float t) {
  if (rec.curve) return rec.curve->Evaluate(std::clamp(t, 0.0f, 1.0f));
  const Ease ease = rec.ease == Ease::Unset ? R().defaultEase : rec.ease;
  return EaseValue(ease, t);
}

// Writes the value at `position` seconds into loop `loop`.
void ApplyAt(Record& rec, int loop, float position) {
  // A tween without length counts as fully done, which also avoids the division by zero.
  float t = rec.duration > 0.0f ? std::clamp(position / rec.duration, 0.0f, 1.0f) : 1.0f;
  // Turned round before easing, so the way back retraces the same curve in reverse.
  if (rec.loopType == LoopType::Yoyo && (loop % 2) == 1) t = 1.0f - t;
  const float e = Eased(rec, t);
  glm::vec4 value;
  if (rec.prop == Prop::PunchScale) {
    value = rec.start + rec.change * PunchShape(rec, e);
  } else if (rec.loopType == LoopType::Incremental) {
    // Each loop starts where the one before ended: from 0 with a change of 10, loop 2 at half ease
    // gives 0 + 10 * 2.5 = 25.
    value = rec.start + rec.change * (static_cast<float>(loop) + e);
  } else {
    value = rec.start + rec.change * e;
  }
  Write(rec, value);
}

// The length of a tween inside a sequence (its loops, at least one).
float PlacedLength(const Record& rec) { return rec.duration * static_cast<float>(std::max(1, rec.loops)); }

// Poses a sequence's tween at `local` seconds from its place on the time line.
void ChildGoto(Record& child, float local) {
  if (!child.alive) return;
  // Start values are read when the time line first reaches the tween, so one placed after another
  // on the same property begins where that one left it.
  if (!child.started && !Startup(child)) return;
  // A lost object stops this tween only; the rest of the sequence plays on.
  if (child.hasObject && !child.object) return;
  const int loops = std::max(1, child.loops);
  if (child.duration <= 0.0f) {
    ApplyAt(child, loops - 1, 0.0f);
    return;
  }
  // With a duration of 2 and 3 loops, 5 seconds is loop 2, 1 second in. At 6 seconds the division
  // gives 3, held to 2, and the rest of 2 seconds is the end of the last loop.
  int loop = static_cast<int>(local / child.duration);
  loop = std::clamp(loop, 0, loops - 1);
  ApplyAt(child, loop, std::clamp(local - static_cast<float>(loop) * child.duration, 0.0f, child.duration));
}

// Moves a sequence's time line from where it was applied last to `to`. Forwards, every tween
// touched is posed and every callback passed runs (with `fire`); backwards (yoyo), the tweens are
// posed in reverse and callbacks do not run. False when the sequence died in a callback.
bool SequenceMove(std::uint32_t slot, double to, bool fire) {
  Record& seq = At(slot);
  // Compared after each callback, because the callback may kill the sequence through its handle.
  const std::uint32_t generation = seq.generation;
  const double from = seq.seqLast;
  const bool first = seq.seqFirst;
  seq.seqLast = to;
  seq.seqFirst = false;
  if (to >= from) {
    for (std::size_t i = 0; i < seq.items.size(); ++i) {
      Item& item = seq.items[i];
      if (item.isCallback) {
        // The start of a move is left out except for the first one of a loop, so a callback at 0.5
        // runs in the move 0 to 0.5 and not again in 0.5 to 1, while one at 0 still runs.
        const bool passed = (first ? item.at >= from : item.at > from) && item.at <= to;
        if (passed && fire && item.callback) {
          Guarded("callback", item.callback);
          if (!seq.alive || seq.generation != generation) return false;
        }
        continue;
      }
      // Also true for a tween that began and ended within this move. ChildGoto then holds the time
      // to its end, so its final value is still written.
      const bool touched = item.at <= to && (first ? item.end >= from : item.end > from);
      if (!touched) continue;
      Record& child = At(item.slot);
      ChildGoto(child, static_cast<float>(to - item.at));
      if (to >= item.end && !item.completed) {
        item.completed = true;
        // The callback is run in place and not moved out as in Call, because a restarting sequence
        // runs it again in its next loop.
        if (fire && child.onComplete) {
          Guarded("completion", child.onComplete);
          if (!seq.alive || seq.generation != generation) return false;
        }
      }
    }
  } else {
    // The reverse order lets the earlier of two tweens on the same property write last, as is
    // needed when going back in time.
    for (std::size_t i = seq.items.size(); i-- > 0;) {
      Item& item = seq.items[i];
      if (item.isCallback) continue;
      if (item.at <= from && item.end >= to) ChildGoto(At(item.slot), static_cast<float>(to - item.at));
    }
  }
  return true;
}

// Back to the start of the time line for the next loop of a restarting sequence.
void SequenceRewind(Record& seq) {
  // Last to first, so that the earliest tween on a property has the final word. A tween that never
  // started is left out, as it has no start value to go back to.
  for (std::size_t i = seq.items.size(); i-- > 0;) {
    Item& item = seq.items[i];
    item.completed = false;
    if (!item.isCallback && At(item.slot).started) ChildGoto(At(item.slot), 0.0f);
  }
  seq.seqLast = 0.0f;
  // Lets the items at time 0 take part again in the next loop.
  seq.seqFirst = true;
}

// Where a position in the loop lies on the time line: on the way back of a yoyo, 1 second into a
// loop of 3 is at 2.
double LoopTime(const Record& rec, double position) {
  const bool backwards = rec.loopType == LoopType::Yoyo && (rec.completedLoops % 2) == 1;
  return backwards ? rec.duration - position : position;
}

void KillRecord(Record& rec);

// The natural end (or Complete): the tween goes away, then its callbacks run.
void Finish(Record& rec) {
  if (!rec.alive) return;
  rec.alive = false;
  Bump(rec);
  R().dirty = true;
  for (Item& item : rec.items) {
    if (!item.isCallback) KillRecord(At(item.slot));
  }
  Call(rec.onComplete, "completion");
  Call(rec.onKill, "kill callback");
}

// Leaves the animated value where it is and runs only the kill callbacks. A second call does
// nothing, so callers need not know whether the tween has already ended.
void KillRecord(Record& rec) {
  if (!rec.alive) return;
  rec.alive = false;
  Bump(rec);
  R().dirty = true;
  for (Item& item : rec.items) {
    if (!item.isCallback) KillRecord(At(item.slot));
  }
  Call(rec.onKill, "kill callback");
}

// An object whose destruction has been requested counts as gone, so nothing more is written to it.
// The animated object and the target can differ after SetTarget, and losing either one ends the
// tween.
bool TargetGone(Record& rec) {
  if (rec.hasObject) {
    Object* o = rec.object.Get();
    if (o == nullptr || o->IsDestroyRequested()) return true;
  }
  if (rec.hasTarget) {
    Object* o = rec.target.Get();
    if (o == nullptr || o->IsDestroyRequested()) return true;
  }
  return false;
}

// Advances a root tween by dt seconds of its clock.
void Advance(std::uint32_t slot, double dt) {
  Record& rec = At(slot);
  const std::uint32_t generation = rec.generation;
  // True once this tween has ended, even if only its generation tells; checked after user code has
  // run.
  auto gone = [&] { return !rec.alive || rec.generation != generation; };
  if (!rec.delayDone) {
    rec.delayElapsed += dt;
    if (rec.delayElapsed < rec.delay) return;
    // Time beyond the delay goes to the tween: with a delay of 1, 0.9 elapsed and a step of 0.25,
    // the first move is 0.15.
    dt = rec.delayElapsed - rec.delay;
    rec.delayDone = true;
  }
  // Comes after the delay, so the tween starts from the value as it is then and not as it was when
  // the tween was made.
  if (!rec.started && !Startup(rec)) {
    KillRecord(rec);
    return;
  }
  const bool sequence = rec.prop == Prop::Sequence;
  const bool endless = rec.loops < 0;
  if (rec.duration <= 0.0f) {
    // Nothing to wait for: the end at once.
    if (sequence) {
      if (!SequenceMove(slot, 0.0f, true)) return;
    } else {
      ApplyAt(rec, endless ? 0 : rec.loops - 1, 0.0f);
    }
    // An endless tween without length never finishes; it writes its end value at each step until
    // it is killed.
    if (gone() || endless) return;
    rec.completedLoops = rec.loops;
    Finish(rec);
    return;
  }
  double p = rec.position + dt;
  if (!sequence && p >= rec.duration && (endless || rec.completedLoops + 1 < rec.loops)) {
    // Whole loops passed at once skip straight to the loop they end in.
    const int passed = static_cast<int>(p / rec.duration);
    // The last loop is never skipped, so the finish below still runs. With duration 1, 3 loops and
    // p = 3.5, two loops are skipped and p is 1.5, which then ends the last one.
    const int room = endless ? passed : std::min(passed, rec.loops - 1 - rec.completedLoops);
    rec.completedLoops += room;
    p -= static_cast<double>(room) * rec.duration;
  }
  int wraps = 0;
  // Sequences pass here loop by loop, so that the callbacks in each loop run even when one step
  // covers several loops.
  while (p >= rec.duration) {
    // Plays to the end of the loop before the count goes up, because LoopTime takes the direction
    // from that count.
    if (sequence && !SequenceMove(slot, LoopTime(rec, rec.duration), true)) return;
    if (!endless && rec.completedLoops + 1 >= rec.loops) {
      rec.position = rec.duration;
      // Written for exactly the full duration, so the tween ends on its end value and not wherever
      // the step happened to land.
      if (!sequence) ApplyAt(rec, rec.loops - 1, rec.duration);
      if (gone()) return;
      rec.completedLoops = rec.loops;
      Finish(rec);
      return;
    }
    ++rec.completedLoops;
    p -= rec.duration;
    // A yoyo turns round where it is; the other loop types start again from the beginning.
    if (sequence && rec.loopType != LoopType::Yoyo) SequenceRewind(rec);
    if (gone()) return;
    if (++wraps > 1000) p = std::fmod(p, rec.duration);  // a time line far shorter than a frame
  }
  rec.position = p;
  if (sequence) {
    SequenceMove(slot, LoopTime(rec, p), true);
  } else {
    ApplyAt(rec, rec.completedLoops, static_cast<float>(p));
  }
}

// Jumps to the end of the last loop and finishes. A tween inside a sequence or an endless one is
// left as it is, so callers that must end it have to kill it as well.
void CompleteRecord(std::uint32_t slot) {
  Record& rec = At(slot);
  if (!rec.alive || rec.nested || rec.loops < 0) return;
  const std::uint32_t generation = rec.generation;
  if (!rec.started && !Startup(rec)) {
    KillRecord(rec);
    return;
  }
  const int last = rec.loops - 1;
  if (rec.prop == Prop::Sequence) {
    const bool backwards = rec.loopType == LoopType::Yoyo && (last % 2) == 1;
    // Outside the last loop the time line is first brought to where that loop can be played:
    // rewound for a restart, while a yoyo moves on from where it stands.
    if (rec.completedLoops != last) {
      if (rec.loopType == LoopType::Yoyo) {
        rec.seqFirst = false;
      } else {
        SequenceRewind(rec);
      }
    }
    rec.completedLoops = last;
    // Callbacks and completions inside the sequence do not run here; only the sequence's own do,
    // through Finish.
    SequenceMove(slot, backwards ? 0.0f : rec.duration, false);
  } else {
    ApplyAt(rec, last, rec.duration);
  }
  // A setter may have ended the tween while the last value was written; Finish must not run then.
  if (!rec.alive || rec.generation != generation) return;
  rec.position = rec.duration;
  rec.completedLoops = rec.loops;
  Finish(rec);
}

void Compact() {
  Runner& r = R();
  if (!r.dirty) return;
  r.dirty = false;
  std::size_t kept = 0;
  // The survivors slide down in place, which keeps the order they were made in and needs no second
  // list.
  for (std::size_t i = 0; i < r.active.size(); ++i) {
    const std::uint32_t slot = r.active[i];
    Record& rec = At(slot);
    if (rec.nested) continue;  // its sequence frees it
    if (!rec.alive) {
      FreeRecord(slot);
      continue;
    }
    r.active[kept++] = slot;
  }
  r.active.resize(kept);
}

// Inside a step or callback this does nothing; the compaction at the end of the step picks up what
// is left.
void CompactIfIdle() {
  if (R().busy == 0) Compact();
}

// Settings are for a tween that has not started; a sequence's tween is its sequence's to run.
Record* Settable(std::uint32_t slot, std::uint32_t generation, const char* what) {
  Record* rec = Find(slot, generation);
  if (rec == nullptr) return nullptr;
  if (rec->nested && At(rec->parent).started) {
    Log::Warning("Tween: {} ignored on a tween of a running sequence", what);
    return nullptr;
  }
  return rec;
}

// Gives only root tweens: Step never looks at a nested one's own pause flag, and its sequence
// still needs it.
Record* Controllable(std::uint32_t slot, std::uint32_t generation, const char* what) {
  Record* rec = Find(slot, generation);
  if (rec == nullptr) return nullptr;
  if (rec->nested) {
    Log::Warning("Tween: {} ignored on a tween inside a sequence (control the sequence)", what);
    return nullptr;
  }
  return rec;
}

}  // namespace

// ---------------------------------------------------------------- handle

bool TweenHandle::IsActive() const { return Find(slot_, generation_) != nullptr; }

// Also true while the delay is running; a stale handle gives false.
bool TweenHandle::IsPlaying() const {
  const Record* rec = Find(slot_, generation_);
  return rec != nullptr && !rec->paused;
}

bool TweenHandle::IsSequence() const {
  const Record* rec = Find(slot_, generation_);
  return rec != nullptr && rec->prop == Prop::Sequence;
}

// The delay is not counted. An endless tween gives -1 with loops included, and a stale handle
// gives 0.
float TweenHandle::Duration(bool includeLoops) const {
  const Record* rec = Find(slot_, generation_);
  if (rec == nullptr) return 0.0f;
  if (!includeLoops) return rec->duration;
  return rec->loops < 0 ? -1.0f : rec->duration * static_cast<float>(rec->loops);
}

// Seconds into the current loop. It stays 0 for a tween in a sequence, which is posed without its
// own clock.
float TweenHandle::Elapsed() const {
  const Record* rec = Find(slot_, generation_);
  return rec != nullptr ? static_cast<float>(rec->position) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
  const Record* rec = Find(slot_, generation_);
  return rec != nullptr ? rec->completedLoops : 0;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (Record* rec = Settable(slot_, generation_, "SetDelay")) {
    rec->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Record* rec = Settable(slot_, generation_, "SetEase")) {
    rec->ease = ease;
    // Dropped because Eased would otherwise go on using the curve and ignore this ease.
    rec->curve.reset();
  }
  return *this;
}

// A null curve brings back the ease that was set before.
TweenHandle& TweenHandle::SetEase(std::shared_ptr<const AnimationCurve> curve) {
  if (Record* rec = Settable(slot_, generation_, "SetEase")) rec->curve = std::move(curve);
  return *this;
}

// Any negative count becomes -1 for endless, and 0 becomes one loop.
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (Record* rec = Settable(slot_, generation_, "SetLoops")) {
    rec->loops = loops < 0 ? -1 : std::max(1, loops);
    rec->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
  if (Record* rec = Settable(slot_, generation_, "SetUpdate")) rec->unscaled = ignoreTimeScale;
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (Record* rec = Settable(slot_, generation_, "SetRelative")) {
    // The change was already worked out by Startup, so the flag would come too late to have an
    // effect.
    if (rec->started) {
      Log::Warning("Tween: SetRelative ignored on a tween that has started");
    } else {
      rec->relative = relative;
    }
  }
  return *this;
}

// Changes what the calls by target look for, not what is animated. With null, those calls no
// longer find the tween, but it still ends when its animated object goes.
TweenHandle& TweenHandle::SetTarget(const Object* target) {
  if (Record* rec = Settable(slot_, generation_, "SetTarget")) {
    rec->target = Ref<Object>(const_cast<Object*>(target));
    rec->hasTarget = target != nullptr;
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (Record* rec = Settable(slot_, generation_, "OnComplete")) rec->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
  if (Record* rec = Settable(slot_, generation_, "OnKill")) rec->onKill = std::move(callback);
  return *this;
}

void TweenHandle::Pause() {
  if (Record* rec = Controllable(slot_, generation_, "Pause")) rec->paused = true;
}

void TweenHandle::Play() {
  if (Record* rec = Controllable(slot_, generation_, "Play")) rec->paused = false;
}

void TweenHandle::Kill(bool complete) {
  Record* rec = Controllable(slot_, generation_, "Kill");
  if (rec == nullptr) return;
  {
    Busy busy;
    // An endless tween is not completed by this, so the check below finds it still active and
    // kills it.
    if (complete) CompleteRecord(slot_);
    if (Find(slot_, generation_) != nullptr) KillRecord(*rec);
  }
  // Comes after the block, because with the count still raised nothing would be compacted.
  CompactIfIdle();
}

void TweenHandle::Complete() {
  if (Controllable(slot_, generation_, "Complete") == nullptr) return;
  {
    Busy busy;
    CompleteRecord(slot_);
  }
  CompactIfIdle();
}

namespace {

// The time line may change only before the sequence starts: its items are walked while playing,
// and their starts and ends are fixed by then.
Record* OpenSequence(std::uint32_t slot, std::uint32_t generation, const char* what) {
  Record* seq = Find(slot, generation);
  if (seq == nullptr) return nullptr;
  if (seq->prop != Prop::Sequence) {
    Log::Error("Tween: {} needs a sequence", what);
    return nullptr;
  }
  if (seq->started) {
    Log::Error("Tween: {} on a sequence that has started", what);
    return nullptr;
  }
  return seq;
}

void Place(std::uint32_t seqSlot, std::uint32_t seqGeneration, float at, std::uint32_t tweenSlot,
           std::uint32_t tweenGeneration, const char* what, bool append) {
  Record* seq = OpenSequence(seqSlot, seqGeneration, what);
  if (seq == nullptr) return;
  Record* child = Find(tweenSlot, tweenGeneration);
  if (child == nullptr) {
    Log::Warning("Tween: {} of a tween that is not active", what);
    return;
  }
  if (child == seq || child->prop == Prop::Sequence) {
    Log::Error("Tween: {} of a sequence into a sequence is not supported", what);
    return;
  }
  // A tween that has only used up part of its delay counts as playing too, since its own clock has
  // begun.
  if (child->nested || child->started || child->delayElapsed > 0.0f) {
    Log::Error("Tween: {} of a tween that is already playing", what);
    return;
  }
  if (child->loops < 0) {
    Log::Warning("Tween: an endless tween in a sequence plays one loop");
    child->loops = 1;
  }
  if (append) at = seq->duration;
  at = std::isfinite(at) ? std::max(0.0f, at) : 0.0f;
  child->nested = true;
  child->parent = seqSlot;
  child->paused = false;
  // Has the next compaction take the tween out of the root list; until then Step skips it by its
  // nested flag.
  R().dirty = true;
  Item item;
  // The times come from the tween's delay, duration and loops as they are now. Placed at 2 with
  // delay 0.5, duration 1 and 2 loops, it covers 2.5 to 4.5, and the sequence becomes at least 4.5
  // long.
  item.at = at + child->delay;
  item.end = item.at + PlacedLength(*child);
  item.slot = tweenSlot;
  seq->items.push_back(std::move(item));
  seq->lastPlacedAt = at;
  seq->duration = std::max(seq->duration, seq->items.back().end);
}

}  // namespace

TweenHandle& TweenHandle::Append(TweenHandle tween) {
  Place(slot_, generation_, 0.0f, tween.slot_, tween.generation_, "Append", true);
  return *this;
}

// Starts together with the tween placed last, or at 0 when there is none. Callbacks and added
// intervals do not move that place.
TweenHandle& TweenHandle::Join(TweenHandle tween) {
  const Record* seq = Find(slot_, generation_);
  const float at = seq != nullptr ? seq->lastPlacedAt : 0.0f;
  Place(slot_, generation_, at, tween.slot_, tween.generation_, "Join", false);
  return *this;
}

TweenHandle& TweenHandle::Insert(float atSeconds, TweenHandle tween) {
  Place(slot_, generation_, atSeconds, tween.slot_, tween.generation_, "Insert", false);
  return *this;
}

// Only makes the time line longer, so the next Append starts later; a value that is not positive
// and finite adds nothing.
TweenHandle& TweenHandle::AppendInterval(float seconds) {
  if (Record* seq = OpenSequence(slot_, generation_, "AppendInterval")) {
    if (std::isfinite(seconds) && seconds > 0.0f) seq->duration += seconds;
  }
  return *this;
}

TweenHandle& TweenHandle::PrependInterval(float seconds) {
  Record* seq = OpenSequence(slot_, generation_, "PrependInterval");
  if (seq == nullptr || !std::isfinite(seconds) || seconds <= 0.0f) return *this;
  // Callbacks move along with the tweens, and so do the place for Join and the total length, which
  // keeps the time line consistent.
  for (Item& item : seq->items) {
    item.at += seconds;
    item.end += seconds;
  }
  seq->lastPlacedAt += seconds;
  seq->duration += seconds;
  return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback) {
  const Record* seq = Find(slot_, generation_);
  return InsertCallback(seq != nullptr ? seq->duration : 0.0f, std::move(callback));
}

// A time past the end makes the sequence longer, so the callback is reached before the sequence
// finishes. A negative or non-finite time becomes 0.
TweenHandle& TweenHandle::InsertCallback(float atSeconds, std::function<void()> callback) {
  Record* seq = OpenSequence(slot_, generation_, "InsertCallback");
  if (seq == nullptr) return *this;
  Item item;
  item.isCallback = true;
  item.at = item.end = std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0.0f;
  item.callback = std::move(callback);
  seq->items.push_back(std::move(item));
  seq->duration = std::max(seq->duration, seq->items.back().at);
  return *this;
}

// ---------------------------------------------------------------- runner

namespace {

// The common end of the factories. The animated object is also the first target, so calls by
// target work without SetTarget; custom tweens and sequences have neither.
TweenHandle Make(Prop prop, float duration, const Object* object, const glm::vec4& end) {
  auto [rec, slot] = NewRecord(prop, duration);
  rec->end = end;
  if (object != nullptr) {
    rec->object = Ref<Object>(const_cast<Object*>(object));
    rec->target = rec->object;
    rec->hasObject = true;
  }
  return TweenAccess::Handle(slot, rec->generation);
}

}  // namespace

// The getter is read once, at the start of the tween. Without one the start value is 0; without a
// setter nothing is written.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  TweenHandle h = Make(Prop::Custom, duration, nullptr, glm::vec4(end, 0.0f, 0.0f, 0.0f));
  Record& rec = At(h.slot_);
  rec.get = [g = std::move(getter)] { return glm::vec4(g ? g() : 0.0f, 0.0f, 0.0f, 0.0f); };
  rec.set = [s = std::move(setter)](const glm::vec4& v) {
    if (s) s(v.x);
  };
  return h;
}

TweenHandle Tweens::To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                       const glm::vec2& end, float duration) {
  TweenHandle h = Make(Prop::Custom, duration, nullptr, glm::vec4(end, 0.0f, 0.0f));
  Record& rec = At(h.slot_);
  rec.get = [g = std::move(getter)] { return glm::vec4(g ? g() : glm::vec2(0.0f), 0.0f, 0.0f); };
  rec.set = [s = std::move(setter)](const glm::vec4& v) {
    if (s) s(glm::vec2(v));
  };
  return h;
}

TweenHandle Tweens::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                       const glm::vec3& end, float duration) {
  TweenHandle h = Make(Prop::Custom, duration, nullptr, glm::vec4(end, 0.0f));
  Record& rec = At(h.slot_);
  rec.get = [g = std::move(getter)] { return glm::vec4(g ? g() : glm::vec3(0.0f), 0.0f); };
  rec.set = [s = std::move(setter)](const glm::vec4& v) {
    if (s) s(glm::vec3(v));
  };
  return h;
}

TweenHandle Tweens::To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                       const glm::vec4& end, float duration) {
  TweenHandle h = Make(Prop::Custom, duration, nullptr, end);
  Record& rec = At(h.slot_);
  rec.get = std::move(getter);  // none: nothing to read, the tween goes at its start
  rec.set = std::move(setter);
  return h;
}

TweenHandle Tweens::LocalMove(Transform& transform, const glm::vec3& end, float duration) {
  return Make(Prop::LocalPosition, duration, &transform.gameObject(), glm::vec4(end, 0.0f));
}

TweenHandle Tweens::Move(Transform& transform, const glm::vec3& end, float duration) {
  return Make(Prop::Position, duration, &transform.gameObject(), glm::vec4(end, 0.0f));
}

TweenHandle Tweens::Rotate(Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
  TweenHandle h = Make(Prop::Rotation, duration, &transform.gameObject(), glm::vec4(endEuler, 0.0f));
  At(h.slot_).rotateMode = mode;
  return h;
}

TweenHandle Tweens::Scale(Transform& transform, const glm::vec3& end, float duration) {
  return Make(Prop::LocalScale, duration, &transform.gameObject(), glm::vec4(end, 0.0f));
}

TweenHandle Tweens::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, glm::vec3(end), duration);
}

// The punch is kept in `end` and added on top of the scale found at the start, to which the shape
// returns.
TweenHandle Tweens::PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
  TweenHandle h = Make(Prop::PunchScale, duration, &transform.gameObject(), glm::vec4(punch, 0.0f));
  Record& rec = At(h.slot_);
  rec.vibrato = std::max(0, vibrato);
  rec.elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
  return h;
}

TweenHandle Tweens::AnchorPos(ui::RectTransform& rect, const glm::vec2& end, float duration) {
  return Make(Prop::AnchoredPosition, duration, &rect, glm::vec4(end, 0.0f, 0.0f));
}

TweenHandle Tweens::Fade(ui::CanvasGroup& group, float endAlpha, float duration) {
  return Make(Prop::GroupAlpha, duration, &group, glm::vec4(endAlpha, 0.0f, 0.0f, 0.0f));
}

TweenHandle Tweens::Fade(ui::Graphic& graphic, float endAlpha, float duration) {
  return Make(Prop::GraphicAlpha, duration, &graphic, glm::vec4(endAlpha, 0.0f, 0.0f, 0.0f));
}

TweenHandle Tweens::Colour(ui::Graphic& graphic, const glm::vec4& end, float duration) {
  return Make(Prop::GraphicColour, duration, &graphic, end);
}

// Begins with a time line of length 0 and no animated object; placing items lengthens it, and
// SetTarget is what ties it to an object.
TweenHandle Tweens::Sequence() {
  TweenHandle h = Make(Prop::Sequence, 0.0f, nullptr, glm::vec4(0.0f));
  At(h.slot_).ease = Ease::Linear;
  return h;
}

namespace {

// Calls `fn` for each living root tween with this target and returns how many there were. Tweens
// added by a callback come at the end of the list and are visited too. A null target matches none.
template <class Fn>
int ForTarget(const Object* target, Fn&& fn) {
  if (target == nullptr) return 0;
  Runner& r = R();
  int n = 0;
  // By index: a callback may add tweens.
  for (std::size_t i = 0; i < r.active.size(); ++i) {
    Record& rec = At(r.active[i]);
    if (!rec.alive || rec.nested || (!rec.hasTarget && !rec.hasObject)) continue;
    if (rec.target.Get() != target) continue;
    fn(r.active[i], rec);
    ++n;
  }
  return n;
}

}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
  int n = 0;
  {
    Busy busy;
    n = ForTarget(target, [&](std::uint32_t slot, Record& rec) {
      if (complete) CompleteRecord(slot);
      // Ends the tweens that completing leaves alone, such as endless ones; for a finished tween
      // it does nothing.
      KillRecord(rec);
    });
  }
  CompactIfIdle();
  return n;
}

int Tweens::Complete(const Object* target) {
  int n = 0;
  {
    Busy busy;
    n = ForTarget(target, [](std::uint32_t slot, Record&) { CompleteRecord(slot); });
  }
  CompactIfIdle();
  return n;
}

// Runs no callbacks and ends nothing, so it needs neither the busy count nor a compaction.
int Tweens::Pause(const Object* target) {
  return ForTarget(target, [](std::uint32_t, Record& rec) { rec.paused = true; });
}

int Tweens::Play(const Object* target) {
  return ForTarget(target, [](std::uint32_t, Record& rec) { rec.paused = false; });
}

bool Tweens::IsTweening(const Object* target) { return ForTarget(target, [](std::uint32_t, Record&) {}) > 0; }

// Tweens in sequences go with their sequence. The size is read again on each pass, so a tween made
// by a kill callback is killed as well.
void Tweens::KillAll() {
  Runner& r = R();
  {
    Busy busy;
    for (std::size_t i = 0; i < r.active.size(); ++i) {
      Record& rec = At(r.active[i]);
      if (!rec.nested) KillRecord(rec);
    }
  }
  CompactIfIdle();
}

Ease Tweens::DefaultEase() { return R().defaultEase; }
// Unset is replaced by OutQuad, because Eased relies on the default to resolve Unset.
void Tweens::SetDefaultEase(Ease ease) { R().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }

// Counted by a walk, as the list may still hold dead and nested entries until the next compaction.
int Tweens::ActiveCount() {
  int n = 0;
  for (std::uint32_t slot : R().active) {
    const Record& rec = At(slot);
    n += (rec.alive && !rec.nested) ? 1 : 0;
  }
  return n;
}

// Enlarges the pool ahead of time, so that later tweens need no allocation for their records.
void Tweens::Reserve(int count) {
  if (count > 0) R().Grow(static_cast<std::size_t>(count));
}

void Tweens::Update() { Step(Time::deltaTime(), Time::unscaledDeltaTime()); }

// A call from inside a callback returns at once, since the walk below is still using the list. The
// first compaction clears out what died or was nested since the last step, the second what ended
// in this one.
void Tweens::Step(float scaledDelta, float unscaledDelta) {
  Runner& r = R();
  if (r.active.empty() || r.busy > 0) return;
  Compact();
  {
    Busy busy;
    // Tweens made during the step (in callbacks) start with the next one.
    const std::size_t count = r.active.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t slot = r.active[i];
      Record& rec = At(slot);
      if (!rec.alive || rec.nested) continue;
      // Paused tweens die with their target too.
      if (TargetGone(rec)) {
        KillRecord(rec);
        continue;
      }
      if (rec.paused) continue;
      const float dt = rec.unscaled ? unscaledDelta : scaledDelta;
      // Callbacks are guarded on their own, so what arrives here comes from a getter, a setter or
      // an engine call; it ends this tween and the others go on.
      try {
        // A negative or non-finite step counts as 0, so time never runs backwards and the clock
        // sums stay finite.
        Advance(slot, std::isfinite(dt) ? std::max(0.0f, dt) : 0.0f);
      } catch (const std::exception& e) {
        Log::Exception("Tween step: {}", e.what());
        KillRecord(rec);
      } catch (...) {
        Log::Exception("Tween step: unknown exception");
        KillRecord(rec);
      }
    }
  }
  Compact();
}

// Drops all tweens without running their callbacks, unlike KillAll.
void Tweens::Clear() {
  Runner& r = R();
  for (auto& rec : r.slots) {
    if (rec->alive) {
      rec->alive = false;
      Bump(*rec);
      r.dirty = true;
    }
    // Finish may be in the middle of its completion callback; with this emptied, no kill callback
    // follows once it returns.
    rec->onKill = nullptr;
  }
  if (r.busy > 0) return;  // the records go back when the step or callback ends
  for (std::uint32_t i = 0; i < r.slots.size(); ++i) ResetRecord(*r.slots[i]);
  r.active.clear();
  r.freeSlots.clear();
  // Filled from the highest slot down, because slots are taken from the back: the next tween gets
  // slot 0.
  for (std::uint32_t i = static_cast<std::uint32_t>(r.slots.size()); i-- > 0;) r.freeSlots.push_back(i);
  r.dirty = false;
  r.defaultEase = Ease::OutQuad;
}

}  // namespace platform
