/*
 * Runs the drawing interface without a GPU and inspects what it recorded or changed. Draw calls
 * made between the start and end of a frame land in a frame record, which holds an ordered command
 * list plus separate arrays with the details of each kind. The same frame calls also age the
 * shared pool of temporary render textures, so the pool test advances time by running empty
 * frames. The last test covers materials, shader properties and keywords, which need no frame at
 * all.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {

using Kind = FrameRecord::Kind;

// Reduces the record to its sequence of kinds, so one comparison covers both the order and the
// absence of dropped calls.
std::vector<Kind> Kinds(const FrameRecord& f) {
  std::vector<Kind> out;
  for (const auto& c : f.commands) out.push_back(c.kind);
  return out;
}

TEST(NullRenderer, RecordsAFrameInOrderAndDropsCulledLayers) {
  NullRenderer r;
  const MeshId cube = Meshes::Create(MeshBuilder().Cube(1).Build());
  Material unit("Standard");
  MaterialPropertyBlock hit;
  hit.SetFloat(ShaderProperty::ToId("_HitParameter"), 0.5f);
  const Particle sparks[2] = {{{0, 1, 0}, 0.2f}, {{0, 2, 0}, 0.3f}};
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);

  r.BeginFrame(720, 1280);
  CameraState cam;
  // Bits 0 and 6 give a mask of 65. Layer 6 passes, while layer 5 is bit value 32 and is culled.
  cam.cullingMask = 1u << 0 | 1u << 6;
  r.SetCamera(cam);
  r.Draw(cube, unit, glm::mat4(1.0f), 6, &hit);
  r.Draw(cube, unit, glm::mat4(1.0f), 5);  // not in the mask
  r.Draw(0, unit, glm::mat4(1.0f), 0);     // no mesh: nothing to draw
  r.DrawParticles(sparks, unit, 0);
  r.Blit(0, 0, &unit, 1);
  r.BeginScreen();
  const Rect clip{10, 10, 100, 100};
  r.SetScissor(&clip);
  r.DrawQuad({{0, 0, 50, 50}});
  r.DrawQuad({{0, 0, 0, 50}});  // empty: dropped
  r.DrawText(*font, "Victory", {30.0f}, {0, 0, 720, 100}, TextAlignment::MiddleCenter, Colors::White);
  r.SetScissor(nullptr);
  r.EndFrame();

  const FrameRecord& f = r.Frame();
  // Nine commands remain from twelve recordable calls: the culled draw, the draw without a mesh
  // and the empty quad leave no entry. Clearing the scissor is a command of its own.
  EXPECT_EQ(Kinds(f), (std::vector<Kind>{Kind::Camera, Kind::Draw, Kind::Particles, Kind::Blit, Kind::Screen,
                                          Kind::Scissor, Kind::Quad, Kind::Text, Kind::Scissor}));
  ASSERT_EQ(f.draws.size(), 1u);
  EXPECT_EQ(f.draws[0].layer, 6);
  // The record keeps the address of the property block, so the block must outlive any reading of
  // the record.
  EXPECT_EQ(f.draws[0].properties, &hit);
  // Just the layer 5 draw counts as culled; the draw with mesh 0 is dropped without being counted.
  EXPECT_EQ(f.culled, 1);
  ASSERT_EQ(f.particleBatches.size(), 1u);
  EXPECT_EQ(f.particleBatches[0].count, 2u);
  // Index 1 is the second spark: particle data sits in one array, and the batch holds the count.
  EXPECT_FLOAT_EQ(f.particles[1].size, 0.3f);
  EXPECT_EQ(f.blits[0].pass, 1);
  EXPECT_EQ(f.screens[0].width, 720);
  EXPECT_EQ(f.Text(f.texts[0]), "Victory");
  EXPECT_TRUE(f.scissors[0].enabled);
  EXPECT_FALSE(f.scissors[1].enabled);
  EXPECT_EQ(r.FrameCount(), 1);
  Image image;
  // Nothing was rasterised, so there are no pixels to read and the call reports failure.
  EXPECT_FALSE(r.ReadScreen(image));

  // The next frame starts empty and a camera with the full mask draws every layer.
  r.BeginFrame(720, 1280);
  r.SetCamera({});
  r.Draw(cube, unit, glm::mat4(1.0f), 5);
  r.EndFrame();
  EXPECT_EQ(r.Frame().draws.size(), 1u);
  EXPECT_EQ(r.Frame().culled, 0);
  EXPECT_TRUE(r.Frame().texts.empty());
  Meshes::Destroy(cube);
}

TEST(NullRenderer, TemporaryRenderTexturesArePooledByDescription) {
  NullRenderer r;
  // The pool ages by frames rather than by clock time, and twenty empty ones are enough for an
  // unused texture to expire.
  auto idle = [&r] {
    for (int i = 0; i < 20; ++i) {
      r.BeginFrame(64, 64);
      r.EndFrame();
    }
  };
  idle();  // textures other tests released are gone from here on
  // The pool is shared by the whole process, so later counts are compared with this baseline
  // instead of zero.
  const int before = RenderTextures::PooledCount();
  const TextureId a = RenderTextures::GetTemporary(256, 256, 24);
  const TextureId b = RenderTextures::GetTemporary(256, 256, 24);
  // The first texture is still in use, so an equal description must not return it twice.
  EXPECT_NE(a, b);
  ASSERT_NE(Textures::Info(a), nullptr);
  EXPECT_EQ(Textures::Info(a)->kind, TextureKind::RenderTarget);
  RenderTextures::ReleaseTemporary(a);
  // This call takes the texture out of the pool again, which is why it is released a second time
  // below.
  EXPECT_EQ(RenderTextures::GetTemporary(256, 256, 24), a) << "a released texture is handed out again";
  const TextureId other = RenderTextures::GetTemporary(128, 256, 24);
  EXPECT_NE(other, a);
  EXPECT_NE(other, b);
  RenderTextures::ReleaseTemporary(a);
  RenderTextures::ReleaseTemporary(b);
  RenderTextures::ReleaseTemporary(other);
  // Four requests made three textures, because one was reused.
  EXPECT_EQ(RenderTextures::PooledCount(), before + 3);
  // Unused ones are destroyed after some frames.
  idle();
  EXPECT_EQ(RenderTextures::PooledCount(), before);
  EXPECT_EQ(Textures::Info(a), nullptr);

  LogCapture log;
  // The id is stale by now; releasing it must give one warning and nothing worse.
  RenderTextures::ReleaseTemporary(a);
  EXPECT_EQ(log.Count(LogLevel::Warning, "not from the pool"), 1);
}

TEST(Material, KeywordsAndPropertiesByNameOrId) {
  Material m("Standard");
  EXPECT_EQ(m.RenderQueueValue(), RenderQueue::Geometry);
  EXPECT_EQ(Material("Particle/Additive").RenderQueueValue(), RenderQueue::Transparent);
  m.EnableKeyword("_DISSOLVE");
  EXPECT_TRUE(m.IsKeywordEnabled("_DISSOLVE"));
  m.SetKeyword("_DISSOLVE", false);
  EXPECT_FALSE(m.IsKeywordEnabled("_DISSOLVE"));
  m.SetKeyword("_DISSOLVE", true);
  EXPECT_EQ(m.Keywords(), std::vector<std::string>{"_DISSOLVE"});

  const int tint = ShaderProperty::ToId("_TintColor");
  EXPECT_EQ(ShaderProperty::ToId("_TintColor"), tint);
  EXPECT_EQ(ShaderProperty::Name(tint), "_TintColor");
  EXPECT_EQ(m.GetColor(tint), Colors::White) << "an unset colour reads white";
  m.SetColor("_TintColor", {1, 0, 0, 1});
  EXPECT_EQ(m.GetColor(tint), Color(1, 0, 0, 1));
  // Taken after the colour was set, so the difference below can come just from setting the float.
  const auto version = m.Properties().Version();
  m.SetFloat(ShaderProperty::ToId("_DissolveParameter"), 0.25f);
  EXPECT_FLOAT_EQ(m.GetFloat(ShaderProperty::ToId("_DissolveParameter")), 0.25f);
  EXPECT_NE(m.Properties().Version(), version);

  Material copy = m;  // a clone keeps keywords and values, and changes apart
  copy.SetColor(tint, {0, 1, 0, 1});
  EXPECT_EQ(m.GetColor(tint), Color(1, 0, 0, 1));
  EXPECT_TRUE(copy.IsKeywordEnabled("_DISSOLVE"));

  // Global keywords outlive this test, so it switches the keyword off again before it ends.
  ShaderKeyword::EnableGlobal("_QUALITY_HIGH");
  EXPECT_TRUE(ShaderKeyword::IsGlobalEnabled("_QUALITY_HIGH"));
  ShaderKeyword::DisableGlobal("_QUALITY_HIGH");
  EXPECT_FALSE(ShaderKeyword::IsGlobalEnabled("_QUALITY_HIGH"));
  EXPECT_NE(Shaders::Find("UI"), nullptr);
  EXPECT_EQ(Shaders::Find("No/Such/Shader"), nullptr);
}

}  // namespace
}  // namespace platform
