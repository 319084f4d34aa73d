// The board's tiles combined into static batches, the shadow-only renderers apart, and what a
// frame then draws and casts.
#include <gtest/gtest.h>

#include "game/arena/scenery/ArenaTemplates.h"
#include "game/arena/scenery/CArenaEnvironment.h"
#include "game/arena/scenery/CArenaGenerator.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/StaticBatching.h"
#include "tests/game/arena/ArenaFixture.h"

namespace Cobaltfern {
namespace {

class BoardBatchingTest : public testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ASSERT_TRUE(resources->Init());
    RegisterArenaTemplates();
    platform::GameObject* object = platform::GameObject::Create("Generator");
    generator = object->AddComponent<CArenaGenerator>();
    object->AddComponent<CArenaEnvironment>();
  }
  CArenaGenerator* generator = nullptr;
};

TEST_F(BoardBatchingTest, TheBoardIsDrawnFromBatchesAndItsWallsCastFromShadowOnlyRenderers) {
  generator->Init(nullptr, &resources->Arenas());
  ASSERT_EQ(generator->Parts().size(), 54u);

  // Every tile renderer went to a batch; walls and corners split into drawn and shadow-only.
  std::size_t tileRenderers = 0;
  std::size_t shadowOnly = 0;
  for (const CArenaPart* part : generator->Parts()) {
    const CBatchComponent* batch = part->Batch();
    ASSERT_NE(batch, nullptr);
    for (const platform::MeshRenderer* r : batch->MeshRenderers()) {
      EXPECT_FALSE(r->shadowsOnly);
      EXPECT_TRUE(r->staticBatched);
    }
    for (const platform::MeshRenderer* r : batch->ShadowRenderers()) {
      EXPECT_TRUE(r->shadowsOnly);
      EXPECT_TRUE(r->staticBatched);
    }
    if (part->type != EArenaPart::Ground) {
      EXPECT_FALSE(batch->ShadowRenderers().empty());
    }
    tileRenderers += batch->MeshRenderers().size() + batch->ShadowRenderers().size();
    shadowOnly += batch->ShadowRenderers().size();
  }
  EXPECT_GT(shadowOnly, 0u);
  EXPECT_GE(generator->BatchedRenderers(), tileRenderers);
  // Far fewer batches than tiles: one per material and shadow mode.
  const auto& batches = generator->BoardBatches();
  ASSERT_FALSE(batches.empty());
  EXPECT_LE(batches.size(), 6u);
  bool anyShadowBatch = false;
  for (const auto& batch : batches) {
    ASSERT_NE(batch.Get(), nullptr);
    EXPECT_EQ(batch->transform().parent(), &generator->transform());
    anyShadowBatch = anyShadowBatch || batch->GetComponent<platform::MeshRenderer>()->shadowsOnly;
  }
  EXPECT_TRUE(anyShadowBatch);

  // A frame draws the batches, not the tiles, and casts the shadow-only batch's shadow.
  platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
  platform::NullRenderer renderer;
  platform::RenderSystem::Render(renderer);
  const auto& frame = renderer.Frame();
  std::size_t drawnBatches = 0;
  std::size_t castBatches = 0;
  for (const auto& batch : batches) {
    const platform::MeshId mesh = batch->GetComponent<platform::MeshRenderer>()->mesh;
    for (const platform::DrawCall& d : frame.draws) drawnBatches += d.mesh == mesh ? 1 : 0;
    for (const platform::ShadowCaster& c : frame.shadowCasters) castBatches += c.mesh == mesh ? 1 : 0;
  }
  EXPECT_LT(drawnBatches, batches.size());  // the shadow-only batch is not drawn
  EXPECT_GE(castBatches, 1u);
  EXPECT_LT(frame.draws.size(), 54u);

  // A rebuild releases the old batches and their meshes.
  const platform::MeshId oldMesh = batches.front()->GetComponent<platform::MeshRenderer>()->mesh;
  const platform::Ref<platform::GameObject> oldBatch = batches.front();
  generator->RefreshArena(EArena::Desert);
  Frames(1);
  EXPECT_EQ(oldBatch.Get(), nullptr);
  EXPECT_EQ(platform::Meshes::Get(oldMesh), nullptr);
  EXPECT_FALSE(generator->BoardBatches().empty());
}

}  // namespace
}  // namespace Cobaltfern
