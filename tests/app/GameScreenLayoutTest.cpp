// The layout check over the game's screens at every supported size in the five
// languages, on the game's whole wiring: one new run per size (its loading
// overlay checked while the layer is made, in one language a size), then the
// HUD in the life pod, the health panel, the inventory ring, the trade panel, each
// minigame and the pause screen in each language, without and with the on-screen
// touch controls, and last the end screen after the body's death. Texts come from
// what the frame drew (the world's, the retained UI's and the immediate GUI's),
// controls from both GUIs. Every collision found is listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "app/BootedGame.h"
#include "app/GameScriptProbes.h"
#include "app/LayoutCheck.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/DrawnOwners.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRectTransform.h"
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
#include "core/Utils.h"
#include "items/Item.h"
#include "body/Limb.h"
#include "minigames/MinigameBase.h"
#include "minigames/TreatmentMinigames.h"
#include "minigames/ShrapnelMinigame.h"
#include "minigames/DislocationMinigame.h"
#include "minigames/CargoMinigame.h"
#include "player/DeathScreen.h"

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

// The canvas order a retained object is drawn at; the world lies beneath every canvas.
int CanvasOrder(eng::GameObject* go) {
  for (; go; go = go->parent())
    if (auto* c = go->GetComponent<eng::ui::Canvas>()) return c->effectiveSortingOrder();
  return std::numeric_limits<int>::min();
}

// A running minigame's window, drawn near opaque over the HUD and the world: what lies wholly
// beneath it on a lower canvas is not seen.
struct Cover {
  eng::Rect box;  // screen pixels, top-left origin
  int order = 0;
};
std::optional<Cover> MinigameCover() {
  MinigameBase* host = MinigameBase::main;
  if (!host || !host->running() || !host->minigameScreen) return std::nullopt;
  const eng::Rect r = host->minigameScreen->worldRect();  // y up
  return Cover{{r.x, float(eng::Screen::height()) - r.yMax(), r.width, r.height}, CanvasOrder(host->gameObject())};
}
bool Hidden(const std::optional<Cover>& cover, eng::GameObject* go, const eng::Rect& box) {
  return cover && CanvasOrder(go) < cover->order && Inside(box, cover->box, 2);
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
  const std::optional<Cover> cover = MinigameCover();
  const auto& texts = eng::RenderSystem::current()->drawnTexts();
  const auto& owners = eng::DrawnTextOwners();
  for (size_t i = 0; i < texts.size(); ++i) {
    eng::GameObject* owner = i < owners.size() ? owners[i].get() : nullptr;
    const std::string name = owner ? owner->name() : "";
    if (owner && coveredOwners.count(name)) continue;
    bool label = false;  // the text of an immediate control, checked as that control
    for (size_t j = 0; j < imgui && !label; ++j)
      label = out[j].owner == name && !out[j].text.empty() && Inside(texts[i].box, out[j].screenRect, 3);
    if (label || (owner && Hidden(cover, owner, texts[i].box))) continue;
    eng::GuiControlRecord r;
    r.kind = "label";
    r.owner = PathOf(owner);
    r.text = texts[i].text;
    r.screenRect = r.clip = texts[i].box;
    // A retained text is clipped by the mask its graphic lies in (a scrolled list's rows).
    for (const auto& d : eng::ui::DrawnGraphics())
      if (owner && d.graphic && d.graphic->gameObject() == owner && dynamic_cast<eng::ui::Text*>(d.graphic.get()))
        r.clip = d.clip;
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
    if (!Pressable(g) || Hidden(cover, g->gameObject(), d.box)) continue;
    eng::GuiControlRecord r;
    r.kind = "button";
    r.owner = PathOf(g->gameObject());
    r.screenRect = d.box;
    r.clip = d.clip;
    out.push_back(r);
  }
  return out;
}

std::string Box(const eng::Rect& r) {
  char b[64];
  std::snprintf(b, sizeof b, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
  return b;
}

constexpr const char* kPauseOwner = "ZQ Gameplay UI Recovery";
constexpr const char* kTooltipOwner = "GlobalDark";

// CheckLayout over the game's screen, where a text lying wholly inside another drawer's text
// is no nesting but one covering the other (the hover tooltip over a title card): only a
// control, the same drawer or the same caption holds what lies inside it.
std::vector<std::string> CheckScreen(const std::vector<eng::GuiControlRecord>& drawn, eng::Vector2 screen) {
  std::vector<std::string> out;
  std::vector<const eng::GuiControlRecord*> seen;
  for (const auto& r : drawn) {
    for (auto& f : CheckLayout({r}, screen)) out.push_back(f + " at " + Box(r.screenRect));
    if (Seen(r) && !r.covered && Clipped(r).width > 0.5f && Clipped(r).height > 0.5f) seen.push_back(&r);
  }
  auto holds = [](const eng::GuiControlRecord& outer, const eng::GuiControlRecord& inner) {
    // (A caption's outline is the same text drawn a second time beneath it.)
    return Inside(Clipped(inner), Clipped(outer), 2) &&
           (outer.kind != "label" || outer.owner == inner.owner || outer.text == inner.text);
  };
  // The hover tooltip is the top layer, on its own plate beside the pointer: it lies over the
  // controls of a panel it describes, but never over an alert (it keeps clear of the plate).
  auto tooltipOver = [](const eng::GuiControlRecord& a, const eng::GuiControlRecord& b) {
    return a.owner == kTooltipOwner && b.owner.rfind("AlertBack", 0) != 0;
  };
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) {
      if (OverlapArea(Clipped(*seen[i]), Clipped(*seen[j])) < 4) continue;
      if (holds(*seen[i], *seen[j]) || holds(*seen[j], *seen[i])) continue;
      if (tooltipOver(*seen[i], *seen[j]) || tooltipOver(*seen[j], *seen[i])) continue;
      out.push_back("overlap: " + Name(*seen[i]) + " and " + Name(*seen[j]) + " at " + Box(Clipped(*seen[i])) +
                    " and " + Box(Clipped(*seen[j])));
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
  // A trader beside the body: the trade panel opens on it as the item-interact button does.
  {
    const eng::Vector3 at = pc->body->transform().position();
    ASSERT_NE(Utils::Create("trader1", at.x + 2.5f, at.y + 1), nullptr);
    for (int i = 0; i < 600 && !pc->currentTrader; ++i) step();
    ASSERT_TRUE(pc->currentTrader) << "the trader did not meet the body";
  }
  Body* body = pc->body;
  MinigameBase* host = MinigameBase::main;
  ASSERT_NE(host, nullptr);
  // A minigame started as its caller starts it, with a new device where one is used.
  auto device = [&](const char* id) {
    const eng::Vector3 at = body->transform().position();
    eng::GameObject* go = Utils::Create(id, at.x, at.y + 1);
    Item* item = go ? go->GetComponent<Item>() : nullptr;
    if (item) item->condition = 1;
    return item;
  };
  auto useOn = [&](const char* id, Body::LimbNum limb) {
    return [&, id, limb] {
      if (Item* item = device(id)) Item::TryGetItem(id)->useLimbAction(body->limb(limb), item);
    };
  };
  // Each minigame is read with the pointer at the screen's centre, where its hand rests (a hand
  // flying to a corner would finish a cut at once); after it the body is made whole again, since
  // a shock or a cut can leave it out of its senses, and no panel opens on an unconscious body.
  auto endMinigame = [&] {
    if (host->running()) host->EndMinigame();
    body->Heal(false);
    step(5);
    if (pc->HealthPanelOpen()) pc->ToggleWoundView(false);
    if (pc->radialOpen) Tap(eng::KeyCode::Tab);
  };
  auto minigameShown = [&] { return host->running(); };
  const Body::LimbNum arm = Body::LimbNum::ArmF;
  const Screen minigames[] = {
      {"bandage minigame", useOn("bandage", arm), endMinigame, minigameShown},
      {"AED minigame", useOn("aed", Body::LimbNum::UpTorso), endMinigame, minigameShown},
      {"manual defibrillator minigame", useOn("manualdefibrillator", Body::LimbNum::UpTorso), endMinigame,
       minigameShown},
      {"hand crank minigame", [&] { TreatmentMinigames::Start(TreatmentMinigames::handCrank(), device("handcrank")); },
       endMinigame, minigameShown},
      {"amputation minigame",
       [&] {
         Item* machete = device("machete");
         Item::TryGetItem("machete")->useLimbAction(body->limbs[4], machete);  // the forearm
         input().SetMousePosition(host->WindowToScreen({0, 400}));  // above the limb: no cut
       },
       endMinigame, minigameShown},
      {"self-harm minigame", [&] { TreatmentMinigames::Start(TreatmentMinigames::selfHarm(3, false), nullptr); },
       endMinigame, minigameShown},
      {"shrapnel minigame", [&] {
         body->limb(arm)->shrapnel = 3;
         host->StartMinigame(std::make_unique<ShrapnelMinigame>(body->limb(arm), false), nullptr); },
       endMinigame, minigameShown},
      {"dislocation minigame",
       [&] {
         body->limb(arm)->Dislocate();
         host->StartMinigame(std::make_unique<DislocationMinigame>(body->limb(arm), false), nullptr);
       },
       endMinigame,
       minigameShown},
      {"cargo minigame",
       [&] { host->StartMinigame(std::make_unique<CargoMinigame>(body->limb(Body::LimbNum::DownTorso)), nullptr); },
       endMinigame, minigameShown},
  };
  const Screen trade = {"trade panel", [&] { pc->ToggleTradeMenu(); },
                        [&] { if (pc->TradeMenuOpen()) pc->ToggleTradeMenu(); }, [&] { return pc->TradeMenuOpen(); }};
  auto read = [&](const Screen& s, const std::string& where) {
    s.open();
    step(25);
    EXPECT_TRUE(s.shown()) << s.name << " did not open (conscious " << body->conscious() << ", health panel "
                           << pc->HealthPanelOpen() << ", ring " << pc->radialOpen << ", minigame " << host->running()
                           << ", consciousness " << body->consciousness << ")";
    Check(where + ", " + s.name, report, open);
    s.close();
    step(10);
  };
  auto walk = [&](const char* mode) {
    for (const auto& lang : kLanguages) {
      ASSERT_TRUE(ZQLanguageV106::Apply(lang.code, error)) << error;
      step(10);
      const std::string where = at + lang.name + mode;
      for (const Screen& s : screens) read(s, where);
      read(trade, where);
      for (const Screen& s : minigames) {
        input().SetMousePosition({float(size.w) / 2, float(size.h) / 2});
        step(2);
        read(s, where);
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
  // The end screen after the body's death, in each language.
  body->brainHealth = 0;
  for (int i = 0; i < 3000 && !DeathScreen::main->endScreenShown; ++i) step();
  ASSERT_TRUE(DeathScreen::main->endScreenShown) << "no end screen";
  step(300);  // the receipt prints
  for (const auto& lang : kLanguages) {
    ASSERT_TRUE(ZQLanguageV106::Apply(lang.code, error)) << error;
    step(20);
    Check(at + lang.name + ", end screen", report, open);
  }
  if (!open.empty()) std::printf("Still open:\n%s", open.c_str());
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreenLayoutTest, ::testing::Range(0, int(std::size(kSizes))), [](const auto& info) {
  const Size s = kSizes[info.param];
  return std::to_string(s.w) + "x" + std::to_string(s.h);
});

}  // namespace
}  // namespace apptest
