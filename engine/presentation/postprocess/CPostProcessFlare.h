#pragma once
// The lens flare: quads from an atlas placed along the line from the sun through the view's
// centre, faded by how far the sun is from the view and whether something blocks it, and drawn
// into the stack's input (additive elements first, then alpha-blended ones).

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/presentation/postprocess/CPostProcessBase.h"
#include "platform/render/Material.h"

namespace platform {
class Camera;
}

namespace ZuvoEngine {

enum class EPostProcessFlareType { Additive = 0, AlphaBlended = 1 };

class CPostProcessFlareSetup {
 public:
  struct SElement {
    glm::vec3 Offset{0.0f};
    glm::vec2 Scale{1.0f};
    platform::Color Tint{1.0f};
    float Rotation = 0.0f;  // degrees
    bool SphericalRotation = false;
    float Distance = 0.0f;
    EPostProcessFlareType Type = EPostProcessFlareType::Additive;
    int Index = 0;  // atlas sprite
  };

  // The elements of one type, in order.
  std::vector<const SElement*> GetElements(EPostProcessFlareType type) const;

  float globalScale = 1.0f;
  float edgeScaleMultiplier = 1.0f;
  float fadeUpdateSpeed = 5.0f;
  platform::Color globalTint{1.0f};
  int collisionMask = 0;
  std::vector<SElement> elements;
};

class CPostProcessFlareAtlas {
 public:
  struct SElement {
    platform::Rect Coordinates;
    int Index = 0;
  };
  // The rectangle of the first element with `index`; an unknown index is logged and gives an
  // empty rectangle.
  platform::Rect GetCoordinates(int index) const;

  platform::TextureId texture = 0;
  std::vector<SElement> elements;
};

class IPostProcessFlareProvider {
 public:
  virtual ~IPostProcessFlareProvider() = default;
  virtual glm::vec3 GetSunPosition() const = 0;
  virtual platform::Camera* GetRenderingCamera() const = 0;
};

// The sun 100 units from the current camera against the light's travel direction.
class CPostProcessFlareProvider : public IPostProcessFlareProvider {
 public:
  glm::vec3 GetSunPosition() const override;
  platform::Camera* GetRenderingCamera() const override;
};

struct SPostProcessFlareProjection {
  glm::quat RotationSun{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat RotationCamera{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 Projection{0.0f};
  glm::vec3 Distortion{0.0f};
  platform::Color Tint{1.0f};
  float SphericalDelta = 0.0f;
  float SphericalAlpha = 0.0f;
  float SunDistance = 0.0f;
  float Alpha = 0.0f;
  float Scale = 1.0f;
};

class CPostProcessFlare;

// The quads of one element type: four vertices and two triangles per element.
class CPostProcessFlareMesh {
 public:
  CPostProcessFlareMesh(const CPostProcessFlare& controller, EPostProcessFlareType type,
                        std::vector<const CPostProcessFlareSetup::SElement*> elements,
                        const CPostProcessFlareAtlas* atlas);
  ~CPostProcessFlareMesh();
  CPostProcessFlareMesh(const CPostProcessFlareMesh&) = delete;
  CPostProcessFlareMesh& operator=(const CPostProcessFlareMesh&) = delete;

  // Places every element's quad for this frame's projection.
  void Update(const SPostProcessFlareProjection& projection);
  EPostProcessFlareType Type() const { return type; }
  platform::MeshId Mesh() const { return mesh; }
  const std::vector<glm::vec3>& Vertices() const { return vertices; }
  const std::vector<platform::Color>& Colors() const { return colors; }

 private:
  const CPostProcessFlare* controller;
  EPostProcessFlareType type;
  std::vector<const CPostProcessFlareSetup::SElement*> elements;
  platform::MeshId mesh = 0;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<platform::Color> colors;
  std::vector<std::uint32_t> indices;
};

class CPostProcessFlare : public CPostProcessBase {
 public:
  static constexpr const char* ShaderName = "Hidden/ZuvoGames/Flare";

  void Init(CPostProcessStack& stack) override;
  platform::TextureId Apply(platform::TextureId input) override;
  void DoDestroy() override;

  void SetProvider(std::shared_ptr<IPostProcessFlareProvider> provider);

  static float ComputeScreenDelta(glm::vec3 viewportPoint);
  static float ComputeScreenVisibility(glm::vec3 viewportPoint);
  static float ComputeVariableScale(glm::vec3 viewportPoint, float multiplier);
  // 0 when something on the setup's collision mask lies between the sun and the camera, else 1.
  float ComputeCollisionAlpha(glm::vec3 sun, glm::vec3 camera) const;

  float CurrentAlpha() const { return currentAlpha; }
  float CurrentScale() const { return currentScale; }
  const std::vector<std::unique_ptr<CPostProcessFlareMesh>>& Meshes() const { return meshes; }

  // Editor data.
  std::shared_ptr<CPostProcessFlareAtlas> atlas;
  std::shared_ptr<CPostProcessFlareSetup> setup;

 private:
  std::shared_ptr<IPostProcessFlareProvider> provider;
  std::vector<std::unique_ptr<CPostProcessFlareMesh>> meshes;
  std::unique_ptr<platform::Material> material;
  float targetAlpha = 0.0f;
  float collisionAlpha = 1.0f;
  float currentAlpha = 0.0f;
  float targetScale = 1.0f;
  float currentScale = 1.0f;
};

}  // namespace ZuvoEngine
