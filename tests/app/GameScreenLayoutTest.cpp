// The layout check over the game's screens at every supported size in the five
// languages, on the game's whole wiring: one new run per size (its loading
// overlay checked while the layer is made, in one language a size), then the
// HUD in the life pod, the health panel, the inventory ring and the pause screen
// in each language, without and with the on-screen touch controls. Texts come from
// what the frame drew (the world's, the retained UI's and the immediate GUI's),
// controls from both GUIs. Every collision found is listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "app/BootedGame.h"
#include "app/GameScriptProbes.h"
#include "app/LayoutCheck.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/DrawnOwners.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDrawn.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiText.h"
#include "items/InvButton.h"
#include "player/GlobalDark.h"
#include "player/PauseHandler.h"
#include "creatures/Talker.h"
#include "body/Body.h"
#include "world/WorldGeneration.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQLanguageV106.h"
#include "run/PreRunScript.h"

namespace apptest {
namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{800, 600}, {960, 540}, {1280, 720}, {1920, 1080}, {2400, 1080}};
constexpr struct {
  const char* name;
  const char* code;
} kLanguages[] = {{"English", ZQLanguageV106::English},   {"Korean", ZQLanguageV106::Korean},
                  {"Chinese", ZQLanguageV106::ChineseSimplified}, {"Japanese", ZQLanguageV106::Japanese},
                  {"Spanish", ZQLanguageV106::Spanish}};

// Collisions still open, each with its owners: a finding of these is listed
// but passes; any other fails. Mend one and take its row out.
constexpr struct {
  const char* a;
  const char* b;
  const char* why;
} kStillOpen[] = {
    {"Entry Gameplay Controls/Bark", "Entry Gameplay Controls/Pause",
     "the entry keys stand where their layout puts them: the pause key's corner reaches over the bark key"},
    {"HandIndicatorCanvas/HandIndicator", "Entry Gameplay Controls/",
     "the HUD's hand indicator at the right edge stays beside the touch keys of the same side"},
    {"Skills/", "Entry Gameplay Controls/Health", "the health key, kept over the open health panel, lies on its skills"},
    {"RadialMenu/", "Entry Gameplay Controls/", "the Throw and Hand keys lie over the ring's left cells and caption"},
    {"AlertBack/AlertText", "Entry Gameplay Controls/", "the Hand key lies over a long centred alert"},
};
const char* StillOpen(const std::string& finding) {
  for (const auto& k : kStillOpen)
    if (finding.find(k.a) != std::string::npos && finding.find(k.b) != std::string::npos) return k.why;
  return nullptr;
}

// An object named with its parent, as findings name it.
std::string PathOf(const eng::GameObject* go) {
  if (!go) return "(screen)";
  const eng::GameObject* p = go->parent();
  return p ? p->name() + "/" + go->name() : go->name();
}

// Whether a retained graphic takes the pointer as a control (a selectable, an inventory cell,
// anything that answers a press).
bool Pressable(eng::ui::Graphic* g) {
  if (!g->raycastTarget) return false;
  eng::GameObject* go = g->gameObject();
  if (go->GetComponent<eng::ui::Selectable>() || go->GetComponent<InvButton>()) return true;
  for (const auto& c : go->components())
    if (dynamic_cast<eng::ui::IPointerClickHandler*>(c.get()) || dynamic_cast<eng::ui::IPointerDownHandler*>(c.get()))
      return true;
  return false;
}

// Everything the last frame put on the screen, for the check: the immediate
// GUI's records, each text run the frame drew that is not an immediate label's
// (world texts, the retained UI's, texts drawn straight in a GUI pass), and the
// retained controls. Retained texts whose overflow mode dropped lines are cut.
std::vector<eng::GuiControlRecord> DrawnScreen(eng::GuiSystem& gui, std::vector<std::string>& cut) {
  std::vector<eng::GuiControlRecord> out;
  std::set<std::string> coveredOwners;
  for (const auto& r : gui.drawnControls()) {
    out.push_back(r);
    if (r.covered) coveredOwners.insert(r.owner);
  }
  const size_t imgui = out.size();
  const auto& texts = eng::RenderSystem::current()->drawnTexts();
  const auto& owners = eng::DrawnTextOwners();
  for (size_t i = 0; i < texts.size(); ++i) {
    eng::GameObject* owner = i < owners.size() ? owners[i].get() : nullptr;
    const std::string name = owner ? owner->name() : "";
    if (owner && coveredOwners.count(name)) continue;
    bool label = false;  // the text of an immediate control, checked as that control
    for (size_t j = 0; j < imgui && !label; ++j)
      label = out[j].owner == name && !out[j].text.empty() && Inside(texts[i].box, out[j].screenRect, 3);
    if (label) continue;
    eng::GuiControlRecord r;
    r.kind = "label";
    r.owner = PathOf(owner);
    r.text = texts[i].text;
    r.screenRect = r.clip = texts[i].box;
    out.push_back(r);
  }
  for (const auto& d : eng::ui::DrawnGraphics()) {
    eng::ui::Graphic* g = d.graphic.get();
    if (!g) continue;
    if (auto* t = dynamic_cast<eng::ui::Text*>(g)) {
      if (t->overflowMode != eng::ui::Text::Overflow::Overflow && t->IsTruncated())
        cut.push_back("text cut: " + PathOf(g->gameObject()) + " \"" + t->text().substr(0, 40) + "\"");
      continue;
    }
    if (!Pressable(g)) continue;
    eng::GuiControlRecord r;
    r.kind = "button";
    r.owner = PathOf(g->gameObject());
    r.screenRect = d.box;
    r.clip = d.clip;
    out.push_back(r);
  }
  return out;
}

constexpr const char* kPauseOwner = "ZQ Gameplay UI Recovery";

// CheckLayout over the game's screen, where a text lying wholly inside another drawer's text
// is no nesting but one covering the other (the hover tooltip over a title card): only a
// control, the same drawer or the same caption holds what lies inside it.
std::vector<std::string> CheckScreen(const std::vector<eng::GuiControlRecord>& drawn, eng::Vector2 screen) {
  std::vector<std::string> out;
  std::vector<const eng::GuiControlRecord*> seen;
  for (const auto& r : drawn) {
    for (auto& f : CheckLayout({r}, screen)) out.push_back(f);
    if (Seen(r) && !r.covered && Clipped(r).width > 0.5f && Clipped(r).height > 0.5f) seen.push_back(&r);
  }
  auto holds = [](const eng::GuiControlRecord& outer, const eng::GuiControlRecord& inner) {
    // (A caption's outline is the same text drawn a second time beneath it.)
    return Inside(Clipped(inner), Clipped(outer), 2) &&
           (outer.kind != "label" || outer.owner == inner.owner || outer.text == inner.text);
  };
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) {
      if (OverlapArea(Clipped(*seen[i]), Clipped(*seen[j])) < 4) continue;
      if (holds(*seen[i], *seen[j]) || holds(*seen[j], *seen[i])) continue;
      out.push_back("overlap: " + Name(*seen[i]) + " and " + Name(*seen[j]));
    }
  return out;
}

struct Screen {
  const char* name;
  std::function<void()> open, close;
  std::function<bool()> shown;
};

class GameScreenLayoutTest : public BootedGame, public ::testing::WithParamInterface<int> {
 protected:
  eng::InputSystem& input() { return eng::InputSystem::current(); }
  void Tap(eng::KeyCode k) {
    input().PressKey(k);
    step(1);
    input().ReleaseKey(k);
    step(1);
  }
  // The findings of the screen drawn last, the known ones apart.
  void Check(const std::string& where, std::string& report, std::string& open) {
    std::vector<std::string> cut, found, known;
    auto drawn = DrawnScreen(*gui, cut);
    // The pause screen darkens everything beneath it to an eighth: only what it draws is read.
    const bool paused = std::any_of(drawn.begin(), drawn.end(), [](const auto& r) { return r.owner == kPauseOwner; });
    if (paused)
      drawn.erase(std::remove_if(drawn.begin(), drawn.end(), [](const auto& r) { return r.owner != kPauseOwner; }),
                  drawn.end());
    auto all = CheckScreen(drawn, gui->screenSize());
    all.insert(all.end(), cut.begin(), cut.end());
    for (auto& f : all) {
      // The loading overlay's status lines end with an ellipsis as the language files write
      // them ("正在创建区块……", "チャンクを作成中…"): no cut.
      if (f.rfind("caption cut with an ellipsis: ZQ World Loading Recovery", 0) == 0) continue;
      if (const char* why = StillOpen(f)) known.push_back(f + " (" + why + ")");
      else found.push_back(f);
    }
    if (!found.empty()) report += where + ":\n" + Join(found);
    if (!known.empty()) open += where + ":\n" + Join(known);
  }
};

TEST_P(GameScreenLayoutTest, GameScreensInEveryLanguage) {
  const Size size = kSizes[GetParam()];
  const auto& bootLanguage = kLanguages[size_t(GetParam()) % std::size(kLanguages)];
  BootMenu(size.w, size.h);
  std::string error;
  ASSERT_TRUE(ZQLanguageV106::Apply(bootLanguage.code, error)) << error;
  step(10);
  ASSERT_NE(PreRunScript::instance, nullptr);
  PreRunScript::instance->StartRun();
  app::GameScriptProbes probes;
  std::string report, open;
  const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h) + " ";
  bool loadingSeen = false;
  for (int i = 0; i < 3000 && probes.Test({"world-ready"}); ++i) {
    step();
    if (!loadingSeen && i == 60) {
      Check(at + bootLanguage.name + ", loading overlay", report, open);
      loadingSeen = true;
    }
  }
  ASSERT_FALSE(probes.Test({"world-ready"})) << *probes.Test({"world-ready"});
  PlayerCamera* pc = PlayerCamera::main;
  ASSERT_NE(pc, nullptr);
  auto pointerAt = [&](const std::vector<std::string>& target) {
    std::string why;
    if (auto p = probes.Aim(target, &why)) input().SetMousePosition(*p);
  };
  // An important alert (the layer's title card) lasts six seconds: its screens wait it out.
  auto alertGone = [&] {
    for (int i = 0; i < 600 && pc->alertAlpha() > 0; ++i) step();
  };
  const Screen screens[] = {
      {"game HUD, the pointer on the body", [&] { pointerAt({"player"}); }, [&] { input().SetMousePosition({2, 2}); },
       [] { return true; }},
      {"the layer's title card, the pointer on the body",
       [&] {
         WorldGeneration::world->ShowLayerTitle();
         pointerAt({"player"});
       },
       [&] {
         input().SetMousePosition({2, 2});
         alertGone();
       },
       [&] { return pc->alertAlpha() > 0.5f && (GlobalDark::main->tooltipActive || eng::Input::touchSupported()); }},
      {"health panel", [&] { pc->ToggleWoundView(false); },
       [&] { if (pc->HealthPanelOpen()) pc->ToggleWoundView(false); }, [&] { return pc->HealthPanelOpen(); }},
      {"health panel under the title card",
       [&] {
         pc->ToggleWoundView(false);
         WorldGeneration::world->ShowLayerTitle();
       },
       [&] {
         if (pc->HealthPanelOpen()) pc->ToggleWoundView(false);
         alertGone();
       },
       [&] { return pc->HealthPanelOpen() && pc->alertAlpha() > 0.5f; }},
      {"inventory ring", [&] { Tap(eng::KeyCode::Tab); }, [&] { if (pc->radialOpen) Tap(eng::KeyCode::Tab); },
       [&] { return pc->radialOpen; }},
      {"inventory ring while the body speaks",
       [&] {
         Tap(eng::KeyCode::Tab);
         pc->body->talker->TalkGlass();
       },
       [&] {
         if (pc->radialOpen) Tap(eng::KeyCode::Tab);
         pc->body->talker->Skip();
       },
       [&] { return pc->radialOpen && !pc->body->talker->visibleText().empty(); }},
      {"pause", [] { PauseHandler::TogglePause(); }, [] { if (PauseHandler::paused()) PauseHandler::TogglePause(); },
       [] { return PauseHandler::paused(); }},
  };
  auto walk = [&](const char* mode) {
    for (const auto& lang : kLanguages) {
      ASSERT_TRUE(ZQLanguageV106::Apply(lang.code, error)) << error;
      step(10);
      for (const Screen& s : screens) {
        s.open();
        step(25);
        EXPECT_TRUE(s.shown()) << s.name << " did not open";
        Check(at + lang.name + mode + ", " + s.name, report, open);
        s.close();
        step(10);
      }
    }
  };
  walk("");
  // The first touch shows the on-screen controls: every screen again with them.
  input().BeginTouch(7, {float(size.w) / 2, float(size.h) - 10});
  step(1);
  input().EndTouch(7);
  step(20);
  walk(" with touch controls");
  if (!open.empty()) std::printf("Still open:\n%s", open.c_str());
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreenLayoutTest, ::testing::Range(0, int(std::size(kSizes))), [](const auto& info) {
  const Size s = kSizes[info.param];
  return std::to_string(s.w) + "x" + std::to_string(s.h);
});

}  // namespace
}  // namespace apptest
