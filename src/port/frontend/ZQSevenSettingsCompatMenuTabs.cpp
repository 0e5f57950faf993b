// The seven tabs of the settings window: rows drawn from the services' current
// values each pass; a changed row writes through to its service at once.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "core/Settings.h"
#include "core/ZQGameplayOptions.h"
#include "port/touch/ZQHaptics.h"
#include "core/ZQPrefs.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiLayout.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "port/frontend/ZQCleanSlider.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"
#include "port/touch/ZQMobileZoomConfig.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"
#include "run/ZQMusicVolumeController.h"

using GL = eng::GUILayout;

namespace {

// Fixed two decimals keep the label's form steady while a slider moves: 1.5 gives "1.50". snprintf
// limits the output to the buffer and ends it with a null, so a huge value is cut short, not
// written past the end.
std::string Fixed2(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
  return b;
}

int RoundEven(double v) { return static_cast<int>(eng::RoundHalfEven(v)); }

// Any stored number except 0 counts as on, and a change writes back 1 or 0. An untouched row
// writes nothing, so looking at the tab does not turn a default into a stored choice. Save follows
// the write directly. The menu is passed in because the toggle is drawn by one of its members.
bool PrefToggle(ZQSevenSettingsCompatMenu& m, const char* key, int def, const std::string& text) {
  const bool on = ZQPrefs::GetInt(key, def) != 0;
  const bool v = m.LayoutToggle(on, text);
  if (v != on) {
    ZQPrefs::SetInt(key, v ? 1 : 0);
    ZQPrefs::Save();
  }
  return v;
}

}  // namespace

// Takes a fraction, not a percentage: 0.35 is shown as 35%, and 1.35 as 135%. Rounding matters
// because a float 0.35 times 100 lands just under 35, which a plain cast would show as 34.
void ZQSevenSettingsCompatMenu::Percent(const std::string& prefix, float v) {
  GL::Label(prefix + std::to_string(RoundEven(static_cast<double>(v) * 100.0)) + "%", label, {GL::MaxWidth(rowWidth)});
}

// The filled dot marks the mode that is chosen, which can differ from the renderer in effect when
// the choice is automatic. Three of these share a row, hence a third of the width less 8 for each.
void ZQSevenSettingsCompatMenu::GraphicsButton(int mode, const std::string& text) {
  const bool current = ZQGraphicsModeConfig::Mode() == mode;
  if (!LayoutButton((current ? "● " : "○ ") + text, button, {GL::Height(46), GL::Width(rowWidth / 3 - 8)})) return;
  // The mode is stored first because the two guard calls take no arguments and so cannot be told
  // the new choice directly. The warning is refreshed last, after the mode has been applied.
  ZQGraphicsModeConfig::SetMode(mode);
  ZQSevenGraphicsGuard::Apply();
  ZQSevenGraphicsGuard::RefreshCompatibilityWarning();
}

void ZQSevenSettingsCompatMenu::DrawGraphics() {
  Heading("그래픽 품질", "GRAPHICS QUALITY", "图形质量", "グラフィック品質");
  GL::Label(T("New는 화질과 네이티브 오버레이를, ZQ는 성능을 우선합니다. 자동은 기기 지원 여부를 확인합니다.",
              "New prioritizes visuals and native overlays; ZQ prioritizes performance. Auto checks device support.",
              "New 优先画质与原生覆盖层；ZQ 优先性能。自动会检测设备支持。",
              "Newは画質とネイティブオーバーレイを、ZQは性能を優先します。自動は端末の対応を確認します。"),
            label, {GL::MaxWidth(rowWidth)});
  const std::string newName = T("New · 그래픽 우선", "New · Graphics Priority", "New · 画质优先", "New · グラフィック優先");
  const std::string zqName = T("ZQ · 성능 우선", "ZQ · Performance Priority", "ZQ · 性能优先", "ZQ · パフォーマンス優先");
  GL::BeginHorizontal();
  GraphicsButton(0, T("자동", "AUTO", "自动", "自動"));
  GraphicsButton(1, newName);
  GraphicsButton(2, zqName);
  GL::EndHorizontal();
  // The support check fills this text through the pointer, and the unsupported branch below turns
  // it into a message for the player. It must therefore outlive the condition it is filled in.
  std::string reason;
  if (ZQSevenGraphicsGuard::SupportsVuzGraphics(&reason))
    GL::Label(T("New 그래픽 지원 확인됨", "New graphics support detected", "已检测到 New 图形支持", "New グラフィック対応を確認"),
              label, {GL::MaxWidth(rowWidth)});
  else
    GL::Label(T("New 미지원 · ZQ 선택됨: ", "New unsupported · ZQ selected: ", "不支持 New · 已选择 ZQ：",
                "New 非対応 · ZQ を選択: ") +
                  ZQSevenGraphicsGuard::ShownReason(reason),
              label, {GL::MaxWidth(rowWidth)});
  // Built after the mode buttons have run, so a tap in this pass already counts. With automatic
  // chosen and effective mode 2, the English line reads "Effective renderer: AUTO → ZQ ·
  // Performance Priority". Any effective mode other than 2 is shown under the New name.
  std::string eff = T("실제 렌더러: ", "Effective renderer: ", "实际渲染器：", "実際のレンダラー: ");
  if (ZQGraphicsModeConfig::Mode() == 0) eff += T("자동 → ", "AUTO → ", "自动 → ", "自動 → ");
  eff += ZQGraphicsModeConfig::EffectiveMode() == 2 ? zqName : newName;
  GL::Label(eff, label, {GL::MaxWidth(rowWidth)});
  const bool low = ZQGraphicsQuality::LowSpec();
  if (LayoutToggle(low, T("저사양 모드", "Low-spec mode", "低配模式", "低スペックモード")) != low)
    ZQGraphicsQuality::SetLowSpec(!low, true);
  PrefToggle(*this, "zq7.settings.fpsCounter", 0, T("FPS 표시", "Show FPS", "显示 FPS", "FPS を表示"));
  DrawQoLAccessibility();
}

// Each volume is read, shown and then offered as a slider from 0 to 1. Comparing the slider's
// result with the value read keeps an idle pass from writing the volume back.
void ZQSevenSettingsCompatMenu::DrawAudio() {
  Heading("오디오", "AUDIO", "音频", "オーディオ");
  const float master = ZQMusicVolumeController::MasterVolume01();
  Percent(T("마스터 볼륨: ", "Master volume: ", "主音量：", "マスター音量: "), master);
  const float m2 = ZQCleanSlider::Layout(master, 0, 1);
  if (ZQCleanSlider::Differs(m2, master)) ZQMusicVolumeController::SetMasterVolume01(m2);
  const float music = ZQMusicVolumeController::Volume01();
  Percent(T("음악 볼륨: ", "Music volume: ", "音乐音量：", "音楽音量: "), music);
  const float v2 = ZQCleanSlider::Layout(music, 0, 1);
  if (ZQCleanSlider::Differs(v2, music)) ZQMusicVolumeController::SetVolume01(v2);
  // Ends the tab when the mod is off. Rows that do not depend on the mod belong above this line.
  if (!ZQQoLMobileAdapter::Enabled()) return;
  const bool safety = ZQQoLMobileRuntime::AudioSafety();
  if (LayoutToggle(safety, T("큰 소리 안전 제한", "Loud-sound safety limit", "响声安全限制", "大音量セーフティ制限")) != safety)
    ZQQoLMobileRuntime::SetAudioSafety(!safety);
  GL::Label(T("갑작스러운 총성, 폭발, 음파포/이명 효과와 과도한 피치를 줄입니다.",
              "Reduces sudden gunshots, explosions, sound-cannon/tinnitus effects and excessive pitch.",
              "减弱突然的枪声、爆炸、声波炮/耳鸣效果和过高的音调。",
              "突然の銃声、爆発、音波砲/耳鳴り効果と過度なピッチを抑えます。"),
            label, {GL::MaxWidth(rowWidth)});
}

// Pushes stored touch settings to the live manager, so callers store their change first. If no
// manager exists in the scene, nothing is applied here and the stored choice stays as it is.
void ZQSevenSettingsCompatMenu::ApplyInput() {
  if (auto* m = eng::Engine::FindObjectOfType<ZQUnifiedTouchModeManager>()) m->Apply(false);
}

// The number must match the value of the pointer enum, since it is both compared with and cast to
// it. Tapping the button that is already marked stores and applies the same mode again.
void ZQSevenSettingsCompatMenu::PointerButton(int mode, const std::string& text) {
  const bool current = static_cast<int>(ZQTouchModeConfig::Pointer()) == mode;
  if (!LayoutButton((current ? "● " : "○ ") + text, button, {GL::Height(46), GL::Width(rowWidth / 2 - 8)})) return;
  ZQTouchModeConfig::SetPointer(static_cast<ZQPointerMode>(mode));
  ApplyInput();
}

void ZQSevenSettingsCompatMenu::DrawControls() {
  Heading("이동 방식", "MOVEMENT MODE", "移动方式", "移動方式");
  const int movement = static_cast<int>(ZQTouchModeConfig::Movement());
  // Modes 2 and 3 have their own names; any other value is shown as the D-pad. This fits the
  // button below, which sends unknown values back to 0.
  const std::string name = movement == 2   ? T("조이스틱", "Joystick", "摇杆", "ジョイスティック")
                           : movement == 3 ? T("외부 입력", "External input", "外部输入", "外部入力")
                                           : T("방향 패드", "D-pad", "方向键", "十字キー");
  if (LayoutButton(name + "  ›", button, {GL::Height(46)})) {
    // One button steps through the modes in the order 0, 2, 3 and back to 0. A stored 1 is not
    // part of the cycle and goes to 0 on the next tap.
    ZQTouchModeConfig::SetMovement(static_cast<ZQMovementMode>(movement == 0 ? 2 : movement == 2 ? 3 : 0));
    ApplyInput();
  }
  // Reads the mode again, since the local copy above is out of date once the button has been
  // tapped. The hint for external input thus appears in the same pass as the switch.
  if (static_cast<int>(ZQTouchModeConfig::Movement()) == 3)
    GL::Label(T("터치 조작을 숨깁니다. 연결된 키보드, 마우스 또는 컨트롤러를 사용하세요.",
                "Hides touch controls; use a connected keyboard, mouse or controller.",
                "隐藏触控操作；请使用已连接的键盘、鼠标或手柄。",
                "タッチ操作を隠します。接続したキーボード、マウス、コントローラーを使ってください。"),
              label, {GL::MaxWidth(rowWidth)});
  // The lookup can give null, in which case the row is left out and the rest of the tab is still
  // drawn.
  if (auto* autojump = Settings::GetSetting<SettingBool>("autojump")) {
    const bool v = LayoutToggle(autojump->value, T("자동 점프 (점프를 누르는 동안 계속 점프)",
                                                   "Auto jump (keep jumping while jump is held)",
                                                   "自动跳跃（按住跳跃键时持续跳跃）", "オートジャンプ（ジャンプ長押しで連続ジャンプ）"));
    if (v != autojump->value) {
      // The new value goes into the setting object before the other two calls, as neither of them
      // is given the value.
      autojump->value = v;
      autojump->Apply();
      Settings::SaveSettings();
    }
  }
  // Opacity has no use while the touch controls are hidden, so mode 3 drops the row. The slider
  // stops at 0.15, shown as 15%, so dragging it cannot fade the controls out completely.
  if (static_cast<int>(ZQTouchModeConfig::Movement()) != 3) {
    const float op = ZQTouchModeConfig::ControlOpacity();
    Percent(T("조작 불투명도: ", "Control opacity: ", "操作不透明度：", "操作の不透明度: "), op);
    const float op2 = ZQCleanSlider::Layout(op, 0.15f, 1);
    if (ZQCleanSlider::Differs(op2, op)) ZQTouchModeConfig::SetControlOpacity(op2);
  }
  Heading("포인터 방식", "POINTER MODE", "指针方式", "ポインター方式");
  GL::BeginHorizontal();
  PointerButton(0, T("클래식 터치", "CLASSIC TOUCH", "经典触控", "クラシックタッチ"));
  PointerButton(1, T("트랙패드", "TRACKPAD", "触控板", "トラックパッド"));
  GL::EndHorizontal();
  // Tested after the two pointer buttons, so these rows come and go in the pass of the tap. The
  // sensitivity is a factor from 0.25 to 3 and is therefore shown with two decimals, not as a
  // percentage.
  if (ZQTouchModeConfig::Pointer() == ZQPointerMode::Trackpad) {
    const float sens = ZQTouchModeConfig::TrackpadSensitivity();
    GL::Label(T("트랙패드 감도: ", "Trackpad sensitivity: ", "触控板灵敏度：", "トラックパッド感度: ") + Fixed2(sens), label,
              {GL::MaxWidth(rowWidth)});
    const float s2 = ZQCleanSlider::Layout(sens, 0.25f, 3);
    if (ZQCleanSlider::Differs(s2, sens)) ZQTouchModeConfig::SetTrackpadSensitivity(s2);
    const bool two = ZQTouchModeConfig::TrackpadTwoFingerLongPress();
    if (LayoutToggle(two, T("두 손가락 누르기 = 길게 누르기", "Two-finger hold = long press", "双指按住 = 长按",
                            "二本指長押し = 長押し")) != two)
      ZQTouchModeConfig::SetTrackpadTwoFingerLongPress(!two);
  }
}

void ZQSevenSettingsCompatMenu::DrawZoom() {
  Heading("카메라 줌", "CAMERA ZOOM", "镜头缩放", "カメラズーム");
  const bool on = ZQMobileZoomConfig::Enabled();
  // Reserves the space itself instead of using the layout button, then hands the rectangle to the
  // button that takes touches. The width may grow from 120 to fill the row.
  const eng::Rect r = eng::GUILayoutUtility::GetRect(120, 48, {GL::MinWidth(120), GL::MinHeight(48), GL::ExpandWidth(true)});
  const std::string text = on ? T("줌 켜짐 · 눌러서 끄기", "Zoom ON · Tap to disable", "缩放已开启 · 点击关闭", "ズームON・タップでOFF")
                              : T("줌 꺼짐 · 눌러서 켜기", "Zoom OFF · Tap to enable", "缩放已关闭 · 点击开启", "ズームOFF・タップでON");
  if (SettingsButton(r, text, button)) ZQMobileZoomConfig::SetEnabled(!on);
  // Asks again after the button, so switching zoom off removes the rows below at once, and
  // switching it on shows them.
  if (!ZQMobileZoomConfig::Enabled()) return;
  GL::Label(T("월드만 확대합니다. HUD와 상호작용 범위는 변하지 않습니다.",
              "Zooms the world only; HUD and interaction range are unchanged.", "仅缩放世界；HUD 和交互范围不变。",
              "ワールドのみ拡大します。HUDと操作範囲は変わりません。"),
            label, {GL::MaxWidth(rowWidth)});
  Heading("줌 조작 방식", "ZOOM INTERFACE", "缩放操作方式", "ズーム操作方法");
  // The columns follow the argument order of T: Korean, English, Chinese, Japanese. The row index
  // is the very number stored as the interface, so reordering rows would change the meaning of
  // saved choices. A further row also needs a new loop bound and a new width divisor.
  static const char* const kIface[4][4] = {{"바", "Bar", "滑条", "バー"},
                                           {"버튼", "Buttons", "按钮", "ボタン"},
                                           {"둘 다", "Both", "两者", "両方"},
                                           {"컴팩트", "Compact", "紧凑", "コンパクト"}};
  GL::BeginHorizontal();
  for (int i = 0; i < 4; ++i) {
    const bool cur = ZQMobileZoomConfig::Interface() == i;
    if (LayoutButton((cur ? "● " : "○ ") + T(kIface[i][0], kIface[i][1], kIface[i][2], kIface[i][3]), button,
                     {GL::Height(44), GL::Width(rowWidth / 4 - 8)}))
      ZQMobileZoomConfig::SetInterface(i);
  }
  GL::EndHorizontal();
  GL::BeginHorizontal();
  // Read once for both buttons, so after a tap the dots still show the former style for the rest
  // of this pass. The branch further down reads the style afresh and already follows the new one.
  const int style = ZQMobileZoomConfig::Style();
  if (LayoutButton((style == 0 ? "● " : "○ ") + T("단계", "Set", "预设", "段階"), button, {GL::Height(44), GL::Width(rowWidth / 2 - 8)}))
    ZQMobileZoomConfig::SetStyle(0);
  if (LayoutButton((style == 1 ? "● " : "○ ") + T("자유", "Freeform", "自由", "フリー"), button, {GL::Height(44), GL::Width(rowWidth / 2 - 8)}))
    ZQMobileZoomConfig::SetStyle(1);
  GL::EndHorizontal();
  const float speed = ZQMobileZoomConfig::Speed();
  GL::Label(T("줌 속도: ", "Zoom speed: ", "缩放速度：", "ズーム速度: ") +
                (speed >= 0.999f ? T("즉시", "Instant", "即时", "即時") : Fixed2(speed)),
            label, {GL::MaxWidth(rowWidth)});
  const float s2 = ZQCleanSlider::Layout(speed, 0.05f, 1);
  if (ZQCleanSlider::Differs(s2, speed)) ZQMobileZoomConfig::SetSpeed(s2);
  // Upper end for the preset sliders. The freeform step ends at this less 1, the whole distance
  // from 1× to the maximum: a maximum of 3 allows steps from 0.05 to 2.
  const float mx = ZQMobileZoomConfig::Max();
  if (ZQMobileZoomConfig::Style() == 1) {
    const float step = ZQMobileZoomConfig::Step();
    GL::Label(T("자유 단계: ", "Freeform step: ", "自由步长：", "フリー段階: ") + Fixed2(step) + "×", label, {GL::MaxWidth(rowWidth)});
    const float st2 = ZQCleanSlider::Layout(step, 0.05f, mx - 1);
    if (ZQCleanSlider::Differs(st2, step)) ZQMobileZoomConfig::SetStep(st2);
    GL::Label(T("중앙에서 멀리 끌수록 빠르게 줌합니다. 손을 떼면 카메라가 아닌 손잡이만 가운데로 돌아갑니다.",
                "Drag farther from center to zoom faster; releasing recenters the handle, not the camera.",
                "离中心拖得越远缩放越快；松开后只回中手柄，不回中镜头。",
                "中心から離すほど速くズームします。離すとカメラではなくハンドルが中央に戻ります。"),
              label, {GL::MaxWidth(rowWidth)});
  } else {
    // The label and both buttons work from this one reading, so with 3 presets minus asks for 2
    // and plus for 4.
    const int count = ZQMobileZoomConfig::Count();
    GL::Label(T("단계 수: ", "Preset count: ", "预设数量：", "段階数: ") + std::to_string(count), label, {GL::MaxWidth(rowWidth)});
    GL::BeginHorizontal();
    if (LayoutButton("−", button, {GL::Height(36), GL::Width(rowWidth / 2 - 8)})) ZQMobileZoomConfig::SetCount(count - 1);
    if (LayoutButton("+", button, {GL::Height(36), GL::Width(rowWidth / 2 - 8)})) ZQMobileZoomConfig::SetCount(count + 1);
    GL::EndHorizontal();
    // The count is read again here and on each turn, so the list matches what the setter stored,
    // even if that differs from the number asked for. Indexes start at 0 while the labels start at
    // 1.
    for (int i = 0; i < ZQMobileZoomConfig::Count(); ++i) {
      const float p = ZQMobileZoomConfig::Preset(i);
      GL::Label(T("단계 ", "Step ", "步骤 ", "段階 ") + std::to_string(i + 1) + ": " + Fixed2(p) + "×", label, {GL::MaxWidth(rowWidth)});
      const float p2 = ZQCleanSlider::Layout(p, 1, mx);
      // Presets snap to steps of 0.05: a slider at 1.37 gives 27.4, rounds to 27 and is stored as
      // 1.35. The comparison uses the slider's raw value, before snapping.
      if (ZQCleanSlider::Differs(p2, p))
        ZQMobileZoomConfig::SetPreset(i, static_cast<float>(eng::RoundHalfEven(static_cast<double>(p2) * 20.0) / 20.0));
    }
  }
  const bool dyn = ZQMobileZoomConfig::Dynamic();
  if (LayoutToggle(dyn, T("동적 속도 (통증/아드레날린/수면/기력)", "Dynamic speed (pain/adrenaline/sleep/stamina)",
                          "动态速度（疼痛/肾上腺素/睡眠/体力）", "動的速度（痛み/アドレナリン/睡眠/スタミナ）")) != dyn)
    ZQMobileZoomConfig::SetDynamic(!dyn);
  const bool mac = ZQMobileZoomConfig::AutoMacros();
  if (LayoutToggle(mac, T("자동 줌 매크로 (인벤토리/제작/포드 연출)", "Auto zoom macros (inventory/crafting/pod sequence)",
                          "自动缩放宏（物品栏/制作/舱体过场）", "自動ズームマクロ（インベントリ/クラフト/ポッド演出）")) != mac)
    ZQMobileZoomConfig::SetAutoMacros(!mac);
  GL::Label(T("일반 줌: 1×–3×. 기본 시야보다 축소되지 않으며 고글은 자체 범위를 유지합니다.",
              "Normal zoom: 1×–3×. No zoom-out below native view; goggles retain their range.",
              "普通缩放：1×–3×。不会缩小到原始视野以下；护目镜保留其范围。",
              "通常ズーム: 1×–3×。標準視野より縮小せず、ゴーグルは独自の範囲を保ちます。"),
            label, {GL::MaxWidth(rowWidth)});
}

// Mixes three kinds of storage: gameplay options and haptics have their own setters, and the two
// PrefToggle rows write straight to the preferences. The mod's section sits between those two
// rows, so the order of calls is the order on screen.
void ZQSevenSettingsCompatMenu::DrawGameplay() {
  Heading("게임플레이", "GAMEPLAY", "游戏玩法", "ゲームプレイ");
  const bool fast = ZQGameplayOptions::FastDeath();
  if (LayoutToggle(fast, T("빠른 사망 (심정지 시 사망 화면)", "Fast death (death screen on cardiac arrest)",
                           "快速死亡（心脏骤停时显示死亡画面）", "即死画面（心停止で死亡画面）")) != fast)
    ZQGameplayOptions::SetFastDeath(!fast);
  GL::Label(T("기본값은 꺼짐: 사망 화면이 뇌사까지 기다려 소생할 수 있습니다. 켜면 심정지 즉시 표시됩니다.",
              "Off by default: the death screen waits for brain death, allowing resuscitation. Enable to show it as "
              "soon as cardiac arrest occurs.",
              "默认关闭：死亡画面会等到脑死亡，允许复苏。开启后心脏骤停时立即显示。",
              "既定はオフ: 死亡画面は脳死まで待つため蘇生できます。オンにすると心停止ですぐ表示します。"),
            label, {GL::MaxWidth(rowWidth)});
  GL::Space(12);
  const bool haptics = ZQHaptics::Enabled();
  if (LayoutToggle(haptics, T("햅틱 피드백", "Haptic feedback", "触感反馈", "触覚フィードバック")) != haptics)
    ZQHaptics::SetEnabled(!haptics, true);
  // The switch is read again after its toggle, so the strength slider disappears in the pass that
  // turns haptics off. Its range of 0.35 to 1.35 is shown as 35% to 135%.
  if (ZQHaptics::Enabled()) {
    const float intensity = ZQHaptics::Intensity();
    Percent(T("햅틱 강도: ", "Haptic intensity: ", "触感强度：", "触覚の強さ: "), intensity);
    const float i2 = ZQCleanSlider::Layout(intensity, 0.35f, 1.35f);
    if (ZQCleanSlider::Differs(i2, intensity)) ZQHaptics::SetIntensity(i2, false);
  }
  GL::Space(12);
  PrefToggle(*this, "skipintro", 0, T("오프닝 스토리 건너뛰기", "Skip opening story", "跳过开场故事", "オープニングストーリーをスキップ"));
  DrawQoLSystem();
  // Unlike the intro row above, this one defaults to 1, so it shows as on until the player turns
  // it off. Other readers of this key need the same default to agree with the row.
  PrefToggle(*this, "zq7.settings.tutorialHints", 1,
             T("새 튜토리얼 강조 표시", "New tutorial highlights", "新教程高亮", "新しいチュートリアル強調"));
  GL::Space(14);
  const bool troll = ZQGameplayOptions::GiveTrollItems();
  if (LayoutToggle(troll, T("시작 시 장난 아이템 지급", "Give troll items when start", "开局给予恶搞物品", "開始時にネタアイテムを配布")) !=
      troll)
    ZQGameplayOptions::SetGiveTrollItems(!troll);
  GL::Label(T("켜면 새 플레이어가 시작할 때 Tealmark와 금속 파이프를 한 번 받습니다.",
              "When enabled, a new player receives Tealmark and Metal Pipe once at the start.",
              "开启后，新玩家开局时获得一次 Tealmark 和金属管。",
              "オンにすると、新しいプレイヤーは開始時にTealmarkと金属パイプを一度受け取ります。"),
            label, {GL::MaxWidth(rowWidth)});
  GL::Space(16);
  GL::Label(T("새 게임을 시작할 때 New 프리셋으로 런 설정을 고릅니다.",
              "Run settings are selected with the New presets when starting a new game.",
              "开始新游戏时使用 New 预设选择运行设置。", "新しいゲームの開始時にNewプリセットでラン設定を選びます。"),
            label, {GL::MaxWidth(rowWidth)});
}

// Shows a notice and has no controls, so this tab changes no setting.
void ZQSevenSettingsCompatMenu::DrawLLM() {
  // Pushes the notice down by 18% of the panel's height but at least 70: a height of 500 gives 90,
  // while 300 would give 54 and is raised to 70.
  const float h = std::max(70.0f, panel.height * 0.18f);
  GL::Space(h);
  // A copy, because the title style is a member kept between passes. Changing it in place would
  // alter other text drawn with it and make the font grow by 8 on every pass.
  eng::GUIStyle big = title;
  big.alignment = eng::TextAnchor::MiddleCenter;
  big.wordWrap = true;
  // Eight larger than the title and never below 32: a title of 26 gives 34, one of 20 gives 32.
  big.fontSize = std::max(title.fontSize + 8, 32);
  GL::Label(T("이 기능은 현재 사용할 수 없습니다.", "You cannot use this func now.", "此功能目前无法使用。",
              "この機能は現在使用できません。"),
            big, {GL::MinHeight(180), GL::ExpandWidth(true)});
}

void ZQSevenSettingsCompatMenu::DrawLanguage() {
  Heading("언어", "LANGUAGE", "语言", "言語");
  GL::Label(T("게임 언어를 바꿉니다.", "Changes the game language.", "更改游戏语言。", "ゲームの言語を変更します。"), label, {GL::MaxWidth(rowWidth)});
  GL::Space(14);
  if (LayoutButton(T("외부 언어 동기화", "SYNC CUSTOM LANGUAGES", "同步自定义语言", "追加言語を同期"), button, {GL::Height(44)})) {
    // Runs before the list below is fetched, so that list is read after the sync. The count goes
    // into a member string, which keeps the message on screen in later passes until another result
    // replaces it.
    const int n = Locale::SyncExternalLanguages();
    languageStatus = T("동기화된 언어 파일: ", "Synchronized language files: ", "已同步的语言文件：", "同期した言語ファイル: ") +
                     std::to_string(n);
  }
  // Read once before the loop, so a language chosen in this pass gets its dot on the next one.
  const std::string current = ZQLanguageV106::CurrentCode();
  for (const auto& lang : Locale::GetAllLanguages()) {
    // The reference is what gets compared and applied, so an entry without one could not be
    // selected. A missing name is less serious: the reference stands in for it below.
    if (lang.reference.empty()) continue;
    // Both sides normalized: the list says "ko-KR" where the selection says "KO".
    const bool sel = eng::EqualsIgnoreCase(ZQLanguageRuntime::Normalize(current), ZQLanguageRuntime::Normalize(lang.reference));
    const std::string name = lang.name.empty() ? lang.reference : lang.name;
    if (!LayoutButton((sel ? "● " : "○ ") + name, button, {GL::Height(48)})) continue;
    std::string error;
    // On success the window drops its ready flag and scrolls to the top, as text of another
    // language can change the height of the rows. On failure both are left alone and the error
    // text takes the place of the language name.
    if (ZQLanguageV106::Apply(lang.reference, error)) {
      languageStatus = name;
      initialized = false;
      scroll = {0, 0};
    } else {
      languageStatus = error;
    }
  }
  GL::Space(12);
  // Drawn last, so the outcome of a sync or a language change appears in the same pass as the tap.
  if (!languageStatus.empty()) GL::Label(languageStatus, label, {GL::MaxWidth(rowWidth)});
}
