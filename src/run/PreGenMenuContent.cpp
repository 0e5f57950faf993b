/*
 * Builds the menu's object tree under a given canvas: a stack of full-frame pictures that drift by
 * their own parallax factors, a blinking character with its name tag, and a column of buttons. The
 * pictures come from one shared art set and are turned into sprites here. The components that
 * animate or react get pointers to the images and rects made along the way, so each object has to
 * exist before it is wired up.
 */
#include "run/PreGenMenuContent.h"

#include <string>

#include "core/Locale.h"
#include "core/UIUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "port/frontend/ZQMenuBackgroundArt.h"
#include "port/touch/ZQAdaptiveButtonTouchTarget.h"
#include "run/MenuWidgets.h"
#include "run/PreRunScript.h"

namespace pregen {

namespace {

// Each call copies the pixels into a new texture, so two calls for the same layer give two
// separate sprites. Every layer has to be kWidth by kHeight, since the texture is created at that
// size before its pixels are replaced.
eng::SpritePtr SpriteOf(const menu_art::Layer& l) {
  auto t = eng::Texture::Create(menu_art::kWidth, menu_art::kHeight);
  t->mutablePixels() = l.rgba;
  t->MarkDirty();
  return eng::Sprite::FromTexture(t);
}

// A full-frame picture over the whole canvas, 8 % larger so that its drift never shows an edge.
eng::ui::Image* FullFrame(const char* name, eng::GameObject* parent, eng::SpritePtr sprite) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* rt = UIUtil::PlaceRect(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // With anchors at the parent's corners, a zero size delta means exactly the parent's size; the
  // scale below then adds the margin.
  rt->SetSizeDelta({0, 0});
  go->transform().SetLocalScale({1.08f, 1.08f, 1});
  auto* img = go->AddComponent<eng::ui::Image>();
  img->sprite = std::move(sprite);
  img->raycastTarget = false;
  return img;
}

// The radio's little light: three frames of a blinking diode.
std::vector<eng::SpritePtr> RadioLight() {
  // Each string is a row of four pixels: 'O' is the bright core, 'o' the dim rim and '.' is clear.
  // The frames go from lit to dim to small.
  const std::vector<std::vector<std::string>> frames = {
      {".oo.", "oOOo", "oOOo", ".oo."}, {".oo.", "oooo", "oooo", ".oo."}, {"....", ".oo.", ".oo.", "...."}};
  std::vector<eng::SpritePtr> out;
  for (const auto& rows : frames)
    out.push_back(eng::Sprite::FromTexture(eng::Texture::FromRows(rows, [](char c) {
      if (c == 'O') return eng::Color(1, 0.55f, 0.2f, 1);
      if (c == 'o') return eng::Color(0.75f, 0.3f, 0.1f, 1);
      return eng::Color::clear();
    })));
  return out;
}

}  // namespace

void BuildGameMenu(eng::GameObject* canvas, PreRunScript* menu) {
  (void)menu;
  const menu_art::Set& art = menu_art::Get();
  // The buttons take pointer events (their touch targets).
  canvas->AddComponent<eng::ui::GraphicRaycaster>();
  // The one event system of the process (the on-screen controls use the same), kept
  // across loads: one left to die with this scene would still be "current" while the
  // next scene looks for one.
  if (!eng::ui::EventSystem::current()) {
    auto* es = eng::GameObject::Create("ZQ EventSystem");
    eng::Engine::current().DontDestroyOnLoad(es);
    es->AddComponent<eng::ui::EventSystem>();
    es->AddComponent<eng::ui::StandaloneInputModule>();
  }

  // The layered background: scenery, the character, the glow and the character's rim light.
  auto* bg = eng::GameObject::Create("MenuBackground", canvas);
  UIUtil::PlaceRect(bg, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* parallax = bg->AddComponent<MenuParallax>();
  auto addLayer = [&](eng::ui::Image* img, float factor) {
    // The factor is stored next to the rect it moves, so a picture that never passes through here
    // stays still.
    parallax->parallax.layers.push_back({{}, factor, img->rectTransform()});
  };
  // Scenery picture i takes factor i, so the factor table needs an entry for each picture.
  for (size_t i = 0; i < art.scenery.size(); ++i)
    addLayer(FullFrame(("Layer" + std::to_string(i + 1)).c_str(), bg, SpriteOf(art.scenery[i])),
             menu_art::kSceneryFactor[i]);
  auto* experiment = FullFrame("Experiment", bg, SpriteOf(art.character[0][0]));
  addLayer(experiment, menu_art::kCharacterFactor);
  auto* glow = FullFrame("Glow", bg, SpriteOf(art.glow));
  addLayer(glow, menu_art::kGlowFactor);
  auto* shine = FullFrame("Shine", bg, SpriteOf(art.shine[0]));
  addLayer(shine, menu_art::kShineFactor);
  // Not handed to `addLayer`, so the overlay keeps its place while the layers drift.
  FullFrame("Overlay", bg, SpriteOf(art.overlay));

  auto* blink = experiment->gameObject()->AddComponent<MenuExperimentBlink>();
  for (int k = 0; k < 3; ++k) blink->sprites.push_back(SpriteOf(art.character[0][static_cast<size_t>(k)]));
  for (int c = 0; c < 3; ++c) {
    // The frames lie flat, three per character: character c, frame k is at c * 3 + k, so character
    // 2's frame 1 is entry 7.
    for (int k = 0; k < 3; ++k)
      blink->reserveCharSprites.push_back(SpriteOf(art.character[static_cast<size_t>(c)][static_cast<size_t>(k)]));
    blink->outlineSprites.push_back(SpriteOf(art.shine[static_cast<size_t>(c)]));
    // The glow is the same for all three characters, but it is pushed once for each so that this
    // list lines up with `outlineSprites`.
    blink->shineSprites.push_back(SpriteOf(art.glow));
  }
  // The names cross over here: the blink's outline is the "Shine" image and its shine is the
  // "Glow" image, matching the sprite lists filled above.
  blink->outline = shine;
  blink->shine = glow;
  // The character's name tag beside the portrait, shifted to where each one sits.
  auto* tag = eng::GameObject::Create("ExperimentTag", bg);
  // The blink keeps the tag's rect, not its text component, because the rect is what gets shifted.
  blink->text = UIUtil::PlaceRect(tag, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {330, -250}, {240, 32});
  auto* tagText = tag->AddComponent<eng::ui::Text>();
  tagText->fontSize = 20;
  tagText->raycastTarget = false;
  tagText->SetText(Locale::GetOther("char0name"));
  // One offset per character, in the same order as the sprite lists.
  blink->textOffset = {{0, 0}, {-20, 10}, {20, 0}};

  auto* light = eng::GameObject::Create("RadioLight", bg);
  UIUtil::PlaceRect(light, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {520, -300}, {16, 16});
  auto* lightImg = light->AddComponent<eng::ui::Image>();
  lightImg->raycastTarget = false;
  auto* cycle = light->AddComponent<ImageCycle>();
  cycle->sprites = RadioLight();

  // The main buttons in a column on the left; each label shows while the pointer is on it.
  struct Entry {
    AdaptiveButton::MenuAction action;
    const char* key;
  };
  const Entry entries[] = {{AdaptiveButton::MenuAction::Play, "menuplay"},
                           {AdaptiveButton::MenuAction::Tutorial, "menututorial"},
                           {AdaptiveButton::MenuAction::Settings, "menusettings"},
                           {AdaptiveButton::MenuAction::Music, "menumusic"},
                           {AdaptiveButton::MenuAction::Credits, "menucredits"},
                           {AdaptiveButton::MenuAction::Quit, "menuquit"}};
  // Measured down from the canvas top to a button's middle. Steps of 92 with a height of 72 leave
  // gaps of 20, so the six buttons sit at -260, -352 and so on to -720.
  float y = -260;
  for (const Entry& e : entries) {
    auto* go = eng::GameObject::Create(std::string("MenuButton ") + e.key, canvas);
    auto* rt = UIUtil::PlaceRect(go, {0, 1}, {0, 1}, {0, 0.5f}, {90, y}, {320, 72});
    y -= 92;
    auto* overlay = go->AddComponent<eng::ui::Image>();
    overlay->color = {1, 1, 1, 0.025f};
    auto* label = eng::GameObject::Create("Text", go);
    UIUtil::PlaceRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->AddComponent<eng::ui::Text>();
    text->fontSize = 34;
    text->alignment = eng::TextAnchor::MiddleCenter;
    // Starts fully transparent, so no label shows before the pointer arrives.
    text->color = {1, 1, 1, 0};
    // The label covers the whole button, so it must not take the pointer; the overlay behind it
    // does.
    text->raycastTarget = false;
    text->SetText(Locale::GetOther(e.key));
    auto* button = go->AddComponent<AdaptiveButton>();
    button->action = e.action;
    button->overlay = overlay;
    button->rect = rt;
    button->text = text;
    go->AddComponent<ZQAdaptiveButtonTouchTarget>()->source = button;
  }
}

}  // namespace pregen
