/*
 * Builds a small scene in which tile drawing, physics and the immediate-mode GUI can be seen
 * working together. RegisterTestScene only hands BuildTestScene to the engine under the scene's
 * name; the build then creates the camera, ground, box and overlay. The sprites are painted pixel
 * by pixel, so no image files are needed. After the build the physics moves the box and the GUI
 * drives the overlay.
 */
#include "app/TestScene.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapRenderer.h"

namespace app {

namespace {

// A 16 x 16 tile: a body colour with a lighter top band and a dark outline.
eng::SpritePtr MakeTileSprite(eng::Color body, eng::Color top) {
  auto tex = eng::Texture::Create(16, 16, body);
  tex->filterMode = eng::FilterMode::Point;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (y < 4) tex->SetPixel(x, y, top);
      // Drawn after the band, so the outline also covers the band's edge pixels. Scaling by 0.6
      // shrinks alpha too, and the added 0.4 brings it back to 1. The else branch darkens
      // scattered pixels below the band: at x = 1, y = 13 the sum is 7 + 169 = 176, a multiple of
      // 11.
      if (x == 0 || y == 0 || x == 15 || y == 15) tex->SetPixel(x, y, body * 0.6f + eng::Color(0, 0, 0, 0.4f));
      else if ((x * 7 + y * 13) % 11 == 0 && y >= 4) tex->SetPixel(x, y, body * 0.8f + eng::Color(0, 0, 0, 0.2f));
    }
  return eng::Sprite::FromTexture(tex, 16);
}

eng::SpritePtr MakeBoxSprite() {
  auto tex = eng::Texture::Create(16, 16, eng::Color(0.95f, 0.6f, 0.15f, 1));
  tex->filterMode = eng::FilterMode::Point;
  // Each pass paints one step along all four frame edges, two pixels thick, and one pixel of each
  // diagonal.
  for (int i = 0; i < 16; ++i) {
    for (int k : {0, 1, 14, 15}) {
      tex->SetPixel(i, k, eng::Color(0.45f, 0.25f, 0.05f, 1));
      tex->SetPixel(k, i, eng::Color(0.45f, 0.25f, 0.05f, 1));
    }
    tex->SetPixel(i, i, eng::Color(0.7f, 0.4f, 0.1f, 1));
    tex->SetPixel(15 - i, i, eng::Color(0.7f, 0.4f, 0.1f, 1));
  }
  return eng::Sprite::FromTexture(tex, 16);
}

// The text lines and the button, drawn by the immediate-mode GUI.
class TestSceneOverlay : public eng::Component {
 public:
  int clicks = 0;
  void OnGUI() override {
    // A copy of the skin's label style, so the larger font does not reach other labels.
    eng::GUIStyle big = eng::GUI::skin()->label;
    big.fontSize = 28;
    eng::GUI::Label({24, 20, 900, 40}, "Vessrin Drift \xE2\x80\x94 engine test scene", big);
    eng::GUI::Label({24, 62, 900, 40},
                    "\xEB\xB2\xA0\xEC\x8A\xA4\xEB\xA6\xB0 \xEB\x93\x9C\xEB\xA6\xAC\xED\x94\x84\xED\x8A\xB8 "
                    "\xE2\x80\x94 \xEC\x97\x94\xEC\xA7\x84 \xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8 "
                    "\xEC\x9E\xA5\xEB\xA9\xB4",
                    big);
    if (eng::GUI::Button({24, 112, 200, 48}, "Button")) {
      ++clicks;
      eng::Log::Info("Test scene button pressed");
    }
  }
};

void BuildTestScene(eng::Scene&) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().SetPosition({0, 1, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = eng::Color(0.12f, 0.14f, 0.2f, 1);
  camGo->AddComponent<eng::AudioListener>();

  auto* ground = eng::GameObject::Create("Ground");
  auto* map = ground->AddComponent<eng::Tilemap>();
  ground->AddComponent<eng::TilemapRenderer>();
  // Gives the tiles a solid shape for the box to land on; the renderer alone would only draw them.
  ground->AddComponent<eng::TilemapCollider2D>();
  auto dirt = std::make_shared<eng::Tile>();
  dirt->name = "dirt";
  dirt->sprite = MakeTileSprite(eng::Color(0.45f, 0.3f, 0.2f, 1), eng::Color(0.3f, 0.65f, 0.25f, 1));
  auto stone = std::make_shared<eng::Tile>();
  stone->name = "stone";
  stone->sprite = MakeTileSprite(eng::Color(0.45f, 0.45f, 0.5f, 1), eng::Color(0.6f, 0.6f, 0.65f, 1));
  map->FillBlock({-7, -3, 7, -2}, dirt);
  map->FillBlock({-7, -4, 7, -3}, stone);
  // Three stone tiles form a stair rising to the right: one at x = 4, two stacked at x = 5.
  map->SetTile({4, -2}, stone);
  map->SetTile({5, -2}, stone);
  map->SetTile({5, -1}, stone);

  auto* box = eng::GameObject::Create("Falling Box");
  // Clear of the stair, and tilted by the next line so that a corner touches the ground first.
  box->transform().SetPosition({-1, 4, 0});
  box->transform().SetRotation(20);
  auto* sr = box->AddComponent<eng::SpriteRenderer>();
  sr->sprite = MakeBoxSprite();
  sr->sortingOrder = 1;
  box->AddComponent<eng::Rigidbody2D>();
  box->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});

  eng::GameObject::Create("Test Overlay")->AddComponent<TestSceneOverlay>();
}

}  // namespace

void RegisterTestScene() { eng::Engine::RegisterScene(kTestSceneName, BuildTestScene); }

}  // namespace app
