// The end screen's receipt as drawn in each of the five languages, on the game's
// start-up wiring and fonts, on a 720-high screen: every line reads as the same
// line drawn uncut and once. The CJK faces' glyphs reach past a receipt line's box there.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/sprite/Texture.h"
#include "player/DeathScreen.h"
#include "port/frontend/GameSceneFixture.h"
#include "port/frontend/ZQLanguageV106.h"

namespace gamescenetest {
namespace {

const char* const kLanguages[] = {"EN", "ko-KR", "zh-CN", "ja-JP", "es-ES"};

// Draws the receipt's lines again, in front of the end screen, over a patch of
// the paper's colour and with nothing cutting them.
class UncutLines : public eng::Component {
 public:
  std::vector<eng::GuiControlRecord> lines;
  eng::Rect patch{};
  eng::Color paper{}, ink{0.1f, 0.1f, 0.1f, 1};  // the receipt's ink
  void OnGUI() override {
    eng::GUI::SetDepth(DeathScreen::kGuiDepth - 1);
    eng::GUI::DrawTexture(patch, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, paper);
    eng::GUI::SetContentColor(ink);
    for (const auto& line : lines) {
      eng::GUIStyle style = DeathScreen::ReceiptLineStyle(line.text, line.rect.width);
      style.clipping = eng::TextClipping::Overflow;
      eng::GUI::Label(line.rect, line.text, style);
    }
    eng::GUI::SetContentColor(eng::Color::white());
  }
};

class ReceiptDrawTest : public GameSceneTest, public testing::WithParamInterface<const char*> {
 protected:
  eng::Image Frame() {
    std::optional<eng::Image> img;
    rs->RequestCapture([&](const eng::Image& i) { img = i; });
    step(1);
    EXPECT_TRUE(img.has_value());
    return img ? *img : eng::Image{};
  }
  eng::RenderSystem* rs = nullptr;
};

TEST_P(ReceiptDrawTest, EveryLineOfTheTornReceiptReadsAsTheLineDrawnUncut) {
  eng::RenderSettings s;
  s.width = 1280;
  s.height = 720;
  rs = eng::RenderSystem::Install(engine(), s);
  ASSERT_NE(rs, nullptr);
  Boot({1280, 720});
  std::string err;
  ASSERT_TRUE(ZQLanguageV106::Apply(GetParam(), err)) << err;
  step(10);
  body->brainHealth = 0;
  body->consciousness = 0;
  body->SetEnabled(true);
  stepReal(8);  // the end screen, then the receipt printed
  ASSERT_NE(DeathScreen::main, nullptr);
  ASSERT_EQ(DeathScreen::main->receiptPos, DeathScreen::kReceiptPrinted);
  DeathScreen::main->receiptClicked = true;
  stepReal(1.5f);
  ASSERT_EQ(DeathScreen::main->receiptPos, DeathScreen::kReceiptTorn);

  const eng::Image shown = Frame();
  std::vector<eng::GuiControlRecord> lines;
  for (const std::string& text : DeathScreen::main->receipt) {
    int drawn = 0;
    for (auto* r : gui->FindControls("label"))
      if (r->text == text && r->owner == DeathScreen::main->gameObject()->name()) {
        if (!drawn) lines.push_back(*r);
        ++drawn;
      }
    EXPECT_EQ(drawn, 1) << text;  // each line is one label
  }
  ASSERT_EQ(lines.size(), static_cast<size_t>(DeathScreen::kReceiptLines));
  // The paper's colour, right of the title's text.
  const eng::Rect title = lines[0].screenRect;
  const uint32_t paper = shown.PixelRGBA(static_cast<int>(title.xMax()) - 2, static_cast<int>(title.center().y));

  auto* uncut = eng::GameObject::Create("UncutLines")->AddComponent<UncutLines>();
  uncut->lines = lines;
  uncut->paper = {float(paper >> 24) / 255, float((paper >> 16) & 0xFF) / 255, float((paper >> 8) & 0xFF) / 255, 1};
  const eng::Rect& last = lines.back().screenRect;
  uncut->patch = {title.x - 2, title.y - 2, title.width + 4, last.yMax() - title.y + 4};
  step(1);  // the new component's depth applies from the next pass
  const eng::Image drawn = Frame();
  for (const auto& line : lines) {
    SCOPED_TRACE(line.text);
    const eng::Rect& box = line.screenRect;
    int inked = 0, differing = 0;
    for (int y = static_cast<int>(box.y); y <= static_cast<int>(box.yMax()); ++y)
      for (int x = static_cast<int>(box.x); x <= static_cast<int>(box.xMax()); ++x) {
        if (!box.Contains({x + 0.5f, y + 0.5f})) continue;
        inked += drawn.PixelRGBA(x, y) != paper;
        differing += drawn.PixelRGBA(x, y) != shown.PixelRGBA(x, y);
      }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(differing, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReceiptDrawTest, testing::ValuesIn(kLanguages));

}  // namespace
}  // namespace gamescenetest
