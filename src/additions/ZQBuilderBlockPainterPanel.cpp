// The painter's toolbar panel at the bottom of the screen.
#include <algorithm>

#include "additions/ZQBuilderBlockPainter.h"
#include "additions/ZQBuilderMode.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/render/Screen.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQPortLocaleV106.h"

using eng::Color;
using eng::GUI;
using eng::Rect;
using T = ZQPortLocaleV106;

namespace {
// The height of 1080 counts as 1. The clamp stops small and large screens from following it fully:
// 720 would give 0.67 but yields 0.72, and 2160 would give 2 but yields 1.4.
float Scale() { return std::clamp(static_cast<float>(eng::Screen::height()) / 1080.0f, 0.72f, 1.4f); }
}  // namespace

// GUI y grows downwards, so safe.y is taken off the screen height as an inset at the bottom. With
// a 1920 x 1080 screen, no insets and a scale of 1, the width is 560, x is 680 and y is 874, which
// leaves 18 units under the panel. A narrow safe area shrinks the width instead, keeping 12 scaled
// units free on either side.
eng::Rect ZQBuilderBlockPainter::PanelRect() {
  const float s = Scale();
  const Rect safe = eng::Screen::safeArea();
  const float h = static_cast<float>(eng::Screen::height());
  const float w = std::min(560 * s, safe.width - 24 * s);
  return {safe.x + (safe.width - w) / 2, h - safe.y - 206 * s, w, 188 * s};
}

void ZQBuilderBlockPainter::EnsureStyles() {
  if (stylesMade) return;
  // The styles are made once, so the font sizes keep the screen height of the first draw, while
  // the layout follows the present one. At 1080 high, f is 15, the title 17 and the buttons 14.
  stylesMade = true;
  const eng::GUISkin& skin = *GUI::skin();
  const int f = static_cast<int>(
      eng::RoundHalfEvenF(std::clamp(static_cast<float>(eng::Screen::height()) / 70.0f, 12.0f, 21.0f)));
  titleStyle = skin.label;
  titleStyle.fontSize = f + 2;
  titleStyle.fontStyle = eng::FontStyle::Bold;
  titleStyle.alignment = eng::TextAnchor::MiddleCenter;
  titleStyle.normal.textColor = Color::white();
  labelStyle = skin.label;
  labelStyle.fontSize = f;
  labelStyle.alignment = eng::TextAnchor::MiddleCenter;
  labelStyle.wordWrap = true;
  labelStyle.normal.textColor = Color(0.88f, 0.91f, 0.97f, 1);
  buttonStyle = skin.button;
  buttonStyle.fontSize = std::max(f - 1, 11);
  buttonStyle.alignment = eng::TextAnchor::MiddleCenter;
}

void ZQBuilderBlockPainter::OnGUI() {
  // Checked again on each GUI pass, so the panel disappears when builder mode or admin rights end,
  // though open itself stays as it was.
  if (!open || !ZQBuilderMode::Active() || !ZQMultiplayerExtensions::LocalIsAdmin()) return;
  EnsureStyles();
  const float s = Scale();
  panelRect = PanelRect();
  const Rect& p = panelRect;
  const Color old = GUI::color();
  GUI::SetColor(Color(0.055f, 0.07f, 0.105f, 0.97f));
  GUI::Box(p, "");
  GUI::SetColor(old);
  const float x0 = p.x + 12 * s;
  GUI::Label({x0, p.y + 8 * s, p.width - 24 * s, 28 * s},
             T::L4("블록 그리기", "BLOCK DRAWING", "方块绘制", "ブロック描画") + " · " + selectedName, titleStyle);
  // Five buttons share the width left by the 12-unit margins and four 7-unit gaps: at scale 1 and
  // width 560, each gets 101.6.
  const float bw = (p.width - 24 * s - 28 * s) / 5;
  const std::string captions[5] = {T::L4("연필", "PENCIL", "铅笔", "鉛筆"), T::L4("지우개", "ERASER", "橡皮擦", "消しゴム"),
                                   T::L4("실행 취소", "UNDO", "撤销", "元に戻す"), T::L4("다시 실행", "REDO", "重做", "やり直す"),
                                   T::L4("닫기", "CLOSE", "关闭", "閉じる")};
  for (int i = 0; i < 5; ++i) {
    const Rect r{x0 + i * (bw + 7 * s), p.y + 43 * s, bw, 38 * s};
    const bool dim = (i == 0 && tool != ToolMode::Pencil) || (i == 1 && tool != ToolMode::Eraser);
    const Color c = GUI::color();
    if (dim) GUI::SetColor(Color(c.r, c.g, c.b, 0.54f));
    const bool pressed = GUI::Button(r, captions[i], buttonStyle);
    // The colour goes back before the press is handled, because the CLOSE branch leaves the method
    // early and would otherwise keep the dimmed colour for later drawing.
    GUI::SetColor(c);
    if (!pressed) continue;
    if (i == 0) tool = ToolMode::Pencil;
    else if (i == 1) tool = ToolMode::Eraser;
    else if (i == 2) UndoStroke();
    else if (i == 3) RedoStroke();
    else {
      CloseDrawingMenu();
      return;
    }
  }
  const std::string hint =
      tool == ToolMode::Pencil
          ? T::L4("연필: 드래그해서 실제 월드 블록을 그립니다.", "Pencil: drag to draw real world blocks.",
                  "铅笔：拖动以绘制真实世界方块。", "鉛筆：ドラッグして実ワールドのブロックを描きます。")
          : T::L4("지우개: 지나간 블록을 한 칸씩 지웁니다.", "Eraser: clears one block cell at a time.",
                  "橡皮擦：逐格清除经过的方块。", "消しゴム：なぞったブロックを1マスずつ消します。");
  GUI::Label({p.x + 15 * s, p.y + 92 * s, p.width - 30 * s, 28 * s}, hint, labelStyle);
  GUI::Label({p.x + 15 * s, p.y + 124 * s, p.width - 30 * s, 24 * s},
             T::L4("실행 취소 ", "Undo ", "撤销 ", "元に戻す ") + std::to_string(undo.size()) +
                 T::L4(" · 다시 실행 ", " · Redo ", " · 重做 ", " · やり直す ") + std::to_string(redo.size()),
             labelStyle);
  if (!WorldReady())
    GUI::Label({p.x + 15 * s, p.y + 150 * s, p.width - 30 * s, 24 * s},
               T::L4("월드 블록 시스템을 기다리는 중...", "Waiting for world block system...", "正在等待世界方块系统...",
                     "ワールドブロックシステムを待っています..."),
               labelStyle);
}
