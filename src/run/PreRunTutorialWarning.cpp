/*
 * Draws a dimmed, screen-filling warning with a centred panel in immediate mode, laying everything
 * out anew on each call. It keeps no state: two buttons act through PreRunScript::instance and the
 * third hides the panel's own object, and without a menu instance nothing is drawn.
 */
#include "run/PreRunTutorialWarning.h"

#include <algorithm>

#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "run/PreRunScript.h"

void PreRunTutorialWarning::OnGUI() {
  eng::GUI::SetDepth(kGuiDepth);
  PreRunScript* menu = PreRunScript::instance;
  if (!menu) return;
  auto* gui = eng::GuiSystem::active();
  eng::Vector2 scr = gui ? gui->screenSize() : eng::Screen::size();
  // The tighter axis decides: 1280x720 gives about 0.67, while 3840x2160 would give 2 and is held
  // at 1.45.
  const float s = std::clamp(std::min(scr.x / 1920.0f, scr.y / 1080.0f), 0.56f, 1.45f);
  auto size = [&](float n) { return std::max(10, static_cast<int>(eng::RoundHalfEven(n * s))); };
  eng::GUI::DrawTexture({0, 0, scr.x, scr.y}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                        eng::Color(0, 0, 0, 0.8f));
  eng::Rect p{(scr.x - 760 * s) / 2, (scr.y - 420 * s) / 2, 760 * s, 420 * s};
  eng::GUI::Box(p, "");
  eng::GUIStyle text = eng::GUI::skin()->label;
  text.wordWrap = true;
  text.alignment = eng::TextAnchor::MiddleCenter;
  text.fontSize = size(24);
  eng::GUI::Label({p.x + 40 * s, p.y + 30 * s, p.width - 80 * s, 230 * s}, Locale::GetOther("tutorialwarning"), text);
  eng::GUIStyle button = eng::GUI::skin()->button;
  button.fontSize = size(20);
  button.wordWrap = true;
  // At scale 1 each button is (760 - 100) / 3 = 220 wide, starting 30, 270 and 510 from the
  // panel's left, which leaves gaps of 20 and a right margin of 30.
  float bw = (p.width - 100 * s) / 3, by = p.y + p.height - 110 * s;
  if (eng::GUI::Button({p.x + 30 * s, by, bw, 80 * s}, Locale::GetOther("tutorialwarningcourse"), button))
    menu->StartTutorial();
  if (eng::GUI::Button({p.x + 50 * s + bw, by, bw, 80 * s}, Locale::GetOther("tutorialwarningskip"), button))
    menu->MarkTutorialCompleted();
  if (eng::GUI::Button({p.x + 70 * s + 2 * bw, by, bw, 80 * s}, Locale::GetOther("tutorialwarningback"), button))
    gameObject()->SetActive(false);
}
