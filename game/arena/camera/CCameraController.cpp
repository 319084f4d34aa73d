#include "game/arena/camera/CCameraController.h"

#include "game/arena/camera/CCameraMovement.h"
#include "game/arena/camera/CameraRenderStacks.h"
#include "game/arena/camera/CCameraShake.h"
#include "game/arena/input/CInputController.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace Cobaltfern {
namespace {

// The named framings. The board (6 x 9 tiles of 2 units, walls included: x -6..6, z -9..9)
// fits a 720 x 1280 portrait screen with a margin from the Arena and Battle positions; the
// Inventory framing lifts the board above the storage drawer; the boss framing looks at the
// enemy half from closer.
struct SCameraPoint {
  ECameraPosition type;
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;
};
constexpr SCameraPoint kCameraPoints[] = {
    {ECameraPosition::Arena, "Arena", {0.0f, 21.5f, -13.4f}, {60.0f, 0.0f, 0.0f}},
    {ECameraPosition::Battle, "Battle", {0.0f, 21.2f, -14.9f}, {55.0f, 0.0f, 0.0f}},
    {ECameraPosition::Inventory, "Inventory", {0.0f, 18.0f, -15.5f}, {60.0f, 0.0f, 0.0f}},
    {ECameraPosition::Boss, "Boss", {0.0f, 12.0f, -6.1f}, {50.0f, 0.0f, 0.0f}},
};

}  // namespace

void CCameraController::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    auto* controller = root.AddComponent<CCameraController>();

    platform::GameObject* holder = platform::GameObject::Create("CameraHolder", &root.transform());
    platform::GameObject* pivot = platform::GameObject::Create("ShakePivot", &holder->transform());
    platform::GameObject* cameraObject = platform::GameObject::Create("GameCamera", &pivot->transform());
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 200.0f;
    camera->backgroundColor = {0.58f, 0.72f, 0.86f, 1.0f};
    controller->gameCamera = camera;
    // The world is drawn through the post-processing stack the quality setting chooses.
    const SCameraRenderStacks stacks = MakeCameraRenderStacks();
    auto* postProcess = cameraObject->AddComponent<ZuvoEngine::CPostProcessController>();
    postProcess->defaultPostProcessStack = stacks.defaultStack;
    controller->postProcessController = postProcess;
    controller->lowQualityStack = stacks.lowQualityStack;
    // The ears of the game are on its camera.
    cameraObject->AddComponent<platform::audio::AudioListener>();

    platform::GameObject* positionsRoot = platform::GameObject::Create("Positions", &root.transform());
    auto* movement = platform::GameObject::Create("Movement", &root.transform())->AddComponent<CCameraMovement>();
    movement->holder = holder;
    for (const SCameraPoint& point : kCameraPoints) {
      platform::GameObject* p = platform::GameObject::Create(point.name, &positionsRoot->transform());
      p->transform().SetLocalPosition(point.position);
      p->transform().SetLocalEulerAngles(point.euler);
      movement->positions.push_back({point.type, p});
    }
    // The camera starts in the arena framing.
    holder->transform().SetLocalPosition(kCameraPoints[0].position);
    holder->transform().SetLocalEulerAngles(kCameraPoints[0].euler);

    auto* shake = platform::GameObject::Create("Shake", &root.transform())->AddComponent<CCameraShake>();
    shake->target = pivot;
  });
}

void CCameraController::Init(CGameController& gameController) {
  Init(gameController.InputController(), gameController.PlayerDataManager());
  // The board framings make room for the game root's banner.
  if (Movement != nullptr && !CBaseGame::IsNull()) Movement->SetAdsManager(CBaseGame::Instance()->AdsManager());
}

void CCameraController::Init(CInputController* pInputController, CPlayerDataManager* pPlayerDataManager) {
  inputController = pInputController;
  playerDataManager = pPlayerDataManager;
  Movement = gameObject().GetComponentInChildren<CCameraMovement>(true);
  Shake = gameObject().GetComponentInChildren<CCameraShake>(true);
  components.clear();
  gameObject().GetComponentsInChildren<ICameraComponent>(components, true);
  for (ICameraComponent* component : components) component->Init(*this);
  if (ZuvoEngine::CPostProcessController* postProcess = postProcessController.Get()) postProcess->Init();
  if (playerDataManager != nullptr) {
    UpdateRenderStack(playerDataManager->Settings().Quality());
    if (!listensToQuality) {
      playerDataManager->Settings().OnQualityChange.AddListener({this, &CCameraController::OnQualityChanged});
      listensToQuality = true;
    }
  }
}

void CCameraController::UpdateRenderStack(ESettingsQuality quality) {
  ZuvoEngine::CPostProcessController* postProcess = postProcessController.Get();
  if (postProcess == nullptr) return;
  // None selects the controller's default stack.
  postProcess->SetPostProcessStack(quality == ESettingsQuality::Low ? lowQualityStack : nullptr);
}

void CCameraController::OnUpdate() {
  for (ICameraComponent* component : components) component->UpdateComponent();
}

void CCameraController::OnDestroyed() {
  OnRendererBlurChanged.RemoveAllListeners();
  if (listensToQuality && playerDataManager != nullptr && !CGameController::IsNull()) {
    playerDataManager->Settings().OnQualityChange.RemoveListener({this, &CCameraController::OnQualityChanged});
  }
  listensToQuality = false;
}

bool CCameraController::IsPointerOverUi() {
  ProcessPointerPosition();
  return isPointerOverUi;
}

void CCameraController::ProcessPointerPosition() {
  const int frame = platform::Time::frameCount();
  if (refreshFrame == frame) return;
  refreshFrame = frame;
  if (pointerOverUiOverride != nullptr) {
    isPointerOverUi = pointerOverUiOverride();
    return;
  }
  // The event system casts against every graphic that takes ray casts, at the pointer, once a
  // frame. Its answer counts every such graphic as UI: our canvases do not put their objects on
  // the UI layer, so a filter by layer would never see them.
  platform::ui::EventSystem* events = platform::ui::EventSystem::current();
  isPointerOverUi = events != nullptr && events->IsPointerOverGameObject();
}

glm::vec2 CCameraController::PointerPosition() const {
  if (inputController != nullptr) return inputController->PointerPosition();
  return platform::Input::mousePosition();
}

glm::vec3 CCameraController::ConvertWorldToScreen(const glm::vec3& world) const {
  const platform::Camera* camera = gameCamera.Get();
  return camera != nullptr ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
}

glm::vec3 CCameraController::ConvertWorldToScreenLocal(const glm::vec3& world, glm::vec2 s) const {
  const platform::Camera* camera = gameCamera.Get();
  if (camera == nullptr) return glm::vec3(0.0f);
  const glm::vec3 v = camera->WorldToViewportPoint(world);
  return {v.x * s.x - s.x / 2.0f, v.y * s.y - s.y / 2.0f, 0.0f};
}

platform::Ray CCameraController::GetPointerForwardRay() const {
  const platform::Camera* camera = gameCamera.Get();
  return camera != nullptr ? camera->ScreenPointToRay(PointerPosition()) : platform::Ray{};
}

glm::vec3 CCameraController::GetPointerForwardIntersection() const { return Intersect(GetPointerForwardRay()); }

platform::Ray CCameraController::GetCameraForwardRay() const {
  const platform::Camera* camera = gameCamera.Get();
  if (camera == nullptr) return {};
  return {camera->transform().position(), camera->transform().forward()};
}

glm::vec3 CCameraController::GetCameraForwardIntersection() const { return Intersect(GetCameraForwardRay()); }

glm::vec3 CCameraController::Intersect(const platform::Ray& ray) const {
  if (auto distance = groundPlane.Raycast(ray)) return ray.GetPoint(*distance);
  // The engine's plane test gives the distance 0 for a ray that never meets the plane.
  return ray.origin;
}

void CCameraController::SetCullingMask(std::uint32_t mask) {
  if (platform::Camera* camera = gameCamera.Get()) camera->cullingMask = mask;
}

}  // namespace Cobaltfern
