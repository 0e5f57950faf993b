/*
 * Draws a full-screen loading overlay while the gameplay scene's world is generated, then fades it
 * out and switches the gameplay view back on. A scene load resets the state and shows the overlay;
 * Update then follows the world's status and readiness and sets the opacity, and OnGUI paints from
 * those fields. World and player pointers are borrowed and checked again on each Update. While the
 * overlay is opaque, a callback tells the render system that the screen is covered.
 */
#include "port/frontend/ZQWorldLoadingRecovery.h"

#include <algorithm>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/DeathScreen.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "run/SaveSystem.h"
#include "world/WorldGeneration.h"

ZQWorldLoadingRecovery* ZQWorldLoadingRecovery::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQWorldLoadingRecovery", [] { ZQWorldLoadingRecovery::instance = nullptr; });
  return true;
}();

float Now() { return eng::Time::unscaledTime(); }

// 0 English, 1 Korean, 2 Japanese, 3 Chinese.
int LangIndex(const std::string& code) {
  // Only the start of the code counts, in either case, so "KO" and "ko-KR" both give 1. An empty
  // or unknown code gives English. The text tables below are indexed with this number and must
  // keep its order.
  std::string l = eng::ToLower(code);
  if (eng::StartsWith(l, "ko")) return 1;
  if (eng::StartsWith(l, "ja")) return 2;
  if (eng::StartsWith(l, "zh")) return 3;
  return 0;
}
}  // namespace

// Asks the game's locale first, then the language runtime, then the stored preference, and takes
// the first code that is not empty. An exception from the runtime counts as no answer, so the
// drawing code that calls this goes on.
std::string ZQWorldLoadingRecovery::CurrentLocaleCode() {
  std::string code = Locale::CurrentLangName();
  if (code.empty()) {
    try {
      code = ZQLanguageRuntime::CurrentCode();
    } catch (...) {
    }
  }
  if (code.empty()) code = ZQPrefs::GetString("locale", "EN");
  return code.empty() ? "EN" : code;
}

std::string ZQWorldLoadingRecovery::FallbackStageText(const std::string& code) {
  const char* t[] = {"Loading the world", "세계를 불러오는 중이에요", "ワールドを読み込み中...", "正在加载世界..."};
  return t[LangIndex(code)];
}

std::string ZQWorldLoadingRecovery::PreparationText(const std::string& code, bool singleplayer) {
  const char* sp[] = {"Preparing exploration", "탐험을 준비하는 중", "探索を準備中", "正在准备探索"};
  const char* mp[] = {"Preparing multiplayer session", "멀티 세션을 준비하는 중", "マルチプレイヤーセッションを準備中",
                      "正在准备多人会话"};
  return singleplayer ? sp[LangIndex(code)] : mp[LangIndex(code)];
}

int ZQWorldLoadingRecovery::Percent(float progress) {
  // 0.456 shows as 46 and 0.125, exactly halfway at 12.5, as 12. The clamp keeps a progress
  // outside 0 to 1 within the scale.
  return std::clamp(static_cast<int>(eng::RoundHalfEven(static_cast<double>(progress) * 100.0)), 0, 100);
}

void ZQWorldLoadingRecovery::Install() {
  (void)kReset;
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQWorldLoadingRecovery>();
}

void ZQWorldLoadingRecovery::Awake() {
  if (instance && instance != this) {
    // A second component removes its own object and returns before it takes the listener or the
    // texture. OnDestroy leaves the shared state alone for it, because the instance is not this
    // one.
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  pixel = eng::Texture::Create(1, 1, eng::Color::white());
  pixel->name = "ZQ Loading Pixel";
  RefreshUiFont(true);
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string& n, eng::LoadSceneMode) { OnSceneLoaded(n); });
  // The scene that is already active was loaded before the listener was added, so it is handled
  // directly.
  if (e.activeScene()) OnSceneLoaded(e.activeScene()->name());
}

// Must stay in step with the early returns of OnGUI. If this were true while OnGUI drew nothing,
// the world would be left out of the frame with no overlay in its place.
bool ZQWorldLoadingRecovery::CoversScreen() const {
  // OnGUI's own conditions for drawing, at full opacity: its first fill is then opaque over the whole screen.
  return inGameplayScene && showOverlay && overlayAlpha >= 1 && isActiveAndEnabled() && eng::GuiSystem::active() &&
         !(ZQMultiplayerState::Enabled && ZQMultiplayerRuntime::Instance);
}

void ZQWorldLoadingRecovery::OnDestroy() {
  if (instance != this) return;
  if (auto* rs = eng::RenderSystem::current()) rs->screenCovered = nullptr;
  // The listener captures this object, so it must be removed before the object is gone. The engine
  // itself may already be missing, hence the lookup that can give null.
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  instance = nullptr;
  pixel.reset();
}

void ZQWorldLoadingRecovery::OnSceneLoaded(const std::string& name) {
  inGameplayScene = eng::EqualsIgnoreCase(name, "SampleScene");
  world = nullptr;
  player = nullptr;
  // A negative time means that the world has not been ready yet; Update stores the first ready
  // moment here.
  readyAt = -1;
  nextStatusRead = 0;
  visibilityRestored = false;
  fadeCleared = false;
  lastStatus.clear();
  displayedProgress = 0;
  // Differs from a revision counted from 0 upwards, so the first status read takes over the stage
  // and the progress.
  lastLoadingRevision = -1;
  if (inGameplayScene) {
    overlayAlpha = 1;
    showOverlay = true;
    StartRoutine(AttachAfterSceneLoad());
  } else {
    showOverlay = false;
    overlayAlpha = 0;
  }
}

// Looks for the world once per frame for up to 300 frames and stops early when it is found or the
// gameplay scene is left. Update makes the same lookups, so running out of frames does not end the
// search.
eng::Routine ZQWorldLoadingRecovery::AttachAfterSceneLoad() {
  for (int i = 0; i < 300; ++i) {
    if (!inGameplayScene) co_return;
    FindReferences();
    ReadOriginalLoadingStatus();
    if (world) co_return;
    co_await eng::NextFrame();
  }
}

void ZQWorldLoadingRecovery::FindReferences() {
  // The static pointer is preferred and the scene search is the fallback. Update drops a pointer
  // that differs from the static one, so a world found by search is looked up again on the next
  // Update until the two agree.
  if (!world) world = WorldGeneration::world ? WorldGeneration::world : eng::Engine::FindObjectOfType<WorldGeneration>();
  if (!player) player = PlayerCamera::main ? PlayerCamera::main : eng::Engine::FindObjectOfType<PlayerCamera>();
}

void ZQWorldLoadingRecovery::ReadOriginalLoadingStatus() {
  if (!world) return;
  // Stage and progress are read again only when the revision has changed. Progress is merged with
  // max, so a lower report does not move the bar back.
  if (world->zqLoadingRevision != lastLoadingRevision) {
    lastLoadingRevision = world->zqLoadingRevision;
    std::string stage = eng::Trim(world->ZQLoadingStage());
    if (!stage.empty()) lastStatus = stage;
    displayedProgress = std::max(displayedProgress, world->ZQLoadingProgress());
  }
  // Read on each call and after the stage, so the world's own loading text wins over the stage. A
  // blank text leaves the former status in place.
  std::string own = eng::Trim(world->loadingText);
  if (!own.empty()) lastStatus = own;
}

bool ZQWorldLoadingRecovery::IsWorldReady() const {
  // Finished generation alone is not enough: before it starts the flag may also be false, so the
  // world must exist as well.
  return world && !world->generatingWorld && world->worldExists();
}

void ZQWorldLoadingRecovery::Update() {
  // Under the opaque overlay the world and the loading canvas would be drawn only to be painted over
  // (the overlay draws the canvas's pictures itself). Set here: the render system may come after Awake.
  if (auto* rs = eng::RenderSystem::current(); rs && !rs->screenCovered)
    rs->screenCovered = [] { return instance && instance->CoversScreen(); };
  // From here on the overlay is in one of three phases: opaque while the world is not ready, held
  // opaque for a moment once it is, then fading. A world that stops being ready brings the opaque
  // phase back.
  if (!inGameplayScene) return;
  // A world destroyed with its scene is found again (or not) on the next look.
  if (world && WorldGeneration::world != world) world = nullptr;
  if (player && PlayerCamera::main != player) player = nullptr;
  FindReferences();
  float now = Now();
  if (now >= nextStatusRead) {
    nextStatusRead = now + 0.2f;
    ReadOriginalLoadingStatus();
  }
  if (IsWorldReady()) {
    if (readyAt < 0) {
      displayedProgress = 1;
      readyAt = now;
    }
    RestoreGameplayVisibility();
    // The overlay stays opaque for 0.08 s after readiness, with the view behind it already
    // restored. The fade then loses 4.5 per second, about 0.22 s from full to nothing, so the
    // whole exit takes roughly 0.3 s. Unscaled time keeps it moving when the game's time scale is
    // 0.
    if (now - readyAt < 0.08f) {
      showOverlay = true;
      overlayAlpha = 1;
    } else {
      overlayAlpha = std::max(0.0f, overlayAlpha - 4.5f * eng::Time::unscaledDeltaTime());
      showOverlay = overlayAlpha > 0.001f;
    }
  } else {
    // The world was ready and is generating again. Progress only rises elsewhere, so without this
    // reset the bar would stay at 100 percent through the new load.
    if (readyAt >= 0) {
      displayedProgress = 0;
      lastLoadingRevision = -1;
      lastStatus.clear();
    }
    readyAt = -1;
    showOverlay = true;
    visibilityRestored = false;
    fadeCleared = false;
    overlayAlpha = 1;
  }
}

// Runs on each Update while the world is ready. Hiding the loading object and switching on the
// player and the camera are repeated each time; clearing the fade and the steps after the
// visibilityRestored check happen once per readiness.
void ZQWorldLoadingRecovery::RestoreGameplayVisibility() {
  if (world && world->loadingObject && world->loadingObject->activeSelf()) world->loadingObject->SetActive(false);
  // A fade left over from the load is cleared once; clearing it every frame would
  // cancel the fades the game starts itself later (leaving the run, the endings).
  if (!fadeCleared && GlobalDark::main) {
    GlobalDark::main->ForceClear();
    fadeCleared = true;
  }
  // Returns before the once-only part is marked as done, so that part waits for a player that
  // appears later.
  if (!player) return;
  player->gameObject()->SetActive(true);
  eng::Camera* cam = player->GetComponent<eng::Camera>();
  if (!cam) cam = eng::Camera::main();
  if (cam) {
    cam->gameObject()->SetActive(true);
    cam->SetEnabled(true);
  }
  if (visibilityRestored) return;
  visibilityRestored = true;
  // Once per readiness, so the health panel and the console's "ui" may hide them again later.
  if (player->mainCanvas) player->mainCanvas->SetActive(true);
  if (player->mainView) player->mainView->SetActive(true);
  if (player->brightnessPanel) player->brightnessPanel->SetActive(false);
  // A new run opens out of a dark fade; a continued one (awake) opens clear.
  Body* body = player->body;
  // A loaded run whose body is unconscious is left out, so its dark screen is not cleared here. A
  // new run starts at 0.85 black, a loaded and conscious one at 0.
  if (DeathScreen::main && body && body->alive() && (!SaveSystem::loadedRun || body->conscious())) {
    DeathScreen& d = *DeathScreen::main;
    d.timeHasBeenBlack = 0;
    d.blackAmount = SaveSystem::loadedRun ? 0.0f : 0.85f;
    d.sleepColor.a = 0;  // the sleep bar, heart trace and caption
  }
  // Inside the once-only part, so a pause that changes the time scale later is not undone on the
  // next frame.
  eng::Time::SetTimeScale(1);
}

void ZQWorldLoadingRecovery::RefreshUiFont(bool force) {
  std::string code;
  try {
    code = ZQLanguageRuntime::CurrentCode();
  } catch (...) {
  }
  if (code.empty()) code = "EN";
  // OnGUI comes through here on each pass, so an unchanged language ends before the font lookup.
  // Awake forces the first lookup.
  if (!force && hasUiFont && eng::EqualsIgnoreCase(code, uiFontLocale)) return;
  eng::FontPtr f;
  try {
    f = ZQKoreanFontBootstrap::GetLegacyFontForLocale(code);
  } catch (...) {
  }
  if (hasUiFont && f == uiFont && eng::EqualsIgnoreCase(code, uiFontLocale)) return;
  uiFont = f;
  uiFontLocale = code;
  // Set even when the lookup gave no font, so a failed one is not repeated on each pass but only
  // after the language changes or on a forced call.
  hasUiFont = true;
  // EnsureStyles takes this one style as the sign that all four exist, so dropping it rebuilds
  // them all with the new font.
  titleStyle_.reset();
  styleHeight = -1;
}

void ZQWorldLoadingRecovery::EnsureStyles(float s, int height) {
  if (titleStyle_ && styleHeight == height) return;
  auto make = [&](float n, eng::FontStyle fs, eng::TextAnchor a, eng::Color c) {
    auto st = std::make_unique<eng::GUIStyle>(eng::GUI::skin()->label);
    st->font = uiFont;
    // For 1280 by 720 the scale is 0.667, so the title's 46 becomes 31 and the status line's 27
    // becomes 18.
    st->fontSize = static_cast<int>(eng::RoundHalfEven(static_cast<double>(s * n)));
    st->fontStyle = fs;
    st->alignment = a;
    st->normal.textColor = c;
    return st;
  };
  using eng::FontStyle;
  using eng::TextAnchor;
  titleStyle_ = make(46, FontStyle::Bold, TextAnchor::MiddleCenter, eng::Color::white());
  statusStyle_ = make(27, FontStyle::Bold, TextAnchor::MiddleCenter, eng::Color::white());
  statusStyle_->wordWrap = true;
  smallStyle_ = make(17, FontStyle::Normal, TextAnchor::MiddleCenter, eng::Color(0.82f, 0.79f, 0.94f, 1));
  percentStyle_ = make(19, FontStyle::Bold, TextAnchor::UpperCenter, eng::Color::white());
  styleHeight = height;
}

bool ZQWorldLoadingRecovery::TryScreenRect(const eng::ui::Image& image, float screenHeight, eng::Rect* out) {
  const eng::ui::RectTransform* rt = image.rectTransform();
  if (!rt) return false;
  eng::Vector3 c[4];
  rt->GetWorldCorners(c);
  // Screen canvases lay out in screen pixels, y up, whether a camera draws them or not.
  const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  // The GUI counts y downwards, so the upper edge y1 gives the top. On a screen 1080 high, an
  // image from y 100 to 300 gets top 780 and height 200. Taking min and max of opposite corners
  // also covers a mirrored image.
  const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  // Images thinner than half a pixel are refused. The negated comparison refuses a NaN size as
  // well.
  if (!(x1 - x0 >= 0.5f) || !(y1 - y0 >= 0.5f)) return false;
  *out = eng::Rect{x0, screenHeight - y1, x1 - x0, y1 - y0};
  return true;
}

namespace {
// The image and each object up to the loading object are active themselves.
bool ActiveUnder(const eng::GameObject* go, const eng::GameObject* root) {
  // The walk ends at the root, so the state of the root's own parents does not matter. An object
  // that is not below the root gives false.
  for (const eng::Transform* t = &go->transform(); t; t = t->parent()) {
    if (!t->gameObject()->activeSelf()) return false;
    if (t->gameObject() == root) return true;
  }
  return false;
}
}  // namespace

// Repaints the images of the world's loading object in the overlay, faded with it. The result is
// true only when at least one image with a sprite was drawn; plain coloured areas do not count as
// a picture.
bool ZQWorldLoadingRecovery::DrawOriginalLoadingScene(float screenHeight) {
  eng::GameObject* root = world ? world->loadingObject : nullptr;
  if (!root) return false;
  // The images are collected once for each loading object, inactive ones included, since their
  // state is tested at every draw. The handles are checked before use because an image may be
  // destroyed in the meantime.
  if (originalImagesRoot.get() != root) {
    originalImages.clear();
    for (eng::ui::Image* img : root->GetComponentsInChildren<eng::ui::Image>(true))
      originalImages.emplace_back(img);
    originalImagesRoot = eng::Handle<eng::GameObject>(root);
  }
  // Brings the layout up to date before the corners of the images are read.
  eng::ui::Canvas::UpdateCanvasesOnce();
  const eng::Color saved = eng::GUI::color();
  bool drew = false;
  for (const auto& h : originalImages) {
    eng::ui::Image* img = h.get();
    if (!img || !img->enabled() || !ActiveUnder(img->gameObject(), root)) continue;
    eng::Rect r;
    if (!TryScreenRect(*img, screenHeight, &r)) continue;
    const float a = img->color.a * overlayAlpha;
    if (a <= 0.001f) continue;
    const eng::Color tint(img->color.r, img->color.g, img->color.b, a);
    const eng::Sprite* sp = img->sprite.get();
    if (!sp || !sp->texture) {
      if (img->gameObject() != root)
        eng::GUI::DrawTexture(r, pixel ? pixel : eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, tint);
      continue;
    }
    eng::Texture* tex = sp->texture.get();
    eng::Rect uv;
    if (img->type == eng::ui::Image::Type::Tiled) {
      // Tiled coordinates run past 1, which repeats the picture only in this wrap mode. The
      // setting stays on the texture after the draw.
      if (tex->wrapMode != eng::WrapMode::Repeat) tex->wrapMode = eng::WrapMode::Repeat;
      const eng::ui::Canvas* canvas = img->canvas();
      const float f = canvas ? canvas->scaleFactor() : 1;
      const float u = std::max(sp->pixelsPerUnit, 0.0001f);
      // One tile's screen size is the sprite's size times the canvas scale over its pixels per
      // unit. A 64 pixel sprite at scale 2 and 1 pixel per unit makes a tile of 128, so a width of
      // 640 repeats it 5 times. The lower bound of 1 keeps the divisor above zero.
      uv = {0, 0, r.width / std::max(f * sp->rect.width / u, 1.0f), r.height / std::max(f * sp->rect.height / u, 1.0f)};
    } else {
      const float tw = static_cast<float>(std::max(tex->width(), 1)), th = static_cast<float>(std::max(tex->height(), 1));
      // Turns the sprite's pixel area into fractions of its texture: x 256 and width 128 in a
      // texture 1024 wide become 0.25 and 0.125.
      uv = {sp->rect.x / tw, sp->rect.y / th, sp->rect.width / tw, sp->rect.height / th};
    }
    eng::GUI::SetColor(tint);
    eng::GUI::DrawTextureWithTexCoords(r, tex, uv, true);
    eng::GUI::SetColor(saved);
    drew = true;
  }
  eng::GUI::SetColor(saved);
  return drew;
}

// Paints from back to front: a black fill, the loading picture, a dark tint, then title, status,
// bar and percentage. The order matters because each layer covers the ones before it.
void ZQWorldLoadingRecovery::OnGUI() {
  RefreshUiFont(false);
  if (!inGameplayScene || !showOverlay || overlayAlpha <= 0.001f) return;
  // An active multiplayer runtime suppresses the overlay; the mode being enabled without an
  // instance does not.
  if (ZQMultiplayerState::Enabled && ZQMultiplayerRuntime::Instance) return;
  auto* gui = eng::GuiSystem::active();
  eng::Vector2 scr = gui ? gui->screenSize() : eng::Screen::size();
  const float W = scr.x, H = scr.y, a = overlayAlpha;
  // The tighter of the two ratios decides, so the layout fits both ways: 1920 by 1080 gives 1, and
  // 1280 by 720 gives 0.667.
  const float s = std::clamp(std::min(W / 1920.0f, H / 1080.0f), 0.58f, 1.45f);
  EnsureStyles(s, static_cast<int>(H));
  eng::GUI::SetDepth(kGuiDepth);
  eng::Color saved = eng::GUI::color();
  eng::GUI::SetColor(eng::Color(1, 1, 1, a));
  auto solid = [&](const eng::Rect& r, eng::Color c) {
    eng::GUI::DrawTexture(r, pixel ? pixel : eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, c);
  };
  solid({0, 0, W, H}, eng::Color(0, 0, 0, a));
  // Over the loading picture the texts keep to a band at the bottom.
  const bool drewPicture = DrawOriginalLoadingScene(H);
  // Once the world is ready, RestoreGameplayVisibility hides the loading object and its images are
  // no longer drawn. The remembered value keeps the band layout through the fade, so the texts do
  // not jump to the middle.
  const bool compact = drewPicture || (IsWorldReady() && lastDrewOriginal);
  lastDrewOriginal = compact;
  eng::GUI::SetColor(eng::Color(1, 1, 1, a));
  if (compact) solid({0, 0.74f * H, W, 0.26f * H}, eng::Color(0.015f, 0.004f, 0.045f, 0.55f * a));
  else solid({0, 0, W, H}, eng::Color(0.015f, 0.004f, 0.045f, 0.76f * a));
  eng::GUI::Label({0, 0.12f * H, W, 90 * s}, "VESSRIN: DRIFT", *titleStyle_);
  std::string code = CurrentLocaleCode();
  std::string status = eng::Trim(lastStatus).empty() ? FallbackStageText(code) : lastStatus;
  eng::GUI::Label({0.14f * W, (compact ? 0.755f : 0.48f) * H, 0.72f * W, 70 * s}, status, *statusStyle_);
  float p = displayedProgress;
  // Asked directly here, because Update reads the status only every 0.2 s.
  if (world) p = std::max(p, world->ZQLoadingProgress());
  if (IsWorldReady()) p = 1;
  displayedProgress = std::clamp(std::max(displayedProgress, p), 0.0f, 1.0f);
  // At 1920 by 1080 the bar is 760 wide, the smaller of 1036.8 and 760, and starts at x 580.
  float bw = std::min(0.54f * W, 760 * s), bx = (W - bw) / 2, by = (compact ? 0.855f : 0.61f) * H;
  float bh = std::clamp(12 * s, 8.0f, 22.0f);
  solid({bx, by, bw, bh}, eng::Color(0.32f, 0.24f, 0.48f, 0.6f * a));
  if (bw * displayedProgress > 0) solid({bx, by, bw * displayedProgress, bh}, eng::Color(0.72f, 0.42f, 1, 0.95f * a));
  eng::GUI::Label({bx, by + bh + 8 * s, bw, 36 * s}, std::to_string(Percent(displayedProgress)) + "%", *percentStyle_);
  if (!compact) {
    // Depends on the mode alone, so the multiplayer text shows while that mode is enabled and its
    // runtime has no instance yet.
    bool single = !ZQMultiplayerState::Enabled;
    eng::GUI::Label({0, 0.69f * H, W, 42 * s}, PreparationText(code, single), *smallStyle_);
  }
  // The GUI colour is shared state, so it is handed back as it was found.
  eng::GUI::SetColor(saved);
}
