/*
 * Draws the expedition settings screen in immediate mode from state held by PreRunScript, and
 * hands the player's choices back to it. Open creates the single host on demand, points the menu's
 * screen fields at objects parented to that host and has the menu set them up. While the screen is
 * open, OnGUI lays out the whole panel again on each pass from the menu's current values,
 * including the sliding positions of its two sides. Close only hides the screen, so the next Open
 * reuses it; OnDestroy takes the menu's pointers back.
 */
#include "port/frontend/ZQ101RunSettingsOverlay.h"

#include <algorithm>

#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "run/SaveSystem.h"
#include "core/Locale.h"
#include "engine/core/Time.h"
#include "run/PreRunScript.h"
#include "run/RunSettingDisplay.h"
#include "run/RunSettings.h"
#include "port/frontend/MenuPictures.h"
#include "port/runtime/ZQGraphicsSettingsUI.h"
#include "port/touch/ZQHapticsSettingsUI.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"

ZQ101RunSettingsOverlay* ZQ101RunSettingsOverlay::instance = nullptr;

namespace {
// Runs once during static initialisation. When the engine resets its statics the pointer is
// dropped, so the next Open makes a new host instead of using an old one.
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQ101RunSettingsOverlay", [] { ZQ101RunSettingsOverlay::instance = nullptr; });
  return true;
}();

using L = ZQPortLocaleV106;

// Preset names as the screen shows them (Korean, English).
std::string PresetLabel(const std::string& name) {
  // Only the shown text changes: the buttons still pass the stored name to ApplyPreset. A name not
  // listed here is shown as it is.
  if (name == "normal") return L::L("보통", "Normal");
  if (name == "relaxed") return L::L("느긋함", "Relaxed");
  if (name == "paradise") return L::L("낙원", "Paradise");
  if (name == "desolate") return L::L("황량함", "Desolate");
  if (name == "unchipped") return L::L("칩 없음", "Unchipped");
  if (name == "endless") return L::L("끝없음", "Endless");
  return name;
}
}  // namespace

// The flag alone is not enough: if other code deactivates the screen object, the overlay counts as
// closed without a call to Close. Before the screen exists the flag decides.
bool ZQ101RunSettingsOverlay::IsOpen() {
  return instance && instance->open && (!instance->screen || instance->screen->activeSelf());
}

void ZQ101RunSettingsOverlay::Open(PreRunScript* menu) {
  (void)kReset;
  if (!menu) return;
  // Awake sets the instance, so AddComponent has to run it at once: the next line dereferences the
  // pointer.
  if (!instance) eng::GameObject::Create(kHostName)->AddComponent<ZQ101RunSettingsOverlay>();
  ZQ101RunSettingsOverlay& o = *instance;
  o.menu = menu;
  o.open = true;
  // Made once per host and kept through Close. As children of the host, both objects go away with
  // it.
  if (!o.screen) {
    o.screen = eng::GameObject::Create("RunSettingsScreen");
    o.screen->SetParent(o.gameObject());
    o.content = eng::GameObject::Create("CustomSettingContent");
    o.content->SetParent(o.screen);
  }
  // The menu's screen fields point at this copy of the screen, with its layout numbers.
  menu->runSettingsScreen = o.screen;
  menu->customSettingContent = o.content;
  // Offsets from the panel's right edge to the centre of the 550 wide custom panel. Closed, its
  // left edge is at 225 - 275 = -50, so a strip of 50 shows; open, it spans -600 to -50.
  menu->customSettingMenuClosedX = 225;
  menu->customSettingMenuOpenX = -325;
  // Offsets of the preset side's right edge. Pushed to -650, it stays 50 clear of the open custom
  // panel, whose left edge is at -600.
  menu->presetMenuX = -100;
  menu->presetMenuXPushed = -650;
  o.screen->SetActive(true);
  // Comes last so that it finds the screen, the content object and the positions already in place.
  menu->InitializeOriginalRunSettingsUi();
}

void ZQ101RunSettingsOverlay::Awake() { instance = this; }

void ZQ101RunSettingsOverlay::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The menu may be gone or may use another screen by now. It is compared with the live instance
  // before it is dereferenced, and its fields are cleared only if they still point at this screen.
  if (menu && PreRunScript::instance == menu && menu->runSettingsScreen == screen) {
    menu->runSettingsScreen = nullptr;
    menu->customSettingContent = nullptr;
    // These are plain pointers to rows, so they must not outlive the screen. Clearing the flag
    // below lets a later Open set the rows up again.
    menu->runSettingObjects.clear();
    menu->zqOriginalRunSettingsInitialized = false;
  }
}

// Leaves the menu pointer and the screen's objects alone, so callers may still use the menu after
// closing.
void ZQ101RunSettingsOverlay::Close() {
  open = false;
  if (screen) screen->SetActive(false);
}

void ZQ101RunSettingsOverlay::StartRun() {
  Close();
  if (menu) menu->StartRun();
}

void ZQ101RunSettingsOverlay::Update() {
  if (IsOpen() && ZQInput::GetKeyDown(eng::KeyCode::Escape, this)) Close();
}

namespace {

// A one-pixel frame drawn as four bars.
void Frame(const eng::Rect& r, float t, eng::Color c) {
  // Each bar lies inside the rectangle and is t thick, so the frame never grows past r.
  auto bar = [&](eng::Rect b) {
    eng::GUI::DrawTexture(b, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, c);
  };
  bar({r.x, r.y, r.width, t});
  bar({r.x, r.y + r.height - t, r.width, t});
  bar({r.x, r.y, t, r.height});
  bar({r.x + r.width - t, r.y, t, r.height});
}

// One row of the list inside the scroll view; the player's changes go to the row's hook.
void DrawRow(RunSettingDisplay& d, float width, float s, const eng::GUIStyle& label, const eng::GUIStyle& value,
             const eng::GUIStyle& button) {
  // anchoredY is the row's centre, measured upwards from the top of the content, while GUI
  // coordinates grow downwards. A row of height 60 at -30 starts at 0, and one at -90 starts at
  // 60.
  const float top = -d.anchoredY - d.height / 2;
  const eng::Rect r{0, top * s, width, (d.height - 3) * s};
  eng::GUI::DrawTexture(r, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                        eng::Color(1, 1, 1, 0.04f));
  eng::GUIStyle left = label;
  left.alignment = eng::TextAnchor::MiddleLeft;
  eng::GUI::Label({r.x + 12 * s, r.y, width * 0.5f - 12 * s, r.height}, eng::GUIContent(d.label, d.tooltipText), left);
  const eng::Rect control{r.x + width * 0.5f, r.y + 6 * s, width * 0.5f - 12 * s, r.height - 12 * s};
  if (d.isFloat()) {
    // The slider gives up 110 units on the right: 104 for the value text and 6 as a gap.
    const eng::Rect slider{control.x, control.y + control.height / 2 - 8 * s, control.width - 110 * s, 16 * s};
    float v = eng::GUI::HorizontalSlider(slider, d.sliderValue, d.sliderMin, d.sliderMax);
    // The slider returns the value it was given when untouched, so the exact comparison calls the
    // hook only on a real change.
    if (v != d.sliderValue) {
      d.sliderValue = v;
      d.OnControlChanged();
    }
    eng::GUI::Label({control.x + control.width - 104 * s, control.y, 104 * s, control.height}, d.valueText, value);
  } else if (d.isBool()) {
    bool on = eng::GUI::Toggle({control.x, control.y, control.height, control.height}, d.toggleOn, "");
    if (on != d.toggleOn) {
      d.toggleOn = on;
      d.OnControlChanged();
    }
  } else if (d.isDropdown() && !d.options.empty()) {
    // A choice list: each press takes the next choice.
    const int n = static_cast<int>(d.options.size());
    // An index outside the list is shown as the first choice. A press then wraps round: with three
    // choices, index 2 goes to 0, and an invalid index goes to 1.
    const int cur = d.dropdownIndex >= 0 && d.dropdownIndex < n ? d.dropdownIndex : 0;
    if (eng::GUI::Button(control, d.options[static_cast<size_t>(cur)] + "  >", button)) {
      d.dropdownIndex = (cur + 1) % n;
      d.OnControlChanged();
    }
  }
}

// A switch that a port service put on the screen: its toggle, caption and status text.
void DrawSwitch(eng::GameObject* screen, const char* toggleName, const char* labelName, const char* statusName,
                const eng::Rect& r, const eng::GUIStyle& text, float s) {
  // Looks at direct children only and returns null when the name is absent.
  auto child = [&](const char* name) -> eng::GameObject* {
    for (const auto& c : screen->children())
      if (c->name() == name) return c.get();
    return nullptr;
  };
  eng::GameObject* t = child(toggleName);
  auto* toggle = t ? t->GetComponent<eng::ui::Toggle>() : nullptr;
  // Without the service's toggle there is nothing to show, and the space stays empty.
  if (!toggle) return;
  eng::GUI::DrawTexture(r, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, eng::Color(1, 1, 1, 0.05f));
  const float box = r.height - 8 * s;
  const bool on = eng::GUI::Toggle({r.x + 6 * s, r.y + 4 * s, box, box}, toggle->isOn(), "");
  // The toggle object keeps the state and nothing is stored here. A press on one that is not
  // interactable is ignored, and the next pass draws the old state again.
  if (on != toggle->isOn() && toggle->interactable()) toggle->SetIsOn(on);
  // The caption over its status, so that both fit the narrow column too.
  eng::GUIStyle line = text, state = text;
  line.alignment = state.alignment = eng::TextAnchor::MiddleLeft;
  line.wordWrap = state.wordWrap = false;
  // Each line fits its half by its font, not by a clip: a clip cut the accents over capitals
  // ("VIBRACIÓN") and the end of long captions ("MODO DE BAJOS RECURSOS").
  line.clipping = state.clipping = eng::TextClipping::Overflow;
  state.normal.textColor = eng::Color(1, 0.85f, 0.5f, 1);
  const float lx = r.x + box + 14 * s, lw = r.width - box - 18 * s, half = r.height / 2;
  // Shrinks the font until the text fits both the width and its half of the height, stopping at
  // size 8; a text still too long then runs over.
  auto fit = [&](eng::GUIStyle& st, const std::string& t) {
    const eng::GUIContent c(t);
    while (st.fontSize > 8 && (st.CalcSize(c).x > lw || st.lineHeight() > half)) --st.fontSize;
  };
  if (eng::GameObject* l = child(labelName))
    if (auto* lt = l->GetComponent<eng::ui::Text>()) {
      fit(line, lt->text());
      eng::GUI::Label({lx, r.y, lw, half}, lt->text(), line);
    }
  if (eng::GameObject* st = child(statusName))
    if (auto* tt = st->GetComponent<eng::ui::Text>()) {
      fit(state, tt->text());
      eng::GUI::Label({lx, r.y + half, lw, half}, tt->text(), state);
    }
}

}  // namespace

void ZQ101RunSettingsOverlay::OnGUI() {
  if (!IsOpen() || !menu) return;
  eng::GUI::SetDepth(kGuiDepth);
  auto* gui = eng::GuiSystem::active();
  eng::Vector2 scr = gui ? gui->screenSize() : eng::Screen::size();
  const float W = scr.x, H = scr.y, s = ZQModernPreGenUI::UiScale(scr);
  auto font = ZQKoreanFontBootstrap::GetLegacyFontForLocale(ZQPortLocaleV106::CurrentCode());
  // Scales a font size, rounding halves to even and never going below 10. At s = 0.75, 22 gives
  // 16.5 and so 16; at s = 0.4, 20 gives 8 and is raised to 10.
  auto px = [&](float n) { return std::max(10, static_cast<int>(eng::RoundHalfEven(n * s))); };

  eng::GUI::DrawTexture({0, 0, W, H}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                        eng::Color(0, 0, 0.02f, 0.5f));
  // At most 1100 by 760 scaled units, or the screen less a margin of 20 on each side, and centred
  // either way.
  eng::Rect panel{(W - std::min(W - 40 * s, 1100 * s)) / 2, (H - std::min(H - 40 * s, 760 * s)) / 2,
                  std::min(W - 40 * s, 1100 * s), std::min(H - 40 * s, 760 * s)};
  eng::GUI::Box(panel, "", ZQRecoveredUiTheme::BoxStyle());
  const float right = panel.x + panel.width;

  // A copy, so the font and colour set here do not leak into the shared skin. The styles below are
  // copies for the same reason.
  eng::GUIStyle label = eng::GUI::skin()->label;
  label.font = font;
  label.alignment = eng::TextAnchor::MiddleCenter;
  label.normal.textColor = eng::Color::white();
  eng::GUIStyle title = label;
  title.fontSize = px(40);
  title.fontStyle = eng::FontStyle::Bold;
  {
    // The taller glyphs of the CJK scripts take a step smaller font in the title's row.
    const std::string heading = L::L("탐험 설정", "EXPEDITION SETTINGS");
    const eng::GUIContent c(heading);
    while (title.fontSize > 10 && title.CalcHeight(c, panel.width) > 60 * s) --title.fontSize;
    eng::GUI::Label({panel.x, panel.y + 20 * s, panel.width, 60 * s}, heading, title);
  }
  eng::GUIStyle sub = label;
  sub.fontSize = px(20);
  sub.normal.textColor = eng::Color(0.78f, 0.8f, 0.9f, 1);
  eng::GUI::Label({panel.x, panel.y + 80 * s, panel.width, 36 * s},
                  L::L("설정을 고른 뒤 탐험을 시작하세요", "Choose the settings, then begin the expedition"), sub);

  eng::GUIStyle button = ZQRecoveredUiTheme::ButtonStyle();
  button.font = font;
  button.fontSize = px(22);
  eng::GUIStyle chosen = button;
  chosen.normal.textColor = chosen.hover.textColor = eng::Color(0.86f, 0.7f, 1, 1);
  chosen.fontStyle = eng::FontStyle::Bold;
  eng::GUIStyle small = button;
  small.fontSize = px(18);

  // The preset side: its right edge moves left while the custom panel slides in.
  const float top = panel.y + 130 * s, by = panel.y + panel.height - 100 * s;
  const float pl = panel.x + 40 * s, pr = right + menu->presetsMenuRight * s;
  const float pw = std::max(200 * s, pr - pl);
  const auto& presets = RunSettings::presets();
  // With a panel 1100 wide, the resting width is 1100 - 40 - 100 = 960, which gives six columns.
  // Pushed aside it is 1100 - 40 - 650 = 410, which gives three, so the grid changes over during
  // the slide.
  const int cols = pw > 760 * s ? 6 : 3;
  const float gap = 12 * s, bw = (pw - (cols - 1) * gap) / cols, bh = 58 * s;
  // Narrow columns while the custom panel is open take a smaller font.
  eng::GUIStyle cell = cols == 6 ? button : small, cellChosen = chosen;
  if (cols != 6) cell.fontSize = cellChosen.fontSize = px(16);
  // Refilled on every pass because the cells move with the slide. Entry i belongs to preset i, so
  // the order must follow the preset list.
  menu->presetRects.clear();
  for (size_t i = 0; i < presets.size() && i < 6; ++i) {
    const int c = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    eng::Rect r{pl + c * (bw + gap), top + row * (bh + gap), bw, bh};
    menu->presetRects.push_back(r);
    if (eng::GUI::Button(r, PresetLabel(presets[i].presetName), menu->currentPreset == static_cast<int>(i) ? cellChosen : cell))
      menu->ApplyPreset(presets[i].presetName);
  }
  // The highlight's picture is a glow whose bright edge sits inside its rectangle.
  if (menu->presetSelectRect.width > 0) {
    const eng::Rect& h = menu->presetSelectRect;
    const float in = 17.5f;
    Frame({h.x + in, h.y + in, std::max(0.f, h.width - 2 * in), std::max(0.f, h.height - 2 * in)},
          std::max(2.f, 3 * s), menu->presetSelectColor);
  }
  // Rounds the number of rows up: six presets take (6 + 5) / 6 = 1 row in six columns and (6 + 2)
  // / 3 = 2 rows in three.
  float y = top + ((static_cast<int>(presets.size()) + cols - 1) / cols) * (bh + gap) + 10 * s;

  eng::GUI::Label({pl, y, pw, 36 * s}, L::L("캐릭터", "Character"), sub);
  // The endings reached so far, at the right of the heading.
  for (int e = 2, slot = 0; e >= 0; --e)
    if (menu->completionImages[static_cast<size_t>(e)])
      eng::GUI::DrawTexture({pl + pw - (++slot) * 34 * s, y + 2 * s, 30 * s, 30 * s}, menu_pictures::EndingIcon(e),
                            eng::ScaleMode::ScaleToFit);
  y += 40 * s;
  const float cw = (pw - 2 * gap) / 3, ch = 96 * s;
  // Set while the characters are drawn, and read by the description block below, which shows it in
  // place of the chosen character's texts.
  std::string lockedTip;
  for (int c = 0; c < 3; ++c) {
    const size_t ci = static_cast<size_t>(c);
    eng::Rect r{pl + c * (cw + gap), y, cw, ch};
    const bool unlocked = PreRunScript::CharacterUnlocked(c);
    // Podium glow, the button tinted by its state, the character's picture (a silhouette when locked).
    eng::GUI::DrawTexture({r.x - 4 * s, r.y - 4 * s, r.width + 8 * s, r.height + 8 * s}, eng::Texture::White(),
                          eng::ScaleMode::StretchToFill, true, 0,
                          eng::Color(0.86f, 0.7f, 1, menu->charPodiums[ci].a * 0.6f));
    eng::GUIContent content(Locale::GetOther("char" + std::to_string(c) + "name"),
                            unlocked ? std::string() : Locale::GetOther("characterunlock") + ": " +
                                                            Locale::GetOther("characterunlockdsc"));
    // A selected character that is locked does not get the chosen look.
    eng::GUIStyle b = PreRunScript::characterSelected == c && unlocked ? cellChosen : cell;
    b.alignment = eng::TextAnchor::LowerCenter;
    {
      // The name on one line in the narrow column too.
      const eng::GUIContent name(content.text);
      while (b.fontSize > 9 && b.CalcSize(name).x > r.width) --b.fontSize;
    }
    const eng::Color tint = menu->charImages[ci];
    // The menu's tint is multiplied into the name's colour, while alpha stays at 1 so that the
    // name remains readable.
    b.normal.textColor = eng::Color(b.normal.textColor.r * tint.r, b.normal.textColor.g * tint.g,
                                    b.normal.textColor.b * tint.b, 1);
    // The button must stand first in the condition: with the unlock test in front, a locked
    // character's button would not be drawn at all.
    if (eng::GUI::Button(r, content, b) && unlocked) menu->SelectCharacter(c);
    const float ps = ch - 34 * s;
    // Drawn after the button so that it lies on top. The square is 96 - 34 = 62 units a side,
    // which leaves the bottom of the button to the name.
    eng::GUI::DrawTexture({r.x + (r.width - ps) / 2, r.y + 4 * s, ps, ps}, menu_pictures::Portrait(c),
                          eng::ScaleMode::ScaleToFit, true, 0, menu->charInnerImages[ci]);
    if (!content.tooltip.empty() && eng::GUI::tooltip() == content.tooltip) lockedTip = content.tooltip;
  }
  y += ch + 10 * s;
  // The chosen character: name, notes, quirks and base skills; a locked one under the pointer says how to unlock it.
  {
    eng::GUIStyle text = sub;
    text.alignment = eng::TextAnchor::UpperLeft;
    text.wordWrap = true;
    text.fontSize = px(16);
    eng::GUIStyle stats = text;
    stats.normal.textColor = eng::Color(1, 0.85f, 0.5f, 1);
    eng::GUIStyle name = text;
    name.fontStyle = eng::FontStyle::Bold;
    name.normal.textColor = eng::Color::white();
    const float statW = 90 * s;
    const std::string notes = menu->charSelectNotes + "\n" + menu->charSelectQuirks;
    // The block takes the height its texts need, up to the room above the share-code row, the
    // line under it and the bottom row; where even that is short, a smaller font.
    const float room = by - 8 * s - 110 * s - y;
    // The 110 kept free above is the gap of 6 under this block plus 104 for the share-code row and
    // the line beneath it, which starts 56 down and is 48 tall.
    float nameH = 0, infoH = 0;
    // Sets the fonts for one size and leaves the resulting heights in nameH and infoH. The name
    // stays at least one size larger than the notes.
    auto measure = [&](int size) {
      text.fontSize = stats.fontSize = size;
      name.fontSize = size + std::max(1, px(18) - px(16));
      if (!lockedTip.empty()) {
        nameH = 0;
        infoH = text.CalcHeight(eng::GUIContent(lockedTip), pw);
        return;
      }
      nameH = std::max(28 * s, name.CalcHeight(eng::GUIContent(menu->charSelectName), pw - statW));
      // The name and notes stand beside the stats column, so the taller of the two sides decides.
      infoH = std::max(nameH + text.CalcHeight(eng::GUIContent(notes), pw - statW - 8 * s),
                       stats.CalcHeight(eng::GUIContent(menu->charSelectStats), statW));
    };
    int size = px(16);
    measure(size);
    while (infoH > room && size > 9) measure(--size);
    // Short texts still take 96 units where there is room, so the rows below do not jump when
    // another character is chosen.
    infoH = std::max(infoH, std::min(96 * s, room));
    if (!lockedTip.empty()) {
      eng::GUI::Label({pl, y, pw, infoH}, lockedTip, text);
    } else {
      eng::GUI::Label({pl, y, pw - statW, nameH}, menu->charSelectName, name);
      eng::GUI::Label({pl, y + nameH, pw - statW - 8 * s, infoH - nameH}, notes, text);
      eng::GUI::Label({pl + pw - statW, y, statW, infoH}, menu->charSelectStats, stats);
    }
    y += infoH + 6 * s;
  }

  // The share code of the whole selection, through the system clipboard.
  const float sw = (pw - gap) / 2;
  if (eng::GUI::Button({pl, y, sw, 50 * s}, L::L("공유 코드 복사", "Copy share code"), small)) {
    menu->CopyToClipboard();
    status = L::L("공유 코드를 클립보드에 복사했습니다.", "Share code copied to the clipboard.");
    // Unscaled time, so the message also expires while the game's time is slowed or stopped.
    statusUntil = eng::Time::unscaledTime() + 4;
  }
  if (eng::GUI::Button({pl + sw + gap, y, sw, 50 * s}, L::L("공유 코드 붙여넣기", "Paste share code"), small)) {
    // The result picks the message: on false the player is told that nothing was changed.
    status = menu->PasteFromClipboard()
                 ? L::L("공유 코드의 설정을 붙여넣었습니다.", "Settings pasted from the share code.")
                 : L::L("클립보드에 공유 코드가 없습니다. 아무것도 바뀌지 않았습니다.",
                        "The clipboard holds no share code. Nothing was changed.");
    statusUntil = eng::Time::unscaledTime() + 5;
  }
  // Under them the share code's result for a few seconds, else the device switches
  // that the port's services add: low-spec mode and haptics.
  if (!status.empty() && eng::Time::unscaledTime() < statusUntil) {
    // Two lines in the narrow column while the custom panel is open: wrapped, and a smaller
    // font where even two lines would not fit.
    eng::GUIStyle said = sub;
    said.wordWrap = true;
    const eng::GUIContent c(status);
    while (said.fontSize > 9 && said.CalcHeight(c, pw) > 48 * s) --said.fontSize;
    eng::GUI::Label({pl, y + 56 * s, pw, 48 * s}, status, said);
  } else if (screen) {
    // The switches are looked up by name among the screen's children, so each one appears only
    // once its service has added it.
    eng::GUIStyle sw14 = sub;
    sw14.fontSize = px(14);
    sw14.normal.textColor = eng::Color::white();
    DrawSwitch(screen, ZQGraphicsSettingsUI::kToggleName, ZQGraphicsSettingsUI::kLabelName,
               ZQGraphicsSettingsUI::kStatusName, {pl, y + 56 * s, sw, 48 * s}, sw14, s);
    DrawSwitch(screen, ZQHapticsSettingsUI::kToggleName, ZQHapticsSettingsUI::kLabelName,
               ZQHapticsSettingsUI::kStatusName, {pl + sw + gap, y + 56 * s, sw, 48 * s}, sw14, s);
  }

  // The custom panel, 550 wide, anchored at the panel's right edge; only its tab shows when closed.
  const float cpw = 550 * s, cpx = right + menu->customSettingsMenuX * s - cpw / 2;
  // Clips the custom panel to the frame, which hides the part that is slid out to the right.
  // Coordinates inside are relative to the group, hence the subtraction of panel.x below.
  eng::GUI::BeginGroup({panel.x, top, panel.width, by - 16 * s - top});
  {
    const float gx = cpx - panel.x, gh = by - 16 * s - top;
    eng::GUI::DrawTexture({gx, 0, cpw, gh}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                          eng::Color(0.05f, 0.05f, 0.09f, 0.92f));
    const bool opening = menu->sidebarArrowAngle < 90;
    if (eng::GUI::Button({gx + 4 * s, 0, 42 * s, gh}, opening ? "<" : ">", button)) menu->ToggleCustomSettings();
    eng::GUIStyle head = sub;
    head.fontStyle = eng::FontStyle::Bold;
    head.normal.textColor = eng::Color::white();
    const float lx = gx + 52 * s, lw = cpw - 60 * s;
    eng::GUI::Label({lx, 0, lw, 40 * s}, L::L("사용자 설정", "Custom settings"), head);
    // What remains after 40 for the heading and 70 for the hint at the bottom.
    const float listH = gh - 40 * s - 70 * s;
    eng::GUIStyle rowLabel = label;
    rowLabel.fontSize = px(17);
    eng::GUIStyle value = rowLabel;
    value.alignment = eng::TextAnchor::MiddleRight;
    value.normal.textColor = eng::Color(1, 0.85f, 0.5f, 1);
    eng::GUIStyle divider = head;
    divider.fontSize = px(19);
    divider.normal.textColor = eng::Color(0.86f, 0.7f, 1, 1);
    const float viewW = lw - 24 * s - 16;  // room for the vertical scrollbar
    // The scroll position has to live in the member, because the view itself is rebuilt on each
    // pass. The content height is in unscaled units and is scaled here.
    scroll = eng::GUI::BeginScrollView({lx, 40 * s, lw, listH}, scroll,
                                       {0, 0, viewW, menu->customSettingContentHeight * s});
    if (content)
      for (const auto& child : content->children()) {
        if (auto* key = child->GetComponent<ZQRunSettingDividerKey>()) {
          // Dividers use the same centre-based position as the rows. Both carry their own place,
          // so drawing them in two separate loops does not change the list's order.
          const float t = -key->anchoredY - key->height / 2;
          eng::GUI::Label({0, t * s, viewW, (key->height - 3) * s}, Locale::GetOther("rundiv" + key->key), divider);
        }
      }
    for (RunSettingDisplay* d : menu->runSettingObjects)
      if (d) DrawRow(*d, viewW, s, rowLabel, value, small);
    eng::GUI::EndScrollView();
    // What the row under the pointer does.
    eng::GUIStyle tip = sub;
    tip.fontSize = px(16);
    tip.wordWrap = true;
    // Read after the rows, because drawing the label under the pointer is what sets this shared
    // text.
    const std::string& hover = eng::GUI::tooltip();
    eng::GUI::Label({lx, gh - 66 * s, lw, 62 * s},
                    hover.empty() ? L::L("설정에 커서를 올리면 설명이 보입니다.", "Point at a setting to read what it does.")
                                  : hover,
                    tip);
  }
  // From here on coordinates are those of the screen again, as the bottom buttons expect.
  eng::GUI::EndGroup();

  // The rest of the pass still runs after a press, which works because Close destroys nothing.
  if (eng::GUI::Button({panel.x + 40 * s, by, 220 * s, 60 * s}, L::L("뒤로", "Back"), button)) Close();
  // Here the test does stand first: without a save the Continue button is not drawn.
  if (SaveSystem::HasSave() &&
      eng::GUI::Button({panel.x + (panel.width - 240 * s) / 2, by, 240 * s, 60 * s}, L::L("이어하기", "Continue"),
                       button)) {
    // Hides the overlay before the menu takes over, in the same order as StartRun.
    Close();
    menu->LoadRun();
  }
  if (eng::GUI::Button({panel.x + panel.width - 340 * s, by, 300 * s, 60 * s}, L::L("탐험 시작", "Begin expedition"),
                       chosen))
    StartRun();
}
