#pragma once
// Turns the scene's cameras and renderers into the renderer's frame list.

#include <cstdint>
#include <functional>
#include <span>

#include "platform/render/Renderer.h"

namespace platform {

class Camera;

namespace RenderSystem {

// One frame: every enabled camera in ascending depth draws the renderers and the particle systems
// its culling mask takes, then the 2-D overlay (the UI) is drawn over the screen.
void Render(IRenderer& renderer);
// Draws one camera now (its target texture or the screen), as an explicit render does.
void RenderCamera(IRenderer& renderer, Camera& camera);

// The frame's shadow pass: every active renderer that casts shadows (shadow-only ones included)
// on the layers given (bit n: layer n), and, when `views` are given, near enough to one of those
// view-projections to cast into it.
void RecordShadowCasters(IRenderer& renderer, std::uint32_t layers = 0xFFFFFFFFu,
                         std::span<const glm::mat4> views = {});

// The 2-D pass drawn after the cameras (the UI toolkit sets it): the canvas system's hook.
void SetOverlay(std::function<void(IRenderer&)> overlay);
const std::function<void(IRenderer&)>& GetOverlay();
// Drawn over everything, the UI included: what the device itself shows over the game (another
// app's full-screen activity, an SDK's banner).
void SetDeviceOverlay(std::function<void(IRenderer&)> overlay);
// The light of frames with no active Light component in the scene.
void SetLight(const DirectionalLight& light);
// The light of the frame: the first active Light component's, else the one set above.
const DirectionalLight& GetLight();

}  // namespace RenderSystem
}  // namespace platform
