#pragma once
// One UI particle of a CUiSheetParticleModule: a picture that pops out of a start point to a
// random spot near it, stays there for a moment with a little noise, then flies to a target
// rectangle and ends. Its picture is a cell of a sprite sheet (or the sprite's own rectangle in
// an atlas), drawn through the first quad image among its children.
//
// Timings, curves and ranges are designer data of the particle template; every flight picks one
// curve of each list and a value of each range at random. Positions are world positions, that is
// screen pixels under an overlay canvas.

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

namespace platform::ui {
class Image;
class RectTransform;
}  // namespace platform::ui

namespace ZuvoEngine {

class CUiQuadImage;

class CUiSheetParticle : public platform::Component {
 public:
  struct SMinMax {
    float Min = 0.0f;
    float Max = 0.0f;
    // A uniform random number between Min and Max.
    float Value() const;
  };

  // The particle's own quad: corners bottom-left, bottom-right, top-left, top-right, centred on
  // the rectangle's middle, two triangles facing the viewer.
  struct SQuadMesh {
    std::array<glm::vec3, 4> vertices{};
    std::array<int, 6> triangles{0, 2, 1, 2, 3, 1};
    std::array<glm::vec3, 4> normals{};
    std::array<glm::vec2, 4> uvs{};
  };

  // ---- designer fields
  bool usePerlin = false;
  SMinMax initialRotationMinMax;  // degrees
  SMinMax popDurationMinMax;      // seconds
  SMinMax popTargetRotationMinMax;
  std::vector<platform::AnimationCurve> popAlphaCurves;
  std::vector<platform::AnimationCurve> popScaleCurves;
  std::vector<platform::AnimationCurve> popMoveSpeedCurves;
  SMinMax stayDistanceMinMax;  // UI units before the screen's scale
  std::vector<platform::AnimationCurve> popPerlinCurves;
  float popPerlinMagnitude = 0.0f;
  float popPerlinSpeed = 0.0f;
  SMinMax stayTimeMinMax;
  std::vector<platform::AnimationCurve> stayPerlinCurves;
  float stayPerlinMagnitude = 0.0f;
  float stayPerlinSpeed = 0.0f;
  SMinMax moveDurationMinMax;
  std::vector<platform::AnimationCurve> moveSpeedCurves;
  std::vector<platform::AnimationCurve> moveScaleCurves;
  std::vector<platform::AnimationCurve> movePerlinCurves;
  float movePerlinMagnitude = 0.0f;
  float movePerlinSpeed = 0.0f;
  int columns = 1;
  int rows = 1;
  int rowToDisplay = 1;  // counted from 1
  float fps = 30.0f;
  // Turns the picture toward the direction of flight; lerpSpeed is how fast that follows.
  bool useLookat = false;
  float lerpSpeed = 0.01f;
  // Advances the sheet every update; with useAtlas the sprite's rectangle in its texture is
  // shown instead of a sheet cell.
  bool updateUvs = true;
  bool useAtlas = false;

  // ---- run-time state
  platform::Ref<platform::ui::RectTransform> rectTrans;
  platform::Ref<platform::GameObject> gObject;
  platform::Ref<platform::ui::Image> image;
  glm::vec3 currentPos{0.0f};
  float startTime = 0.0f;
  float worldSpaceZ = 0.0f;
  glm::vec3 start{0.0f};
  glm::vec3 stayPos{0.0f};
  glm::vec3 lastKnownTargetPos{0.0f};
  platform::Ref<platform::GameObject> targetObject;
  float popDuration = 0.0f;
  float stayDuration = 0.0f;
  float moveDuration = 0.0f;
  float popTargetRotation = 0.0f;
  float initialRotation = 0.0f;
  const platform::AnimationCurve* popCurve = nullptr;
  const platform::AnimationCurve* popAlphaCurve = nullptr;
  const platform::AnimationCurve* moveCurve = nullptr;
  const platform::AnimationCurve* moveScaleCurve = nullptr;
  const platform::AnimationCurve* popScaleCurve = nullptr;
  const platform::AnimationCurve* popPerlinCurve = nullptr;
  const platform::AnimationCurve* stayPerlinCurve = nullptr;
  const platform::AnimationCurve* movePerlinCurve = nullptr;
  float currentAlpha = 1.0f;
  float randomPerlinStart = 0.0f;
  glm::vec2 perlinStartValue{0.0f};
  glm::vec3 currentMoveDir{0.0f};
  glm::vec3 targetMoveDir{0.0f, 1.0f, 0.0f};
  SQuadMesh quadMesh;
  int currentColum = -1;
  int randomOffset = 0;
  bool isInited = false;
  float forcedBlendOutTimeDuration = -1.0f;
  float forcedBlendOutStartTime = 0.0f;
  float moveSpeedMod = 1.0f;  // multiplies the three durations of the next flights

  float maxPopDuration() const { return popDurationMinMax.Max; }
  float maxStayTime() const { return stayTimeMinMax.Max; }
  float maxMoveDuration() const { return moveDurationMinMax.Max; }

  // Once: finds its rectangle and picture, builds its quad and shows the cell of time 0.
  void Init();
  // Starts a flight at `startTime` from `startPosition` (its z is not used) toward `target`;
  // `screenFactor` scales the stay distance to the screen.
  void Refresh(float startTime, const glm::vec3& startPosition, platform::GameObject* target, float screenFactor);
  // One step at `now`; false once the flight is over (the particle is then deactivated).
  bool UpdateParticle(float now, float dt);
  // Asks the UI to rebuild the picture, so the canvas redraws this frame.
  void MarkMeshDirty();
  void SetSprite(const platform::Sprite& sprite, bool setNativeSize);
  void SetMoveSpeedMod(float factor) { moveSpeedMod = factor; }
  void SetForceBlendOutTime(float duration, float now);

  // Copies the designer fields and the picture's sprite and size of `other` (a clone of a
  // template keeps what the template shows now, as a copy of the object would).
  void CopyDesignFrom(const CUiSheetParticle& other);

  // The sheet cell shown at `seconds`: (ceil(frac(seconds) x fps) + offset) modulo columns.
  static int ColumnAt(float seconds, float fps, int offset, int columns);

  // The generator of the particles' random draws. The UI's own, so the number of coins that flew
  // never changes the draws of the game's shared generator.
  static platform::Rng& Random();

 private:
  void UpdateUvs(float time);
  void SetAlpha(float value, float now);
  void Noise(float elapsed, float factor, float speed, float magnitude);
  void ApplyUvs();
  glm::vec3 TargetPosition() const;

  platform::Ref<CUiQuadImage> quadImage;
};

}  // namespace ZuvoEngine
