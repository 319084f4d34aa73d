/*
 * Moves a UI picture along a timed flight of three phases: pop, stay and move. Init must run
 * first, because it finds the picture and fixes the z plane; each Refresh then draws the random
 * values of one flight, and UpdateParticle works out the phase from the time since its start until
 * it returns false. The particle's own transform follows the path, while noise and look-at
 * rotation go to the picture's transform. Sheet cells reach the screen through the quad image, so
 * a plain image shows no cells.
 */
#include "engine/presentation/animation/CUiSheetParticle.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/CMath.h"
#include "engine/presentation/ui/CUiQuadImage.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ZuvoEngine {
namespace {

constexpr float kShortest = 0.00001f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// A missing curve (a template without one of its lists) answers `fallback`.
float Evaluate(const platform::AnimationCurve* curve, float t, float fallback) {
  return curve != nullptr ? curve->Evaluate(t) : fallback;
}

// The result points into the list itself, so the list must not change while a flight uses the
// curve.
const platform::AnimationCurve* Pick(const std::vector<platform::AnimationCurve>& curves) {
  if (curves.empty()) return nullptr;
  const int index = CUiSheetParticle::Random().Range(0, static_cast<int>(curves.size()));
  return &curves[static_cast<std::size_t>(index)];
}

// Points that nearly coincide give a zero vector, which avoids dividing by a length of zero.
glm::vec3 Direction(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  return length < kShortest ? glm::vec3(0.0f) : d / length;
}

}  // namespace

float CUiSheetParticle::SMinMax::Value() const { return Random().Range(Min, Max); }

platform::Rng& CUiSheetParticle::Random() {
  // One generator with a fixed seed serves all particles, so their draws follow the same sequence
  // in each run of the program.
  static platform::Rng rng(0x5EED0C01u);
  return rng;
}

// At 0.25 s with 30 fps, offset 3 and 8 columns: ceil(7.5) = 8, and (8 + 3) % 8 gives column 3. A
// negative remainder is lifted back into the range.
int CUiSheetParticle::ColumnAt(float seconds, float framesPerSecond, int offset, int columnCount) {
  if (columnCount <= 0) return 0;
  const float fraction = seconds - std::floor(seconds);
  const int frame = static_cast<int>(std::ceil(fraction * framesPerSecond));
  const int column = (frame + offset) % columnCount;
  return column < 0 ? column + columnCount : column;
}

void CUiSheetParticle::Init() {
  if (isInited) return;
  isInited = true;
  platform::ui::RectTransform& rect = platform::ui::EnsureRectTransform(gameObject());
  rectTrans = &rect;
  image = gameObject().GetComponentInChildren<platform::ui::Image>(true);
  quadImage = dynamic_cast<CUiQuadImage*>(image.Get());
  if (!image) {
    platform::Log::Error("UI particle {} has no image to show", gameObject().name());
  } else if (!quadImage) {
    platform::Log::Error("UI particle {} shows a plain image: its sheet cells can't be drawn", gameObject().name());
  }
  gObject = &gameObject();
  // Start and target positions take this z later, so the whole flight stays in one plane.
  worldSpaceZ = transform().position().z;
  const glm::vec2 size = rect.size();
  const float w = size.x * 0.5f;
  const float h = size.y * 0.5f;
  // The corner order matters: the texture coordinates use the same one, and ApplyUvs takes corners
  // 0 and 3 as opposite ends.
  quadMesh.vertices = {glm::vec3(-w, -h, 0.0f), glm::vec3(w, -h, 0.0f), glm::vec3(-w, h, 0.0f), glm::vec3(w, h, 0.0f)};
  quadMesh.normals.fill(glm::vec3(0.0f, 0.0f, -1.0f));
  UpdateUvs(0.0f);
}

glm::vec3 CUiSheetParticle::TargetPosition() const {
  platform::GameObject* target = targetObject.Get();
  // When the target is gone, the flight goes on to the place where it was last seen.
  if (target == nullptr) return lastKnownTargetPos;
  glm::vec3 p;
  if (auto* rect = target->GetComponent<platform::ui::RectTransform>()) {
    p = rect->position();
  } else {
    p = target->transform().position();
  }
  return {p.x, p.y, worldSpaceZ};
}

void CUiSheetParticle::Refresh(float pStartTime, const glm::vec3& startPosition, platform::GameObject* target,
                               float screenFactor) {
  transform().SetLocalPosition(glm::vec3(0.0f));
  startTime = pStartTime;
  start = currentPos = glm::vec3(startPosition.x, startPosition.y, worldSpaceZ);
  // Cleared before the SetAlpha call below, which would otherwise compute its value from the
  // blend-out of an earlier flight.
  forcedBlendOutTimeDuration = -1.0f;
  transform().SetPosition(start);
  targetObject = target;
  lastKnownTargetPos = TargetPosition();
  popDuration = popDurationMinMax.Value() * moveSpeedMod;
  stayDuration = stayTimeMinMax.Value() * moveSpeedMod;
  moveDuration = moveDurationMinMax.Value() * moveSpeedMod;
  const float distance = stayDistanceMinMax.Value() * screenFactor;
  // Only the direction of the random point is used, so the stay spot lies at the full drawn
  // distance: 50 units with a screen factor of 2 are 100 pixels from the start.
  glm::vec2 direction = Random().InsideUnitCircle();
  const float length = glm::length(direction);
  direction = length < kShortest ? glm::vec2(0.0f) : direction / length;
  stayPos = start + distance * glm::vec3(direction, 0.0f);
  popCurve = Pick(popMoveSpeedCurves);
  popAlphaCurve = Pick(popAlphaCurves);
  moveCurve = Pick(moveSpeedCurves);
  moveScaleCurve = Pick(moveScaleCurves);
  popScaleCurve = Pick(popScaleCurves);
  popPerlinCurve = Pick(popPerlinCurves);
  stayPerlinCurve = Pick(stayPerlinCurves);
  movePerlinCurve = Pick(movePerlinCurves);
  popTargetRotation = popTargetRotationMinMax.Value();
  initialRotation = initialRotationMinMax.Value();
  randomPerlinStart = Random().Range(-1000.0f, 1000.0f);
  perlinStartValue = {2.0f * CMath::PerlinNoise(randomPerlinStart, 0.0f) - 1.0f,
                      2.0f * CMath::PerlinNoise(0.0f, randomPerlinStart) - 1.0f};
  if (platform::ui::Image* picture = image.Get()) picture->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Gives particles that fly at the same time different cells of the sheet. The lower limit of 1
  // keeps the range from being empty.
  randomOffset = Random().Range(0, std::max(columns, 1));
  // The picture starts invisible; the pop phase then sets its alpha from the curve, or to 1
  // without one.
  SetAlpha(0.0f, pStartTime);
  gameObject().SetActive(true);
}

bool CUiSheetParticle::UpdateParticle(float now, float dt) {
  // A forced blend-out takes the particle away at its next update.
  if (forcedBlendOutTimeDuration > 0.0f && now < forcedBlendOutStartTime + forcedBlendOutTimeDuration) {
    gameObject().SetActive(false);
    return false;
  }
  platform::ui::Image* picture = image.Get();
  if (useLookat) {
    // Closes part of the gap to the wanted direction: lerpSpeed 5 and a step of 0.1 s close half
    // of it. The clamp keeps a long frame from overshooting.
    currentMoveDir += (targetMoveDir - currentMoveDir) * Clamp01(lerpSpeed * dt);
    // The turn about z that takes up to the direction (none for a zero direction).
    const float z = glm::length(currentMoveDir) < kShortest
                        ? 0.0f
                        : glm::degrees(std::atan2(-currentMoveDir.x, currentMoveDir.y));
    if (picture != nullptr) picture->transform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, z))));
  }
  if (updateUvs) UpdateUvs(now);
  const float e = now - startTime;
  // With durations 0.5, 1 and 0.8 s, pop lasts until 0.5, stay until 1.5 and move until 2.3. From
  // the start time on, a phase of zero length is never entered, so the divisions by a duration are
  // sound.
  if (e < popDuration) {
    targetMoveDir = Direction(start, stayPos);
    const float t = Clamp01(e / popDuration);
    // Without a curve the progress is linear. The clamp keeps the curve from carrying the particle
    // past either end.
    currentPos = start + (stayPos - start) * Clamp01(Evaluate(popCurve, t, t));
    transform().SetLocalScale(glm::vec3(Clamp01(Evaluate(popScaleCurve, t, 1.0f))));
    SetAlpha(Clamp01(Evaluate(popAlphaCurve, t, 1.0f)), now);
    transform().SetPosition(currentPos);
    transform().SetLocalEulerAngles({0.0f, 0.0f, initialRotation + (popTargetRotation - initialRotation) * t});
    Noise(e, Evaluate(popPerlinCurve, t, 0.0f), popPerlinSpeed, popPerlinMagnitude);
  } else if (e < popDuration + stayDuration) {
    SetAlpha(1.0f, now);
    // Only the picture's noise offset changes here; the particle itself keeps the position of its
    // last pop step.
    Noise(e, Evaluate(stayPerlinCurve, (e - popDuration) / stayDuration, 0.0f), stayPerlinSpeed, stayPerlinMagnitude);
  } else if (e < popDuration + stayDuration + moveDuration) {
    // Read again at each step, so a moving target is followed and its latest place is known if it
    // disappears.
    lastKnownTargetPos = TargetPosition();
    targetMoveDir = Direction(stayPos, lastKnownTargetPos);
    const float t = Clamp01((e - popDuration - stayDuration) / moveDuration);
    transform().SetLocalScale(glm::vec3(Clamp01(Evaluate(moveScaleCurve, t, 1.0f))));
    currentPos = stayPos + (lastKnownTargetPos - stayPos) * Clamp01(Evaluate(moveCurve, t, t));
    transform().SetPosition(currentPos);
    SetAlpha(1.0f, now);
    Noise(e, Evaluate(movePerlinCurve, t, 0.0f), movePerlinSpeed, movePerlinMagnitude);
  } else {
    gameObject().SetActive(false);
    return false;
  }
  return true;
}

// The offset is set from scratch each time, not added up, so noise can't drift. With usePerlin off
// it is zero, which puts the picture back at its local origin.
void CUiSheetParticle::Noise(float elapsed, float factor, float speed, float magnitude) {
  platform::ui::Image* picture = image.Get();
  if (picture == nullptr) return;
  glm::vec3 offset(0.0f);
  if (usePerlin) {
    const float p = randomPerlinStart + elapsed * speed;
    offset = {factor * magnitude * (CMath::PerlinNoise(p, 0.0f) - perlinStartValue.x),
              factor * magnitude * (CMath::PerlinNoise(0.0f, p) - perlinStartValue.y), 0.0f};
  }
  if (picture->transform().localPosition() != offset) picture->transform().SetLocalPosition(offset);
}

void CUiSheetParticle::SetAlpha(float value, float now) {
  if (forcedBlendOutTimeDuration > 0.0f) {
    value = (forcedBlendOutTimeDuration + forcedBlendOutStartTime - now) / forcedBlendOutTimeDuration;
  }
  // Compares with the last applied alpha, so small steps still add up: from 0.5, 0.504 and 0.508
  // are skipped but 0.512 is applied.
  if (std::abs(value - currentAlpha) < 0.01f) return;
  currentAlpha = value;
  if (platform::ui::Image* picture = image.Get()) {
    platform::Color color = picture->color();
    color.a = value;
    picture->SetColor(color);
  }
}

void CUiSheetParticle::UpdateUvs(float time) {
  if (useAtlas) {
    platform::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (const platform::ui::Image* picture = image.Get(); picture != nullptr && picture->hasSprite()) {
      uv = picture->sprite().UvRect();
    }
    quadMesh.uvs = {glm::vec2(uv.x, uv.y), glm::vec2(uv.XMax(), uv.y), glm::vec2(uv.x, uv.YMax()),
                    glm::vec2(uv.XMax(), uv.YMax())};
    ApplyUvs();
    return;
  }
  const int column = ColumnAt(time, fps, randomOffset, columns);
  // The quad is rewritten only when the column changes; a currentColum of -1 matches no column and
  // so forces a write.
  if (column == currentColum) return;
  const float w = 1.0f / static_cast<float>(std::max(columns, 1));
  const float h = 1.0f / static_cast<float>(std::max(rows, 1));
  const float r = static_cast<float>(rowToDisplay);
  const float x = w * static_cast<float>(column);
  // Rows count upward from v = 0. With 4 columns and 2 rows, column 1 of row 2 covers u 0.25 to
  // 0.5 and v 0.5 to 1.
  quadMesh.uvs = {glm::vec2(x, h * (r - 1.0f)), glm::vec2(x + w, h * (r - 1.0f)), glm::vec2(x, h * r),
                  glm::vec2(x + w, h * r)};
  currentColum = column;
  ApplyUvs();
}

void CUiSheetParticle::ApplyUvs() {
  CUiQuadImage* picture = quadImage.Get();
  if (picture == nullptr) return;
  const glm::vec2 lo = quadMesh.uvs[0];
  const glm::vec2 hi = quadMesh.uvs[3];
  picture->SetUvRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void CUiSheetParticle::MarkMeshDirty() {
  if (CUiQuadImage* picture = quadImage.Get()) picture->SetVerticesDirty();
}

void CUiSheetParticle::SetSprite(const platform::Sprite& sprite, bool setNativeSize) {
  // Finds the picture itself, so a sprite can be set before Init has run.
  if (!image) {
    image = gameObject().GetComponentInChildren<platform::ui::Image>(true);
    quadImage = dynamic_cast<CUiQuadImage*>(image.Get());
  }
  platform::ui::Image* picture = image.Get();
  if (picture == nullptr) return;
  picture->SetSprite(sprite);
  if (setNativeSize) picture->SetNativeSize();
  // The new sprite needs its rectangle written even if the column number comes out the same.
  currentColum = -1;
  UpdateUvs(0.0f);
}

// Only a positive duration switches the blend-out on; the next Refresh switches it off again.
void CUiSheetParticle::SetForceBlendOutTime(float duration, float now) {
  forcedBlendOutTimeDuration = duration;
  forcedBlendOutStartTime = now;
}

// Call this between flights: assigning the curve lists can invalidate the curve pointers picked by
// the last Refresh, and the next Refresh picks new ones. Timers, positions and the picked values
// are not copied.
void CUiSheetParticle::CopyDesignFrom(const CUiSheetParticle& other) {
  usePerlin = other.usePerlin;
  initialRotationMinMax = other.initialRotationMinMax;
  popDurationMinMax = other.popDurationMinMax;
  popTargetRotationMinMax = other.popTargetRotationMinMax;
  popAlphaCurves = other.popAlphaCurves;
  popScaleCurves = other.popScaleCurves;
  popMoveSpeedCurves = other.popMoveSpeedCurves;
  stayDistanceMinMax = other.stayDistanceMinMax;
  popPerlinCurves = other.popPerlinCurves;
  popPerlinMagnitude = other.popPerlinMagnitude;
  popPerlinSpeed = other.popPerlinSpeed;
  stayTimeMinMax = other.stayTimeMinMax;
  stayPerlinCurves = other.stayPerlinCurves;
  stayPerlinMagnitude = other.stayPerlinMagnitude;
  stayPerlinSpeed = other.stayPerlinSpeed;
  moveDurationMinMax = other.moveDurationMinMax;
  moveSpeedCurves = other.moveSpeedCurves;
  moveScaleCurves = other.moveScaleCurves;
  movePerlinCurves = other.movePerlinCurves;
  movePerlinMagnitude = other.movePerlinMagnitude;
  movePerlinSpeed = other.movePerlinSpeed;
  columns = other.columns;
  rows = other.rows;
  rowToDisplay = other.rowToDisplay;
  fps = other.fps;
  useLookat = other.useLookat;
  lerpSpeed = other.lerpSpeed;
  updateUvs = other.updateUvs;
  useAtlas = other.useAtlas;
  moveSpeedMod = other.moveSpeedMod;
  // Either particle may not have been through Init yet, so a picture that isn't set is searched
  // for among the children.
  const platform::ui::Image* from = other.image ? other.image.Get()
                                                : other.gameObject().GetComponentInChildren<platform::ui::Image>(true);
  platform::ui::Image* to = image ? image.Get() : gameObject().GetComponentInChildren<platform::ui::Image>(true);
  if (from != nullptr && to != nullptr) {
    if (from->hasSprite()) to->SetSprite(from->sprite());
    to->SetColor(from->color());
    if (const auto* fromRect = from->gameObject().GetComponent<platform::ui::RectTransform>()) {
      platform::ui::RectTransform& toRect = to->rectTransform();
      toRect.SetAnchors(fromRect->anchorMin(), fromRect->anchorMax());
      toRect.SetSizeDelta(fromRect->sizeDelta());
    }
  }
}

}  // namespace ZuvoEngine
