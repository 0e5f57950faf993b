// The New mode's material profiles and tuned world materials on the drawn
// frame: each replacement shader's look against the game's own shader, the
// liquids as the graphics mode switches, and the tuned fog, rain and limb
// wounds against the same materials untuned.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/LimbVisuals.h"
#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderLook.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "player/PlayerCamera.h"
#include "player/ScreenEffects.h"
#include "player/VisionMask.h"
#include "engine/render/Light2D.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQ535ApkGraphicsRuntime.h"
#include "port/runtime/ZQ535GraphicsBridge.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "world/FluidManager.h"
#include "world/LayerOverlay.h"
#include "world/LiquidLook.h"
#include "world/WallHoleSky.h"
#include "world/WorldPropTemplates.h"
#include "engine/core/Templates.h"
#include "world/WorldFixture.h"
#include "creatures/CrystalBehaviour.h"
#include "creatures/RadiationLine.h"
#include "player/SnowBackdrop.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "items/LiquidFillPicture.h"

namespace {

// The film values of the main pass: taken off so that only the world's materials differ between frames.
constexpr const char* kFilmFloats[] = {"_WorldBrightness", "_LightBoost", "_GammaPop", "_ColorTemp", "_TempStrength",
                                       "_FilmStrength", "_FilmFog", "_GrainStrength", "_OGGrainStrength",
                                       "_DitherAmount", "_VignetteStrength"};

class MaterialLooksPictureTest : public test::WorldTest {
 protected:
  PlayerCamera* cam = nullptr;
  LayerOverlay* overlay = nullptr;
  void Boot(int mode) {
    eng::RenderSettings s;
    s.width = 320;
    s.height = 180;
    ASSERT_NE(eng::RenderSystem::Install(engine(), s), nullptr);
    eng::Screen::SetSize(320, 180);
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    ZQPrefs::SetInt(ZQGraphicsModeConfig::ModeKey, mode);
    RegisterRuntimeInstallers();
    PlayerCamera::RegisterCharacterTemplates();
    eng::Engine::RegisterScene("SampleScene", [this](eng::Scene&) {
      MakeWorld(2, 2);
      world->biomeDepth = 3;
      cam = PlayerCamera::CreateGameSceneCamera();
      // The layer's overlay, as the generation pipeline makes it.
      overlay = eng::GameObject::Create("LayerOverlay", world->gameObject())->AddComponent<LayerOverlay>();
      overlay->sortingOrder = LayerOverlay::kSortingOrder;
    });
    engine().Boot("SampleScene");
    step(200);  // past the tuning's repeats after the scene load
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->body, nullptr);
    cam->body->SetEnabled(false);
    NoFilm();
  }
  void NoFilm() {
    if (auto* fx = eng::Engine::FindObjectOfType<ScreenEffects>(true))
      for (const char* n : kFilmFloats) fx->mainPass->SetFloat(n, 0);
  }
  void SwitchMode(int mode) {
    ZQGraphicsModeConfig::SetMode(mode);
    step(70);  // the bridge's once-a-second scan
    NoFilm();
  }
  // The overlay alone on the screen: no light layer and no line-of-sight mask over it, and the scene
  // held still (the body would fall, the fog drift and the rain fall between the frames compared).
  void OverlayInFullView() {
    eng::Time::SetTimeScale(0);
    for (auto* l : eng::Engine::FindObjectsOfType<eng::Light2D>(true)) l->SetEnabled(false);
    for (auto* m : eng::Engine::FindObjectsOfType<VisionMask>(true)) m->forceRenderingOff = true;
  }
  void TearDown() override {
    PlayerCamera::UnregisterCharacterTemplates();
    test::WorldTest::TearDown();
  }
  int shots = 0;
  eng::Image Frame(const char* tag) {
    NoFilm();  // the New profile's authority check writes the tuning again now and then
    std::optional<eng::Image> img;
    eng::RenderSystem::current()->RequestCapture([&](const eng::Image& i) { img = i; });
    step();
    if (img)
      if (const char* dir = std::getenv("VESSRIN_SHOT_DIR"))
        img->WritePng(std::string(dir) + "/looks-" + tag + "-" + std::to_string(shots++) + ".png");
    return img ? *img : eng::Image{};
  }
  // Where a world point is drawn (pixels, y down).
  eng::Vector2 OnScreen(eng::Vector2 world) const {
    const eng::Vector3 p = eng::Camera::main()->WorldToPixelMatrix().Apply(eng::Vector3{world.x, world.y, 0});
    return {p.x, p.y};
  }
};

struct Mean {
  double r = 0, g = 0, b = 0;
  double luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

Mean MeanOf(const eng::Image& img, int x0, int y0, int x1, int y1) {
  Mean m;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x, ++n) {
      const uint32_t p = img.PixelRGBA(x, y);
      m.r += (p >> 24) & 255;
      m.g += (p >> 16) & 255;
      m.b += (p >> 8) & 255;
    }
  if (n > 0) {
    m.r /= n;
    m.g /= n;
    m.b /= n;
  }
  return m;
}

double Distance(const Mean& a, const Mean& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Every shader the bridge maps to exists with its game original, and every replacement that carries a
// look draws its sprite differently from the game's shader (a grey square in the middle of the view).
TEST_F(MaterialLooksPictureTest, EveryReplacementShaderExistsAndEachLookChangesItsSprite) {
  Boot(2);
  for (const auto& [game, replacement] : ZQ535GraphicsBridge::ShaderMap()) {
    EXPECT_NE(eng::Shader::Find(game), nullptr) << game;
    EXPECT_NE(eng::Shader::Find(replacement), nullptr) << replacement;
  }
  auto* go = eng::GameObject::Create("Look Probe");
  const eng::Vector3 at = cam->body->transform().position();
  go->transform().SetPosition({at.x, at.y + 6, 0});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::Sprite::Solid(8, 8, {0.5f, 0.5f, 0.5f, 1}, 4);  // two units a side
  sr->sortingOrder = 30000;
  sr->lit = false;  // over the dark cave's light layer, so that every colour change shows
  int looked = 0;
  for (const auto& [game, replacement] : ZQ535GraphicsBridge::ShaderMap()) {
    const eng::ShaderLook* look = eng::ShaderLook::Of(replacement);
    if (!look) continue;
    ++looked;
    auto plain = eng::Material::Create(game);
    auto copy = eng::Material::Create(replacement);
    sr->SetSharedMaterial(plain);
    const eng::Image plainFrame = Frame("plain");
    const eng::Vector2 c = OnScreen({at.x, at.y + 6});  // the camera as it drew
    const int x0 = int(c.x) - 6, y0 = int(c.y) - 6, x1 = int(c.x) + 6, y1 = int(c.y) + 6;
    const Mean before = MeanOf(plainFrame, x0, y0, x1, y1);
    sr->SetSharedMaterial(copy);
    const Mean after = MeanOf(Frame("look"), x0, y0, x1, y1);
    EXPECT_GT(Distance(before, after), 6.0) << replacement << ": its look is not drawn ";
  }
  EXPECT_GE(looked, 18) << "the sprite and liquid copies carry looks";
}

// The liquids are drawn on the game's liquid shaders; the New mode's profiles put them on the copies:
// magma glows and water takes its sheen, and the ZQ mode puts them back.
TEST_F(MaterialLooksPictureTest, TheModeSwitchChangesTheDrawnLiquids) {
  Boot(2);
  FluidManager* fm = fluids;
  fm->liquidSystems.clear();
  for (int k = 1; k < liquid::kKinds; ++k) fm->liquidSystems.push_back(liquid_look::MakeSystem(fm->gameObject(), k));
  const eng::Vector3 at = cam->body->transform().position();
  const eng::Vector2Int cell = world->WorldToBlockPos({at.x, at.y});
  // A pool of magma left of the body and one of water right of it, four cells deep, below a cell of air.
  for (int dx = 0; dx < 6; ++dx)
    for (int dy = 1; dy < 5; ++dy) {
      fm->SetLiquid(cell.x - 10 + dx, cell.y + dy, liquid::kMagma);
      fm->SetLiquid(cell.x + 5 + dx, cell.y + dy, liquid::kWater);
    }
  fm->RenderFluids();
  auto region = [&](int x) {
    const eng::Vector2 a = OnScreen(world->BlockToWorldPos({x + 1, cell.y + 3}));
    const eng::Vector2 b = OnScreen(world->BlockToWorldPos({x + 4, cell.y + 2}));
    return std::array<int, 4>{int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::max(a.x, b.x)),
                              int(std::max(a.y, b.y))};
  };
  const eng::MaterialPtr magma = fm->liquidSystems[liquid::kMagma - 1]->sharedMaterial();
  const eng::MaterialPtr water = fm->liquidSystems[liquid::kWater - 1]->sharedMaterial();
  EXPECT_EQ(magma->shader()->name(), "Shader Graphs/MagmaShader");
  SwitchMode(1);
  EXPECT_EQ(magma->shader()->name(), "ZQ535/Shader Graphs/MagmaShader");
  EXPECT_EQ(water->shader()->name(), "ZQ535/Shader Graphs/WaterShader");
  const eng::Image vuz = Frame("new-liquids");
  const auto mr = region(cell.x - 10), wr = region(cell.x + 5);  // the camera as it drew
  // The same frame with the two materials on the game's shaders: the profiles off.
  magma->SetShader(eng::Shader::Find("Shader Graphs/MagmaShader"));
  water->SetShader(eng::Shader::Find("Shader Graphs/WaterShader"));
  const eng::Image off = Frame("new-liquids-off");
  const auto mr0 = region(cell.x - 10), wr0 = region(cell.x + 5);
  const Mean m0 = MeanOf(off, mr0[0], mr0[1], mr0[2], mr0[3]), m1 = MeanOf(vuz, mr[0], mr[1], mr[2], mr[3]);
  const Mean w0 = MeanOf(off, wr0[0], wr0[1], wr0[2], wr0[3]), w1 = MeanOf(vuz, wr[0], wr[1], wr[2], wr[3]);
  EXPECT_GT(m1.luma(), m0.luma() + 20) << "magma shines by itself in New";
  EXPECT_GT(Distance(w0, w1), 8) << "water takes its New sheen";
  SwitchMode(1);  // the next scan puts them back on the copies
  EXPECT_EQ(magma->shader()->name(), "ZQ535/Shader Graphs/MagmaShader");
  SwitchMode(2);
  EXPECT_EQ(magma->shader()->name(), "Shader Graphs/MagmaShader");
  EXPECT_EQ(water->shader()->name(), "Shader Graphs/WaterShader");
}

// The fog volume: clear around the player out to the tuned radius, thicker away from him by the density
// and lit by its light values, against the plain fog banks that cover him too.
TEST_F(MaterialLooksPictureTest, TheTunedFogClearsAroundThePlayerAndThickensWithItsDensity) {
  Boot(1);
  ASSERT_EQ(overlay->fogMat->shader()->name(), LayerOverlay::kNewFogShader);
  ASSERT_TRUE(overlay->NewFog().Active());
  EXPECT_FLOAT_EQ(overlay->NewFog().clearRadius, 4.5f);
  OverlayInFullView();
  overlay->fogMat->SetFloat("_ClearRadius", 2);  // two units: a ring of fog inside the small test view
  const eng::Image clear = Frame("no-fog");
  world->fogTint = {0.7f, 0.72f, 0.8f, 0.9f};
  auto body = [&] { return OnScreen({cam->body->transform().position().x, cam->body->transform().position().y}); };
  auto around = [&](const eng::Image& img) {
    const eng::Vector2 b = body();
    return MeanOf(img, int(b.x) - 5, int(b.y) - 5, int(b.x) + 5, int(b.y) + 5);
  };
  auto away = [&](const eng::Image& img) {  // five units left of him
    const eng::Vector2 b = body(), l = OnScreen({cam->body->transform().position().x - 5, cam->body->transform().position().y});
    return MeanOf(img, int(l.x) - 6, int(b.y) - 6, int(l.x) + 6, int(b.y) + 6);
  };
  const eng::Image tuned = Frame("new-fog");
  EXPECT_LT(Distance(around(tuned), around(clear)), 3.0) << "the player stands in the clear space";
  EXPECT_GT(Distance(away(tuned), away(clear)), 20.0) << "the fog lies away from him";
  // The same material put back on the game's fog shader: the plain banks cover the player too.
  const eng::ShaderPtr newShader = overlay->fogMat->shader();
  overlay->fogMat->SetShader(eng::Shader::Find(LayerOverlay::kFogShader));
  const eng::Image plain = Frame("plain-fog");
  EXPECT_GT(Distance(around(plain), around(clear)), 10.0);
  overlay->fogMat->SetShader(newShader);
  // Each tuned value is read: no clear radius fogs the player, a thinner density thins the fog, and a
  // fog without light is dark.
  overlay->fogMat->SetFloat("_ClearRadius", 0);
  EXPECT_GT(Distance(around(Frame("no-radius")), around(clear)), 10.0);
  overlay->fogMat->SetFloat("_ClearRadius", 2);
  overlay->fogMat->SetFloat("_FogDensity", 0.5f);
  EXPECT_GT(Distance(away(Frame("thin")), away(tuned)), 8.0);
  overlay->fogMat->SetFloat("_FogDensity", 3);
  overlay->fogMat->SetFloat("_LightMult", 0);
  overlay->fogMat->SetFloat("_AmbientFloor", 0);
  EXPECT_LT(away(Frame("unlit")).luma(), away(tuned).luma() - 8);
}

// The tuned rain: streaks in the rain's blue-grey tint, two layers, leaning by the slant.
TEST_F(MaterialLooksPictureTest, TheTunedRainIsDrawnInItsTintAndItsLayers) {
  Boot(1);
  ASSERT_EQ(overlay->rainMat->shader()->name(), LayerOverlay::kNewRainShader);
  ASSERT_TRUE(overlay->NewRain().Active());
  OverlayInFullView();
  const eng::Image dry = Frame("dry");
  world->rainAlpha = 1;
  // Sum of what the rain changed, per channel, over the whole frame.
  auto added = [&](const eng::Image& img) {
    Mean m;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint32_t p = img.PixelRGBA(x, y), q = dry.PixelRGBA(x, y);
        m.r += std::abs(int((p >> 24) & 255) - int((q >> 24) & 255));
        m.g += std::abs(int((p >> 16) & 255) - int((q >> 16) & 255));
        m.b += std::abs(int((p >> 8) & 255) - int((q >> 8) & 255));
      }
    return m;
  };
  auto rain = [&](const char* tag) { return added(Frame(tag)); };
  const Mean tuned = rain("new-rain");
  EXPECT_GT(tuned.b, tuned.r * 1.2) << "the tint is blue-grey";
  overlay->rainMat->SetShader(eng::Shader::Find(LayerOverlay::kRainShader));
  const Mean plain = rain("plain-rain");
  EXPECT_LT(plain.b, plain.r * 1.05) << "the plain streaks are white";
  overlay->rainMat->SetShader(eng::Shader::Find(LayerOverlay::kNewRainShader));
  // No far layer: less rain; twice the opacity: more.
  overlay->rainMat->SetFloat("_FarMix", 0);
  EXPECT_LT(rain("near-only").b, tuned.b * 0.9);
  overlay->rainMat->SetFloat("_FarMix", 0.7f);
  overlay->rainMat->SetFloat("_RainOpacity", 0.16f);
  EXPECT_GT(rain("opaque").b, tuned.b * 1.4);
}

// The limb's tuned wound look (New only): the wounds of the same damage reach further and darker.
TEST_F(MaterialLooksPictureTest, TheTunedWoundGainsSpreadTheLimbsWounds) {
  Boot(1);
  Limb* limb = nullptr;
  for (Limb* l : cam->body->limbs)
    if (l && l->GetComponent<LimbVisuals>()) {
      limb = l;
      break;
    }
  ASSERT_NE(limb, nullptr);
  auto* v = limb->GetComponent<LimbVisuals>();
  ASSERT_EQ(v->overlay->sharedMaterial()->name, LimbVisuals::kMaterial);
  auto wounded = [&] {
    // The limb writes its damage parameters from its health every frame.
    limb->skinHealth = limb->muscleHealth = 60;
    limb->mat[Limb::kSkinDamage] = limb->mat[Limb::kMuscleDamage] = 40;
    v->Refresh();
    int n = 0;
    double red = 0;
    for (int y = 0; y < v->tex->height(); ++y)
      for (int x = 0; x < v->tex->width(); ++x) {
        const eng::Color c = v->tex->GetPixel(x, y);
        if (c.a > 0.5f && c.r > c.g + 0.2f) {
          ++n;
          red += c.r + c.g + c.b;
        }
      }
    return std::pair<int, double>{n, n ? red / n : 0};
  };
  ASSERT_GT(v->Tuning().master, 0) << "the New mode tunes the limb's material";
  const auto tuned = wounded();
  SwitchMode(2);
  EXPECT_EQ(v->Tuning().master, 0) << "the ZQ mode draws the plain wounds";
  const auto plain = wounded();
  EXPECT_GT(tuned.first, plain.first * 1.2) << "the gains spread the wounds";
  EXPECT_LT(tuned.second, plain.second) << "blood sinks into them";
  SwitchMode(1);
  v->overlay->sharedMaterial()->SetFloat("_SkinWoundGain", 0);
  v->overlay->sharedMaterial()->SetFloat("_MuscleWoundGain", 0);
  const auto noGain = wounded();
  EXPECT_LT(noGain.first, tuned.first) << "the gains are read";
}

// A wall hole in New shows the outside: clouds and rain over its ground colour, by the tuned wall values.
TEST_F(MaterialLooksPictureTest, TheTunedWallHolesShowCloudsAndRainOfTheirOwnLight) {
  Boot(1);
  WorldPropTemplates::RegisterAll();
  const eng::Vector3 at = cam->body->transform().position();
  eng::GameObject* go = eng::Templates::Instantiate("Special/wallholes", {at.x, at.y + 4, 0}, 0);
  ASSERT_NE(go, nullptr);
  auto* sky = go->GetComponent<WallHoleSky>();
  ASSERT_NE(sky, nullptr) << "the template puts the sky over the hole";
  step(70);  // the bridge's scan puts the new material on the copy
  ZQ535ApkExtractedParity::ApplyMaterialTuning();  // as the tuning's repeats after a scene load do
  const eng::MaterialPtr mat = sky->hole->sharedMaterial();
  ASSERT_EQ(mat->name, "WallHoleMat");
  ASSERT_EQ(mat->shader()->name(), WallHoleSky::kNewShader);
  ASSERT_TRUE(sky->Current().Active());
  EXPECT_FLOAT_EQ(sky->Current().cloudCoverage, 0.45f);
  OverlayInFullView();
  world->postGrain = 0;  // the layer's grain dots fall anywhere
  // Inside the hole: its bounds on the screen as the camera drew; how far two frames differ there.
  auto differ = [&](const eng::Image& a, const eng::Image& b) {
    const eng::Rect r = sky->hole->worldBounds();
    const eng::Vector2 p = OnScreen({r.x, r.y}), q = OnScreen({r.xMax(), r.yMax()});
    double sum = 0;
    for (int y = int(std::min(p.y, q.y)); y < int(std::max(p.y, q.y)); ++y)
      for (int x = int(std::min(p.x, q.x)); x < int(std::max(p.x, q.x)); ++x) {
        const uint32_t u = a.PixelRGBA(x, y), v = b.PixelRGBA(x, y);
        for (int sh : {24, 16, 8}) sum += std::abs(int((u >> sh) & 255) - int((v >> sh) & 255));
      }
    return sum;
  };
  const eng::Image tuned = Frame("wall-new");
  EXPECT_EQ(differ(tuned, Frame("wall-new-again")), 0) << "a still scene draws the same sky";
  mat->SetShader(eng::Shader::Find("Shader Graphs/WallHole"));
  const eng::Image plain = Frame("wall-plain");
  EXPECT_GT(differ(tuned, plain), 96 * 3 * 20.0) << "the sky shows through the New hole";
  mat->SetShader(eng::Shader::Find(WallHoleSky::kNewShader));
  // Each value is read: each one taken away changes the sky.
  const char* names[] = {"_CloudOpacity", "_CloudCoverage", "_CloudScale", "_RainStrength", "_RainScale", "_SelfLit"};
  for (const char* n : names) {
    const float kept = mat->GetFloat(n);
    mat->SetFloat(n, n == std::string("_CloudScale") ? kept * 3 : 0);
    EXPECT_GT(differ(tuned, Frame(n)), 200.0) << n;
    mat->SetFloat(n, kept);
  }
}

// The game's objects that draw with the profiled materials: each is made as the game makes it, the New
// mode puts its material on the copy, and the frame differs inside the object's bounds from the same
// frame with its material back on the game's shader (and the profile's values undone).
TEST_F(MaterialLooksPictureTest, TheProfiledObjectsOfTheGameDrawTheirNewLooks) {
  Boot(1);
  CrystalBehaviour::RegisterTemplates();
  Item::SetupItems();
  ItemTemplates::RegisterAll();
  const eng::Vector3 at = cam->body->transform().position();
  struct Case {
    const char* what;
    std::function<eng::SpriteRenderer*()> make;  // the object as the game makes it; its drawn renderer
    const char* material;
    const char* gameShader;
    std::function<void(eng::Material&)> undo;  // the profile's values taken back, beyond the shader
    double minDiff;                            // mean difference per pixel of its bounds
  };
  // The radiation front a few units below the player, sinking as the layer's time ran out.
  auto sunkenLine = [&] {
    RadiationLine* line = RadiationLine::Ensure();
    line->Activate();
    const float top = static_cast<float>(world->halfHeight());
    for (line->timeGone = 0; top - line->timeGone - 3 * std::sin(0.66f * line->timeGone) > at.y - 3;)
      line->timeGone += 0.01f;
    return line;
  };
  const std::vector<Case> cases = {
      {"radiation front", [&] { return sunkenLine()->front; }, RadiationLine::kFrontMaterial,
       RadiationLine::kFrontShader, nullptr, 3},
      {"irradiated haze above it", [&] { return sunkenLine()->back; }, RadiationLine::kBackMaterial,
       RadiationLine::kBackShader, [](eng::Material& m) { m.SetFloat("_RadHeight", RadiationLine::kBackHeight); }, 2},
      {"a crystal's distortion haze",
       [&] {
         eng::GameObject* go = eng::Templates::Instantiate(CrystalBehaviour::kDistortTemplate, {at.x + 4, at.y + 3, 0}, 0);
         return go ? go->GetComponent<eng::SpriteRenderer>() : nullptr;
       },
       CrystalBehaviour::kDistortMaterial, CrystalBehaviour::kDistortShader, nullptr, 3},
      {"the snow layer's backdrop",
       [&] {
         world->biomeDepth = 5;
         world->StartRoutine(world->WorldPreprocess());
         step(3);
         cam->body->transform().SetPosition(at);  // the stage moved the body to the origin
         return cam->backgroundSnow && cam->backgroundSnow->activeSelf()
                    ? cam->backgroundSnow->GetComponent<eng::SpriteRenderer>()
                    : nullptr;
       },
       SnowBackdrop::kMaterial, SnowBackdrop::kShader, nullptr, 0.5},
      {"a water jug's contents",
       [&] {
         eng::GameObject* jug = eng::Templates::Instantiate("waterjug", {at.x - 4, at.y + 3, 0}, 0);
         auto* pic = jug ? jug->GetComponent<LiquidFillPicture>() : nullptr;
         return pic ? pic->fillRenderer : nullptr;
       },
       LiquidFillPicture::kFillMaterial, LiquidFillPicture::kFillShader, nullptr, 3},
  };
  OverlayInFullView();
  world->postGrain = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SpriteRenderer* sr = c.make();
    ASSERT_NE(sr, nullptr);
    step(70);  // the bridge's scan finds the new material
    const eng::MaterialPtr mat = sr->sharedMaterial();
    ASSERT_EQ(mat->name, c.material);
    ASSERT_EQ(mat->shader()->name(), std::string("ZQ535/") + c.gameShader) << "the profile puts it on the copy";
    auto inBounds = [&](const eng::Image& a, const eng::Image& b) {
      const eng::Rect r = sr->worldBounds();
      const eng::Vector2 p = OnScreen({r.x, r.y}), q = OnScreen({r.xMax(), r.yMax()});
      const int x0 = std::max(0, int(std::min(p.x, q.x))), x1 = std::min(a.width, int(std::max(p.x, q.x)));
      const int y0 = std::max(0, int(std::min(p.y, q.y))), y1 = std::min(a.height, int(std::max(p.y, q.y)));
      double sum = 0;
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
          const uint32_t u = a.PixelRGBA(x, y), v = b.PixelRGBA(x, y);
          for (int sh : {24, 16, 8}) sum += std::abs(int((u >> sh) & 255) - int((v >> sh) & 255));
        }
      return n ? sum / n : 0.0;
    };
    const eng::Image copy = Frame(c.material);
    mat->SetShader(eng::Shader::Find(c.gameShader));
    if (c.undo) c.undo(*mat);
    const eng::Image plain = Frame((std::string(c.material) + "-off").c_str());
    EXPECT_GT(inBounds(copy, plain), c.minDiff) << "its New look is drawn";
    sr->gameObject()->SetActive(false);  // out of the next case's picture
    if (c.material == std::string(SnowBackdrop::kMaterial)) world->biomeDepth = 3;
  }
  // Any other layer hides the snow again.
  world->StartRoutine(world->WorldPreprocess());
  step(3);
  EXPECT_FALSE(cam->backgroundSnow->activeSelf());
}

// The view's aberration pass (the controller's bonus pass, "AberMat") on the New copy splits the colours
// further than on the game's shader, at the same strength.
TEST_F(MaterialLooksPictureTest, TheNewAberrationPassSplitsTheColoursFurther) {
  Boot(1);
  auto* fx = eng::Engine::FindObjectOfType<ScreenEffects>(true);
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(cam->bonusPass, fx->bonusPass);
  ASSERT_EQ(fx->bonusPass->name, "AberMat");
  ASSERT_EQ(fx->bonusPass->shader()->name(), ScreenEffects::kNewBonusShader);
  ASSERT_EQ(fx->blurPass->name, "BonusPassMat");
  OverlayInFullView();
  world->postGrain = 0;
  // A sound cannon's blast, as the controller's shader step writes it (held while the time stands still).
  auto blast = [&] {
    cam->bonusAbber = 4;
    fx->bonusPass->SetFloat("_Intensity", 4);
  };
  auto coloured = [](const eng::Image& img) {  // how far the colours stand apart over the frame
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint32_t p = img.PixelRGBA(x, y);
        const int r = (p >> 24) & 255, g = (p >> 16) & 255, b = (p >> 8) & 255;
        sum += std::max({r, g, b}) - std::min({r, g, b});
      }
    return sum;
  };
  // A bright square out toward the view's edge, where the colours part the most.
  const eng::Vector3 at = cam->body->transform().position();
  auto* probe = eng::GameObject::Create("Aberration Probe");
  probe->transform().SetPosition({at.x - 12, at.y, 0});
  auto* sr = probe->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::Sprite::Solid(8, 8, {0.9f, 0.9f, 0.9f, 1}, 4);
  sr->sortingOrder = 30000;
  sr->lit = false;
  fx->bonusPass->SetFloat("_Intensity", 0);
  const eng::Image still = Frame("aberration-none");
  const double base = coloured(still);
  blast();
  const double copy = coloured(Frame("aberration-new")) - base;
  fx->bonusPass->SetShader(eng::Shader::Find(ScreenEffects::kBonusShader));
  blast();
  const double plain = coloured(Frame("aberration-plain")) - base;
  EXPECT_GT(plain, 0) << "the game's shader splits the colours too";
  EXPECT_GT(copy, plain * 1.3) << "the copy splits them further";
}

}  // namespace
