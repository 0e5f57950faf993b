/*
 * Turns the runtime's loading progress into a smoothed bar and an opacity, and paints both over
 * the whole screen. Update reads TargetProgress and IsPlayable afresh each frame and advances the
 * animation fields; OnGUI draws from those fields and does not change them. The completion latch
 * and its hold time keep a finished bar up briefly, once per load. The picture is painted into a
 * texture at first need and shared from then on.
 */
#include "multiplayer/online/ZQMultiplayerLoadingOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQStatusTranslator.h"
#include "multiplayer/session/relay/ZQNetworkPrivacy.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "world/WorldGeneration.h"

using S = ZQMultiplayerState;
using eng::Color;
using eng::GUI;
using eng::Rect;

namespace {

// Moves a fixed share of the remaining way for a given time, whatever the frame rate. Rate 10 over
// 1/60 s covers 1 - exp(-0.167), about 15 percent. Unscaled time keeps the fade going while game
// time stands still.
float Toward(float from, float to, float rate) {
  const float k = std::clamp(1 - std::exp(-rate * eng::Time::unscaledDeltaTime()), 0.0f, 1.0f);
  return from + (to - from) * k;
}

bool InGameScene() {
  eng::Scene* sc = eng::Engine::current().activeScene();
  return sc && eng::EqualsIgnoreCase(sc->name(), "SampleScene");
}

// Takes the first language name that is not empty: the loaded locale, then the language runtime,
// then the stored preference with EN as its default.
std::string LanguageCode() {
  if (!Locale::CurrentLangName().empty()) return Locale::CurrentLangName();
  std::string code = ZQLanguageRuntime::CurrentCode();
  return code.empty() ? ZQPrefs::GetString("locale", "EN") : code;
}

std::string Description() {
  // Only the start of the code counts, so zh-CN and zh-TW both get the Chinese line; codes without
  // a line here get English.
  const std::string code = eng::ToLower(LanguageCode());
  if (eng::StartsWith(code, "ko")) return "멀티플레이 세션을 준비하는 중";
  if (eng::StartsWith(code, "ja")) return "マルチプレイセッションを準備中";
  if (eng::StartsWith(code, "zh")) return "正在准备多人游戏会话";
  if (eng::StartsWith(code, "es")) return "Preparando la sesión multijugador";
  return "Preparing multiplayer session";
}

}  // namespace

bool ZQMultiplayerLoadingOverlay::OnRuntimeObject() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->gameObject() == gameObject();
}

void ZQMultiplayerLoadingOverlay::Start() {
  if (!OnRuntimeObject()) {
    SetEnabled(false);
    return;
  }
  background = Artwork();
}

float ZQMultiplayerLoadingOverlay::TargetProgress() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !S::Enabled) return 0;
  const float p = rt->LoadingProgress();
  // Outside the plaza, a running session with a local body counts as complete even if the
  // runtime's own figure is still lower.
  if (rt->IsRunning() && rt->HasLocalBody() && !S::IsPlaza()) return 1;
  return p;
}

// A running session, a local body and the game scene are always required. Then one of three signs
// is enough: the plaza with its scene loaded, finished progress with the scene loaded, or a
// generated world whose camera has a body.
bool ZQMultiplayerLoadingOverlay::IsPlayable() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!S::Enabled || !rt || !rt->IsRunning() || !rt->HasLocalBody() || !InGameScene()) return false;
  if (S::IsPlaza() && !rt->IsSceneLoading()) return true;
  if (rt->LoadingProgress() >= 0.999f && !rt->IsSceneLoading()) return true;
  WorldGeneration* w = WorldGeneration::world;
  return w && w->worldExists() && !w->generatingWorld && PlayerCamera::main && PlayerCamera::main->body;
}

int ZQMultiplayerLoadingOverlay::Percent(float bar) {
  // Halves go to the even number: a bar of 0.125 is 12.5 and shows as 12.
  return std::clamp(static_cast<int>(eng::RoundHalfEvenF(bar * 100)), 0, 100);
}

void ZQMultiplayerLoadingOverlay::Update() {
  if (!OnRuntimeObject()) {
    SetEnabled(false);
    return;
  }
  const float p = TargetProgress();
  // Removes the veil without a fade. Setting the latch here keeps a finished progress from
  // starting a new hold if the game stops being playable for a moment.
  if (IsPlayable()) {
    overlayAmount = 0;
    displayedProgress = monotonicTarget = 1;
    wasVisible = false;
    completionHoldUntil = 0;
    completionLatched = true;
    return;
  }
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // Progress strictly between 0 and 1 counts as loading even when the runtime does not say so, but
  // only while a session is enabled.
  const bool loading = rt && (rt->IsLoading() || (p > 0 && p < 1 && S::Enabled));
  const float now = eng::Time::realtimeSinceStartup();
  // The latch lets the hold start once per load. If progress reaches 1 at 12.0 s, the bar stays
  // until 12.65 s; without the latch each frame would push that end further away. It opens again
  // when the session ends or a new load reports less than 0.999.
  if (!S::Enabled || (loading && p < 0.999f)) {
    completionLatched = false;
    completionHoldUntil = 0;
  } else if (p >= 0.999f && !completionLatched) {
    completionLatched = true;
    completionHoldUntil = now + HoldSeconds;
  }
  const bool show = S::Enabled && (loading || now < completionHoldUntil);
  if (show) {
    const float clamped = std::clamp(p, 0.0f, 1.0f);
    // The first visible frame may lower the bar: a 1 left from the last session drops to 0.1 if
    // that is the new progress. After that the maximum below keeps the target from falling.
    if (!wasVisible) {
      displayedProgress = std::min(displayedProgress, clamped);
      monotonicTarget = clamped;
    } else {
      monotonicTarget = std::max(monotonicTarget, clamped);
    }
    overlayAmount = Toward(overlayAmount, 1, FadeInRate);
    displayedProgress = std::max(displayedProgress, Toward(displayedProgress, monotonicTarget, BarRate));
    // The approach only creeps towards its target, so the last half percent is closed by hand.
    if (displayedProgress >= 0.995f && monotonicTarget >= 0.999f) displayedProgress = 1;
  } else {
    overlayAmount = Toward(overlayAmount, 0, FadeOutRate);
    // Bar and target go back to 0 only once the veil is practically gone, so the bar does not
    // empty during the fade.
    if (overlayAmount < 0.002f) overlayAmount = displayedProgress = monotonicTarget = 0;
  }
  wasVisible = show;
}

void ZQMultiplayerLoadingOverlay::EnsureStyles() {
  // The styles are built at the first draw, when the GUI skin can be read; a set title stands for
  // all three.
  if (title) return;
  const float H = static_cast<float>(eng::Screen::height());
  eng::GUIStyle base = GUI::skin()->label;
  base.font = ZQKoreanFontBootstrap::GetLegacyFontForLocale(LanguageCode());
  base.normal.textColor = Color::white();
  auto size = [&](float v, float lo, float hi) {
    return static_cast<int>(eng::RoundHalfEvenF(std::clamp(v, lo, hi)));
  };
  eng::GUIStyle t = base;
  t.alignment = eng::TextAnchor::MiddleCenter;
  t.fontStyle = eng::FontStyle::Bold;
  t.fontSize = size(H / 24, 26, 54);
  title = t;
  eng::GUIStyle s = base;
  s.alignment = eng::TextAnchor::MiddleCenter;
  s.wordWrap = true;
  s.fontSize = size(H / 48, 15, 28);
  status = s;
  eng::GUIStyle pc = base;
  pc.alignment = eng::TextAnchor::UpperCenter;
  pc.fontStyle = eng::FontStyle::Bold;
  pc.fontSize = size(H / 58, 13, 22);
  percent = pc;
}

void ZQMultiplayerLoadingOverlay::OnGUI() {
  if (!OnRuntimeObject() || overlayAmount <= 0.001f) return;
  EnsureStyles();
  GUI::SetDepth(GuiDepth);
  // Eases the opacity so that it rises fast and settles slowly: an amount of 0.5 gives 1 - 0.125 =
  // 0.875.
  const float q = 1 - std::clamp(overlayAmount, 0.0f, 1.0f);
  const float e = 1 - q * q * q;
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 scr = gui ? gui->screenSize() : eng::Screen::size();
  const float W = scr.x, H = scr.y;
  // Kept so that the fade's alpha does not leak into whatever is drawn afterwards.
  const Color prev = GUI::color();
  GUI::SetColor(Color(1, 1, 1, e));
  GUI::DrawTexture({0, 0, W, H}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, Color::black());
  // 0.5625 is 9/16, the shape of the 160 x 90 picture. On wide screens the height term limits the
  // width.
  const float w = std::min(0.82f * W, 1.45f * H), h = 0.5625f * w;
  // The picture, and all that is placed below it, starts 28 pixels low and rises into place as e
  // goes to 1.
  const float x = (W - w) / 2, y = (1 - e) * 28 + 0.42f * (H - h);
  if (background) GUI::DrawTexture({x, y, w, h}, background, eng::ScaleMode::ScaleToFit, true);
  GUI::Label({0, y + h + 18, W, 58},
             S::IsPlaza() ? ZQPortLocaleV106::L4("광장", "PLAZA", "广场", "広場")
                          : ZQPortLocaleV106::L4("멀티플레이어", "MULTIPLAYER", "多人游戏", "マルチプレイヤー"),
             *title);
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // Status lines can carry the session address or a transport error naming one.
  const std::string stage = ZQNetworkPrivacy::SanitizeForDisplay(
      rt && !rt->LoadingStage().empty() ? ZQStatusTranslator::Localize(rt->LoadingStage()) : S::DisplayStatus());
  GUI::Label({0.1f * W, y + h + 72, 0.8f * W, 52}, stage, *status);
  const float bw = std::min(0.68f * W, 760.0f), bx = (W - bw) / 2, by = y + h + 132;
  const float bh = std::clamp(0.018f * H, 12.0f, 24.0f);
  GUI::DrawTexture({bx, by, bw, bh}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                   Color(1, 1, 1, 0.18f));
  // Bar and percentage use the same clamped value, so they cannot disagree.
  const float bar = std::clamp(displayedProgress, 0.0f, 1.0f);
  if (bar > 0)
    GUI::DrawTexture({bx, by, bw * bar, bh}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                     Color(0.78f, 0.93f, 1, 1));
  GUI::Label({bx, by + bh + 7, bw, 34}, std::to_string(Percent(bar)) + "%", *percent);
  GUI::Label({0.1f * W, by + bh + 38, 0.8f * W, 34}, Description(), *status);
  GUI::SetColor(prev);
}

eng::TexturePtr ZQMultiplayerLoadingOverlay::Artwork() {
  static eng::TexturePtr art;
  if (art) return art;
  // Two explorers with lamps at a cave mouth under a dusk sky, 160 x 90.
  const int W = 160, H = 90;
  art = eng::Texture::Create(W, H);
  art->name = "ZQMultiplayer/vessrin_together";
  // Point filtering keeps the pixels hard-edged when the small picture is stretched over the
  // screen.
  art->filterMode = eng::FilterMode::Point;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float t = static_cast<float>(y) / H;
      Color c(0.08f + 0.25f * t, 0.07f + 0.12f * t, 0.18f + 0.12f * t, 1);
      // The cave: a dark arch over the lower two thirds.
      const float dx = (x - W / 2.0f) / 70.0f, dy = (y - 95.0f) / 70.0f;
      // Pixels outside a circle of radius 70 around (80, 95) turn to rock, so the sky stays
      // visible inside the arch. At row 40 the middle column is sky, while column 5 is rock.
      if (dx * dx + dy * dy > 1 && y > 20) c = Color(0.05f, 0.04f, 0.07f, 1);
      // Painted after the cave so that the ground covers it from row 74 down; the lighter edge
      // then replaces row 74.
      if (y >= 74) c = Color(0.16f, 0.12f, 0.1f, 1);
      if (y == 74) c = Color(0.3f, 0.23f, 0.17f, 1);
      art->SetPixel(x, y, c);
    }
  auto rect = [&](int x0, int y0, int w, int h, Color c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (x >= 0 && x < W && y >= 0 && y < H) art->SetPixel(x, y, c);
  };
  // Mixes a warm light into what is already there: 55 percent at the centre, falling evenly to
  // nothing at r. With r 14, a pixel 7 away gets 27.5 percent. The loops reach 14 pixels, so a
  // larger r would be cut off square.
  auto glow = [&](int cx, int cy, float r) {
    for (int y = cy - 14; y <= cy + 14; ++y)
      for (int x = cx - 14; x <= cx + 14; ++x) {
        if (x < 0 || x >= W || y < 0 || y >= H) continue;
        const float d = std::sqrt(static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy))) / r;
        if (d >= 1) continue;
        Color c = art->GetPixel(x, y);
        const float a = 0.55f * (1 - d);
        art->SetPixel(x, y, Color(c.r + (1 - c.r) * a, c.g + (0.85f - c.g) * a, c.b + (0.45f - c.b) * a, 1));
      }
  };
  // x is the figure's left edge. The legs end at row 73, right on top of the ground's edge at 74.
  auto explorer = [&](int x, Color suit) {
    rect(x + 1, 56, 4, 4, Color(0.92f, 0.78f, 0.62f, 1));  // head
    rect(x, 54, 6, 2, Color(0.85f, 0.65f, 0.2f, 1));        // helmet
    rect(x, 60, 6, 8, suit);                                  // body
    rect(x, 68, 2, 6, Color(0.2f, 0.2f, 0.25f, 1));          // legs
    rect(x + 4, 68, 2, 6, Color(0.2f, 0.2f, 0.25f, 1));
  };
  // Light first, figures over it and lamps last; in another order the glow would tint the
  // explorers.
  glow(70, 62, 14);
  glow(94, 62, 14);
  explorer(64, Color(0.2f, 0.55f, 0.85f, 1));
  explorer(88, Color(0.85f, 0.35f, 0.3f, 1));
  rect(70, 60, 2, 2, Color(1, 0.95f, 0.7f, 1));  // lamps
  rect(94, 60, 2, 2, Color(1, 0.95f, 0.7f, 1));
  // The stars come from plain arithmetic, so the picture is the same on every run: the first is at
  // (11, 3), the sixth at (36, 14). Rows stay below 18, clear of the rock that starts at 21.
  for (int i = 0; i < 14; ++i) art->SetPixel((i * 37 + 11) % W, (i * 13 + 3) % 18, Color(0.9f, 0.9f, 1, 1));  // stars
  return art;
}
