// The game scene's light repairs and lamp halos, on the game's start-up wiring.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQWorldVisualRecovery.h"
#include "support/EngineFixture.h"

namespace {

// Checks the recovery component's name rules, halo values, layer lists and ambient light against
// small hand-built scenes. Tests that need the live component call Boot first, which wires up
// rendering and starts an empty gameplay scene. They then create lights, call RepairActiveScene
// and read the results back from the lights. The name checks need no Boot, since they use static
// calls on bare transforms.
class RecoveryTest : public test::EngineTest {
 protected:
  // Returns void because the ASSERT macros leave the function with a plain return.
  void Boot() {
    eng::RenderSettings rs;
    rs.width = 320;
    rs.height = 200;
    ASSERT_NE(eng::RenderSystem::Install(engine(), rs), nullptr);
    engine().AddOwnedSystem<eng::GuiSystem>();
    RegisterRuntimeInstallers();
    // The scene must be registered before Boot can start it by name. Its builder is empty, so each
    // test supplies its own lamps.
    eng::Engine::RegisterScene(ZQWorldVisualRecovery::GameplayScene, [](eng::Scene&) {});
    engine().Boot(ZQWorldVisualRecovery::GameplayScene);
    // The instance is looked up only after a few frames have run.
    step(3);
    ASSERT_NE(ZQWorldVisualRecovery::instance, nullptr);
  }
  // The name decides how the recovery code treats the light, so callers choose it with care.
  eng::Light2D* Lamp(const char* name, eng::GameObject* parent = nullptr) {
    auto* l = eng::GameObject::Create(name, parent)->AddComponent<eng::Light2D>();
    l->lightType = eng::Light2DType::Point;
    return l;
  }
};

}  // namespace

TEST_F(RecoveryTest, EyeLightsAndLampsAreToldByName) {
  auto named = [](const char* n, eng::GameObject* parent = nullptr) { return eng::GameObject::Create(n, parent); };
  EXPECT_TRUE(ZQWorldVisualRecovery::IsCharacterEyeLight(&named("Eyes Light")->transform()));
  EXPECT_TRUE(ZQWorldVisualRecovery::IsCharacterEyeLight(&named("EyeLight")->transform()));
  // The word Eyes alone is not enough.
  EXPECT_FALSE(ZQWorldVisualRecovery::IsCharacterEyeLight(&named("Eyes")->transform()));
  eng::GameObject* lamp = named("Lamp");
  EXPECT_TRUE(ZQWorldVisualRecovery::LooksLikeVisibleLamp(&named("Light", lamp)->transform()));
  eng::GameObject* holder = named("EyeLightHolder", named("Lantern"));
  // A holder named like an eye light rules the lamp out, even with a Lantern above it.
  EXPECT_FALSE(ZQWorldVisualRecovery::LooksLikeVisibleLamp(&named("Light", holder)->transform()));
  EXPECT_TRUE(ZQWorldVisualRecovery::LooksLikeVisibleLamp(&named("Ceiling Light")->transform()));
  EXPECT_TRUE(ZQWorldVisualRecovery::LooksLikeVisibleLamp(&named("Desk Lamp")->transform()));
  // Containing the word Lamp is not sufficient: Desk Lamp passes, this sign does not.
  EXPECT_FALSE(ZQWorldVisualRecovery::LooksLikeVisibleLamp(&named("Lamp Post Sign")->transform()));
  // Five levels at most: a lamp six levels up is not seen.
  eng::GameObject* deep = named("a", named("b", named("c", named("d", named("e", named("Lamp"))))));
  // Counting the object itself, a to e fill the five levels and Lamp is the sixth.
  EXPECT_FALSE(ZQWorldVisualRecovery::LooksLikeVisibleLamp(&deep->transform()));
}

TEST_F(RecoveryTest, LampsGetHalosAndTheModesSetTheirValues) {
  Boot();
  EXPECT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 1);
  auto* parent = eng::GameObject::Create("Desk");
  auto* base = parent->AddComponent<eng::SpriteRenderer>();
  // Already at the ceiling, so one above would be 32001 and the clamp becomes visible.
  base->sortingOrder = 32000;
  eng::Light2D* lamp = Lamp("Desk Lamp", parent);
  lamp->intensity = 0;
  eng::Light2D* eyes = Lamp("EyeLight");
  // Called directly because both lights were created after Boot.
  ZQWorldVisualRecovery::instance->RepairActiveScene();
  auto* glow = lamp->GetComponent<ZQEmissiveLightGlow>();
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(eyes->GetComponent<ZQEmissiveLightGlow>(), nullptr);
  ASSERT_NE(glow->glow, nullptr);
  EXPECT_FALSE(glow->glow->lit);
  EXPECT_EQ(glow->glow->sortingOrder, 32000);  // one above its lamp, clamped
  EXPECT_EQ(lamp->intensity, 0);               // New keeps a dark lamp dark
  step();
  // The halo follows its lamp on the next frame, so zero intensity hides it.
  EXPECT_FALSE(glow->glow->enabled());
  // A bright lamp: i is capped at 3, so c = 1.56 and the halo 2 x 0.83 units across.
  lamp->intensity = 5;
  lamp->color = {1, 0.5f, 0.25f, 1};
  step();
  EXPECT_TRUE(glow->glow->enabled());
  // Both brightness checks fit c = 1.08 + 0.16 x i: i = 3 gives 1.56 and i = 0.25 gives 1.12. Each
  // colour channel is multiplied by c, so green is 0.5 x 1.56 = 0.78.
  EXPECT_NEAR(glow->glow->color.r, 1.56f, 1e-4f);
  EXPECT_NEAR(glow->glow->color.g, 0.78f, 1e-4f);
  EXPECT_NEAR(glow->glow->color.a, 0.22f, 1e-4f);
  EXPECT_NEAR(glow->glow->transform().localScale().x, 0.52f + 0.18f * std::sqrt(3.0f), 1e-4f);
  // Intensity 0.1 is raised to the floor of 0.25, whose root is 0.5, so the size is 0.52 + 0.18 x
  // 0.5 = 0.61.
  lamp->intensity = 0.1f;  // i = 0.25: c = 1.12, size 0.61
  step();
  EXPECT_NEAR(glow->glow->color.r, 1.12f, 1e-4f);
  EXPECT_NEAR(glow->glow->transform().localScale().x, 0.61f, 1e-4f);
  eyes->intensity = 1;
  // Not New: a dark lamp is switched on and eye lights are dimmed.
  lamp->intensity = 0;
  ZQGraphicsModeConfig::SetMode(2);
  lamp->SetEnabled(true);
  ZQWorldVisualRecovery::instance->RepairActiveScene();
  EXPECT_EQ(lamp->intensity, 1);
  EXPECT_NEAR(eyes->intensity, 0.24f, 1e-6f);
}

TEST_F(RecoveryTest, LightLayersAreRewrittenOnlyWhenTheyNameAMissingLayer) {
  Boot();
  eng::SortingLayer::SetLayers({"Background", "Default", "Foreground"});
  const int back = eng::SortingLayer::NameToID("Background");
  eng::Light2D* l = Lamp("Some light");
  l->targetSortingLayers = {back};
  // False means nothing was changed: a short list of valid layers stays short.
  EXPECT_FALSE(ZQWorldVisualRecovery::EnsureLightLayers(l));  // every listed layer exists
  EXPECT_EQ(l->targetSortingLayers.size(), 1u);
  l->targetSortingLayers = {back, 99};
  EXPECT_TRUE(ZQWorldVisualRecovery::EnsureLightLayers(l));
  // One unknown id replaces the whole list with all three layers.
  EXPECT_EQ(l->targetSortingLayers.size(), 3u);
  l->targetSortingLayers.clear();
  // An empty list counts as needing repair, except on an eye light, which is left alone.
  EXPECT_TRUE(ZQWorldVisualRecovery::EnsureLightLayers(l));
  eng::Light2D* eyes = Lamp("Eyes Light");
  eyes->targetSortingLayers.clear();
  EXPECT_FALSE(ZQWorldVisualRecovery::EnsureLightLayers(eyes));
  EXPECT_FALSE(ZQWorldVisualRecovery::EnsureLightLayers(nullptr));
}

TEST_F(RecoveryTest, TheMinimumLightFollowsTheModeAndTheLowSpecSwitch) {
  Boot();  // no layer: the scene has no ambient light of its own
  eng::Light2D* ambient = ZQWorldVisualRecovery::instance->ambientLight;
  ASSERT_NE(ambient, nullptr);
  EXPECT_EQ(ambient->gameObject()->name(), ZQWorldVisualRecovery::kAmbientName);
  EXPECT_FALSE(ambient->enabled());  // New
  ZQGraphicsModeConfig::SetMode(2);
  ZQWorldVisualRecovery::instance->RepairActiveScene();
  EXPECT_TRUE(ambient->enabled());
  EXPECT_NEAR(ambient->intensity, 0.46f, 1e-6f);
  ZQGraphicsQuality::SetLowSpec(true, false);
  // No repair call comes between the switch and this check.
  EXPECT_NEAR(ambient->intensity, 0.34f, 1e-6f);  // at once
  // Another enabled global light in the scene: the minimum light stands down.
  auto* own = eng::GameObject::Create("Sun")->AddComponent<eng::Light2D>();
  // The type matters: point lamps do not replace the minimum light, a global one does.
  own->lightType = eng::Light2DType::Global;
  ZQWorldVisualRecovery::instance->RepairActiveScene();
  EXPECT_FALSE(ambient->enabled());
}
