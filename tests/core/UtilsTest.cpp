/*
 * Covers the general helpers: creating objects by name, finding a body, easing and remapping,
 * random picks, unit conversion, and pointer hit lists for the interface. The math tests call pure
 * functions and need no engine, while the others run in a fixture that supplies objects, settings
 * and frames. Units reads its system from the live settings entry, and the raycast cache depends
 * on the frame, so those tests change a value or step the engine between checks. The custom item
 * factory and the test template are shared state that the fixture removes after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/RangeF.h"
#include "core/RangeI.h"
#include "core/Settings.h"
#include "core/UITooltip.h"
#include "core/UIUtil.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiEventSystem.h"
#include "support/EngineFixture.h"

namespace {

class UtilsTest : public test::EngineTest {
 protected:
  void TearDown() override {
    // The factory set in a test refers to that test's local variables, so it must be gone before
    // another test calls Create().
    Utils::SetCustomItemFactory(nullptr, nullptr);
    eng::Templates::Unregister("testprop");
    test::EngineTest::TearDown();
  }
};

TEST_F(UtilsTest, CreateByTemplateCustomItemOrNothing) {
  eng::Templates::Register("testprop", [](const eng::TemplateContext&) { return eng::GameObject::Create("testprop"); });
  auto* go = Utils::Create("testprop", 2, 3, 90);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->transform().position().x, 2);
  EXPECT_EQ(go->transform().position().y, 3);
  EXPECT_FLOAT_EQ(go->transform().rotation(), 90);

  auto* parent = eng::GameObject::Create("slot");
  parent->transform().SetPosition({5, 1, 0});
  auto* child = Utils::Create("testprop", &parent->transform());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent(), parent);
  // Given a parent, the new object takes the parent's position as well as becoming its child.
  EXPECT_EQ(child->transform().position().x, 5);

  // Counting objects before and after shows that a failed Create() leaves no half-made object
  // behind.
  size_t before = 0;
  engine().ForEachObject([&](eng::GameObject*) { ++before; });
  EXPECT_EQ(Utils::Create("nosuchthing", 0, 0), nullptr);
  size_t after = 0;
  engine().ForEachObject([&](eng::GameObject*) { ++after; });
  EXPECT_EQ(before, after);

  std::string asked;
  // The first factory serves creation at a position and the second creation under a parent. With
  // the second left null, the parent form returns null for the same name.
  Utils::SetCustomItemFactory(
      [&](const std::string& id, eng::Vector2, float) { asked = id; return eng::GameObject::Create("custom"); },
      nullptr);
  ASSERT_NE(Utils::Create("modfruit", 1, 1), nullptr);
  EXPECT_EQ(asked, "modfruit");
  EXPECT_EQ(Utils::Create("modfruit", &parent->transform()), nullptr);
}

TEST_F(UtilsTest, GetBodyFromBodyOrLimb) {
  auto* bodyGo = eng::GameObject::Create("body");
  auto* body = bodyGo->AddComponent<Body>();
  auto* limbGo = eng::GameObject::Create("arm");
  auto* limb = limbGo->AddComponent<Limb>();
  // The arm is not a child of the body object, so GetBody() can only find the body through this
  // field.
  limb->body = body;
  auto* rock = eng::GameObject::Create("rock");
  Body* out = nullptr;
  EXPECT_TRUE(Utils::GetBody(bodyGo, out));
  EXPECT_EQ(out, body);
  // Cleared so that the next check cannot pass on the earlier result.
  out = nullptr;
  EXPECT_TRUE(Utils::GetBody(limbGo, out));
  EXPECT_EQ(out, body);
  EXPECT_FALSE(Utils::GetBody(rock, out));
  // out still held the body before the call, so a failed lookup clears it to null.
  EXPECT_EQ(out, nullptr);
}

TEST(UtilsMath, RemapAlphaAndImageSize) {
  EXPECT_EQ(Utils::Remap(5, 0, 10, 100, 200), 150);
  // Input outside the source range is not clamped: 15 lies one and a half ranges along, giving 100
  // + 1.5 * 100 = 250.
  EXPECT_EQ(Utils::Remap(15, 0, 10, 100, 200), 250);
  // A source range of zero width divides by zero, so callers must rule it out themselves.
  EXPECT_FALSE(std::isfinite(Utils::Remap(1, 2, 2, 0, 1)));
  // The alpha is replaced, not multiplied, and then limited to 0 to 1.
  EXPECT_EQ(Utils::WithAlpha(eng::Color{1, 0, 0, 0.2f}, 1.5f).a, 1.0f);
  EXPECT_EQ(Utils::WithAlpha(eng::Color{1, 0, 0, 0.2f}, -1).a, 0.0f);
  struct Row { float w, h, px, max; eng::Vector2 out; };
  // The longer side is fitted to the limit and the proportions are kept: 200 by 100 with a limit
  // of 50 becomes 50 by 25. An image already below the limit is not enlarged.
  const Row rows[] = {{200, 100, 1, 50, {50, 25}}, {200, 100, 1, 500, {200, 100}}, {10, 40, 2, 40, {10, 40}}};
  for (const auto& r : rows) {
    auto s = Utils::ImageSizeDelta(r.w, r.h, r.px, r.max);
    EXPECT_FLOAT_EQ(s.x, r.out.x);
    EXPECT_FLOAT_EQ(s.y, r.out.y);
  }
}

TEST(UtilsMath, EasingCurves) {
  using F = float (*)(float);
  struct Row { const char* name; F f; float t, v; };
  // The exponential curves do not quite meet their ends: InExpo starts at 2^-10 = 1/1024, and
  // InOutExpo is off by half of that at both ends. OutBack is checked as the mirror of InBack,
  // which at 0.5 uses the same input.
  const Row rows[] = {
      {"InQuad", Utils::InQuad, 0.5f, 0.25f},          {"OutQuad", Utils::OutQuad, 0.5f, 0.75f},
      {"InOutQuad", Utils::InOutQuad, 0.25f, 0.125f},   {"InCubic", Utils::InCubic, 0.5f, 0.125f},
      {"OutQuint", Utils::OutQuint, 1, 1},              {"InSine", Utils::InSine, 1, 1},
      {"InExpo", Utils::InExpo, 0, 1.0f / 1024},        {"OutExpo", Utils::OutExpo, 1, 1 - 1.0f / 1024},
      {"InOutExpo", Utils::InOutExpo, 0, 1.0f / 2048},  {"InOutExpo1", Utils::InOutExpo, 1, 1 - 1.0f / 2048},
      {"InCirc", Utils::InCirc, 1, 1},                  {"InBack", Utils::InBack, 1, 1},
      {"OutElastic", Utils::OutElastic, 0, 0},          {"OutBounce", Utils::OutBounce, 1, 1},
      {"InBounce", Utils::InBounce, 0, 0},              {"InOutBounce", Utils::InOutBounce, 0.5f, 0.5f},
      {"InElastic", Utils::InElastic, 1, 1},
      {"OutBack", Utils::OutBack, 0.5f, 1 - Utils::InBack(0.5f)},
  };
  for (const auto& r : rows) EXPECT_NEAR(r.f(r.t), r.v, 1e-5) << r.name;
  EXPECT_LT(Utils::InBack(0.3f), 0.0f);  // backs off below zero first
}

TEST_F(UtilsTest, RandomPicksRangesAndSeededShuffle) {
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
  for (int i = 0; i < 50; ++i) {
    int p = Utils::PickRandom(v);
    EXPECT_TRUE(p >= 1 && p <= 8);
  }
  std::map<std::string, int> m{{"a", 1}, {"b", 2}};
  EXPECT_TRUE(m.count(Utils::PickRandom(m).first));
  // An empty list has nothing to return, so the pick throws and callers must check first.
  EXPECT_THROW(Utils::PickRandom(std::vector<int>{}), std::out_of_range);
  auto a = v, b = v;
  // The order depends on the seed alone, so equal seeds give equal lists.
  Utils::Shuffle(a, 42);
  Utils::Shuffle(b, 42);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, v);
  std::vector<int> one{9};
  Utils::Shuffle(one, 1);
  EXPECT_EQ(one, std::vector<int>{9});

  for (int i = 0; i < 50; ++i) {
    // The integer range leaves out its upper bound, so 3 to 4 can only give 3. Equal bounds return
    // that number.
    EXPECT_EQ(RangeI(3, 4).RandomFromRange(), 3);
    EXPECT_EQ(RangeI(5, 5).RandomFromRange(), 5);
    float f = RangeF(1, 2).RandomFromRange();
    EXPECT_TRUE(f >= 1 && f <= 2);
  }
  EXPECT_EQ(RangeF(1, 2) * 3, RangeF(3, 6));
  EXPECT_EQ(RangeF(1, 2) + RangeF(10, 20), RangeF(11, 22));
  // Arithmetic works on both ends: 4 to 8 halved is 2 to 4, and less 1 is 1 to 3.
  EXPECT_EQ(RangeF(4, 8) / 2 - 1, RangeF(1, 3));
}

TEST_F(UtilsTest, UnitsFollowTheSetting) {
  Settings::EnsureLoaded();  // the first start writes the file, the second reads it
  Settings::EnsureLoaded();
  auto* units = Settings::Get<SettingDropdown>("units");
  ASSERT_NE(units, nullptr);
  struct Row { int system; float temp0; const char* tu; float dist1; const char* du; float kg1; const char* wu; };
  // Each row holds the system, then 0 degrees, 1 metre and 1 kilogram converted, with their units.
  // 1 / 0.0508 is about 19.69 and 1 / 0.15 about 6.67. System 7 does not exist: numbers pass
  // through unchanged and units are empty.
  const Row rows[] = {{0, 0, "'C", 1, "m", 1, "kg"},
                      {1, 32, "'F", 3.281f, "'", 2.2046f, "lb"},
                      {2, 491.67f, "'R", 1 / 0.0508f, "brg", 1 / 0.15f, "brg"},
                      {7, 0, "", 1, "", 1, ""}};
  for (const auto& r : rows) {
    // Units reads the entry on each call, so no Apply() is needed. Assigning directly also gets
    // past the limit that loading puts on the value, which is how 7 can be tested.
    units->value = r.system;
    EXPECT_NEAR(Units::ConvertTemperature(0), r.temp0, 1e-3);
    EXPECT_EQ(Units::TemperatureUnit(), r.tu);
    EXPECT_NEAR(Units::ConvertDistance(1), r.dist1, 1e-3);
    EXPECT_EQ(Units::DistanceUnit(), r.du);
    EXPECT_NEAR(Units::ConvertWeight(1), r.kg1, 1e-3);
    EXPECT_EQ(Units::WeightUnit(), r.wu);
  }
  units->value = 0;
  // The flag asks for lower case: "'C" becomes "'c", while "kg" already is.
  EXPECT_EQ(Units::TemperatureUnit(true), "'c");
  EXPECT_EQ(Units::WeightUnit(true), "kg");
}

TEST_F(UtilsTest, RaycastCacheOnePerPositionAndFrame) {
  auto* esGo = eng::GameObject::Create("EventSystem");
  esGo->AddComponent<eng::ui::EventSystem>();
  step();
  // The count is a running total, so the checks below compare against this starting point.
  int before = UIUtil::raycastCount();
  const auto* first = &UIUtil::GetEventSystemRaycastResults({10, 10});
  // Getting the same address back, with the count up by only one, shows the second call was served
  // from the cache.
  EXPECT_EQ(&UIUtil::GetEventSystemRaycastResults({10, 10}), first);
  EXPECT_EQ(UIUtil::raycastCount(), before + 1);
  std::vector<const UIUtil::Hits*> lists{first};
  // Adds the x positions 11 to 18 to the first one at 10, nine in all, one more than the cache can
  // hold.
  for (int i = 1; i < 9; ++i) lists.push_back(&UIUtil::GetEventSystemRaycastResults({10.0f + i, 10}));
  EXPECT_EQ(UIUtil::raycastCount(), before + 9);
  // The ninth position is not cached: asking again casts again.
  UIUtil::GetEventSystemRaycastResults({18, 10});
  EXPECT_EQ(UIUtil::raycastCount(), before + 10);
  step();
  // A new frame casts again but fills the same list, so a reference kept from an earlier frame now
  // shows new hits.
  EXPECT_EQ(&UIUtil::GetEventSystemRaycastResults({10, 10}), first);  // the slot's list is reused
  EXPECT_EQ(UIUtil::raycastCount(), before + 11);
}

TEST_F(UtilsTest, HitListsByLayerTagAndTooltip) {
  auto* plain = eng::GameObject::Create("plain");
  auto* menu = eng::GameObject::Create("menu");
  menu->SetLayer(eng::LayerMask::NameToLayer("UI"));
  menu->SetTag("ContextMenu");
  auto* tip = menu->AddComponent<UITooltip>();
  // Keeps the literal texts from being looked up as locale keys; they are checked again after the
  // step at the end.
  tip->skipLocale = true;
  tip->tipName = "Bandage";
  tip->tipDesc = "Stops bleeding";
  eng::ui::RaycastResult a, b;
  a.gameObject = plain;
  b.gameObject = menu;
  UIUtil::Hits hits{a, b};
  // One matching hit is enough, wherever it stands in the list: plain comes first and does not
  // match.
  EXPECT_TRUE(UIUtil::IsPointerOverUIElement(hits));
  EXPECT_TRUE(UIUtil::IsPointerOverUIElementContext(hits));
  EXPECT_FALSE(UIUtil::IsPointerOverUIElement(UIUtil::Hits{a}));
  EXPECT_EQ(UIUtil::GetUITooltip(hits), (std::pair<std::string, std::string>{"Bandage", "Stops bleeding"}));
  menu->SetTag("Untagged");
  // The context check goes by tag, so it fails here although the object is still on the UI layer.
  EXPECT_FALSE(UIUtil::IsPointerOverUIElementContext(hits));
  // Looked up before the first frame; a missing key reads as itself.
  auto* keyed = eng::GameObject::Create("keyed")->AddComponent<UITooltip>();
  keyed->localeName = "zznotakey";
  keyed->localeDesc = "zznotakeydsc";
  step();
  EXPECT_EQ(keyed->tipName, "zznotakey");
  EXPECT_EQ(keyed->tipDesc, "zznotakeydsc");
  EXPECT_EQ(tip->tipName, "Bandage");
}

// Without an event system the lookup still returns a valid, empty list, so callers need no check
// of their own.
TEST_F(UtilsTest, RaycastCacheWithoutAnEventSystem) {
  const auto& a = UIUtil::GetEventSystemRaycastResults({10, 10});
  const auto& b = UIUtil::GetEventSystemRaycastResults({10, 10});
  EXPECT_EQ(&a, &b);
  EXPECT_TRUE(a.empty());
  EXPECT_FALSE(UIUtil::IsPointerOverUIElement());
  EXPECT_EQ(UIUtil::GetUITooltip(a), (std::pair<std::string, std::string>{}));
}

}  // namespace
