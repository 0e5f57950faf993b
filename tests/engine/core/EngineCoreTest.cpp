// Frame order, scenes, destroy and handles, messages, fixed steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

// Points at the running test's trace, and is null outside EngineCoreTest fixtures so that a Tracer
// then records nothing.
std::vector<std::string>* g_trace = nullptr;

// Writes each lifecycle callback it receives to the shared trace as "tag:callback". Tests compare
// these strings in sequence, so the order of entries is the order in which the engine made the
// calls.
class Tracer : public eng::Component {
 public:
  explicit Tracer(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void OnDisable() override { Log("OnDisable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  // The suffix tells a destroy caused by a scene unload from an ordinary one, so a test can check
  // that the unloading flag is already set when OnDestroy runs.
  void OnDestroy() override { Log(eng::Engine::IsUnloadingScene() ? "OnDestroy(unload)" : "OnDestroy"); }
  void Log(const char* what) {
    if (g_trace) g_trace->push_back(tag_ + ":" + what);
  }

 private:
  std::string tag_;
  int order_;
};

class EngineCoreTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_trace = &trace;
  }
  // The base teardown comes first, so callbacks it triggers still reach a live trace. The pointer
  // must be cleared before the fixture, which owns the vector, goes away.
  void TearDown() override {
    EngineTest::TearDown();
    g_trace = nullptr;
  }
  std::vector<std::string> trace;
};

TEST_F(EngineCoreTest, FirstFrameAndLaterFrameOrder) {
  // Fixed step 0.02 and a frame of 0.02: exactly one physics step per frame.
  auto* go = eng::GameObject::Create("A");
  go->AddComponent<Tracer>("a");
  // On an active object Awake and OnEnable run inside AddComponent, before any frame. Start waits
  // for the next frame, where it comes ahead of even the first FixedUpdate.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  trace.clear();
  step(1, 0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  trace.clear();
  step(1, 0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(EngineCoreTest, ExecutionOrderWinsOverCreationOrder) {
  auto* go = eng::GameObject::Create("A");
  go->AddComponent<Tracer>("late", 10);
  go->AddComponent<Tracer>("early", -10);
  go->AddComponent<Tracer>("mid", 0);
  trace.clear();
  // A frame of 0.001 s is far below the fixed step of 0.02 s. Lower orders run first, so the -10
  // component leads although it was added second.
  step(1, 0.001f);  // no physics step
  std::vector<std::string> updates;
  for (auto& t : trace)
    if (t.find(":Update") != std::string::npos) updates.push_back(t);
  EXPECT_EQ(updates, (std::vector<std::string>{"early:Update", "mid:Update", "late:Update"}));
  // Components added later go among the running ones by their order, after
  // earlier ones of the same order.
  go->AddComponent<Tracer>("later-late", 20);
  // Same order as "mid" but added afterwards, so it must run right behind it. Putting it in front
  // of equals would swap the two in the list below.
  go->AddComponent<Tracer>("later-mid", 0);
  go->AddComponent<Tracer>("later-early", -5);
  trace.clear();
  step(1, 0.001f);
  updates.clear();
  for (auto& t : trace)
    if (t.find(":Update") != std::string::npos) updates.push_back(t);
  EXPECT_EQ(updates, (std::vector<std::string>{"early:Update", "later-early:Update", "mid:Update", "later-mid:Update",
                                               "late:Update", "later-late:Update"}));
}

TEST_F(EngineCoreTest, InactiveObjectDefersAwakeAndStopsUpdates) {
  auto* go = eng::GameObject::Create("A");
  // Switched off before the component is added, so Awake and OnEnable are held back until the
  // object is first activated.
  go->SetActive(false);
  go->AddComponent<Tracer>("a");
  EXPECT_TRUE(trace.empty());
  go->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  step(1, 0.001f);
  trace.clear();
  go->SetActive(false);
  // The trace must hold nothing but OnDisable: a frame run while the object is inactive adds no
  // Update or LateUpdate.
  step(1, 0.001f);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:OnDisable"}));
}

TEST_F(EngineCoreTest, PersistentObjectSurvivesSceneLoad) {
  // The callback fills the scene when it is loaded. Registering it creates nothing yet.
  eng::Engine::RegisterScene("One", [](eng::Scene&) { eng::GameObject::Create("SceneThing")->AddComponent<Tracer>("s"); });
  eng::Engine::RegisterScene("Two", [](eng::Scene&) {});
  std::vector<std::pair<std::string, eng::LoadSceneMode>> loads;
  engine().AddSceneLoadedListener([&](const std::string& n, eng::LoadSceneMode m) { loads.emplace_back(n, m); });
  engine().LoadSceneNow("One");
  auto* keep = eng::GameObject::Create("ZQ Keep");
  keep->AddComponent<Tracer>("k");
  // Moves the object out of the reach of scene unloading. It was created while "One" was active
  // and would otherwise go with that scene.
  engine().DontDestroyOnLoad(keep);
  // A handle turns false once its object is destroyed, which a raw pointer cannot show. That lets
  // the test look at the object both before and after the unload.
  eng::Handle<eng::GameObject> sceneThing(eng::GameObject::Find("SceneThing"));
  ASSERT_TRUE(sceneThing);
  trace.clear();
  engine().LoadScene("Two");  // carried out at the start of the next frame
  EXPECT_TRUE(sceneThing);
  step(1, 0.001f);
  EXPECT_FALSE(sceneThing);
  EXPECT_EQ(eng::GameObject::Find("ZQ Keep"), keep);
  // The persistent object's tracer must not come first: unloading the old scene opens the frame,
  // and OnDisable precedes OnDestroy for the component that goes.
  EXPECT_EQ(trace.front(), "s:OnDisable");
  EXPECT_EQ(trace[1], "s:OnDestroy(unload)");
  // One call for LoadSceneNow("One") and one for the queued "Two", so the listener hears of both
  // kinds of load.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].first, "Two");
  EXPECT_EQ(engine().activeScene()->name(), "Two");
  // The level clock still reads zero at the end of the frame that did the load; that frame's 0.001
  // s is not counted.
  EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(EngineCoreTest, DeferredDestroyAndHandles) {
  auto* parent = eng::GameObject::Create("P");
  auto* child = eng::GameObject::Create("C", parent);
  auto* comp = child->AddComponent<Tracer>("c");
  eng::Handle<eng::GameObject> hp(parent), hc(child);
  eng::Handle<Tracer> hcomp(comp);
  // Destroying the parent takes the child and its component along, which is why all three handles
  // are checked after the frame.
  eng::Engine::Destroy(parent);
  // Still there until the frame's destroy point, but no longer found.
  EXPECT_TRUE(hp);
  EXPECT_TRUE(hcomp);
  EXPECT_EQ(eng::GameObject::Find("P"), nullptr);
  step(1, 0.001f);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hcomp);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "c:OnDestroy"), trace.end());

  auto* later = eng::GameObject::Create("Later");
  eng::Handle<eng::GameObject> hl(later);
  // The delay is counted in stepped time. The checks at 0.4 s and 0.52 s keep clear of 0.5 s
  // itself, where float rounding could decide the result.
  eng::Engine::Destroy(later, 0.5f);
  step(20, 0.02f);  // 0.4 s
  EXPECT_TRUE(hl);
  step(6, 0.02f);  // 0.52 s
  EXPECT_FALSE(hl);
}

TEST_F(EngineCoreTest, DestroyComponentOnly) {
  auto* go = eng::GameObject::Create("A");
  auto* t = go->AddComponent<Tracer>("a");
  eng::Handle<Tracer> h(t);
  eng::Engine::Destroy(t);
  // The lookup misses as soon as the component is marked, but the object itself lives on and its
  // component list is emptied at the end of the frame.
  EXPECT_EQ(go->GetComponent<Tracer>(), nullptr);
  step(1, 0.001f);
  EXPECT_FALSE(h);
  EXPECT_TRUE(go->components().empty());
}

class Receiver : public eng::Component {
 public:
  Receiver() {
    // any_cast needs the exact type and throws otherwise, so senders must pass a float: 5.0f
    // works, while 5 or 5.0 would not.
    HandleMessage("AnimalHit", [this](const std::any& v) { total += std::any_cast<float>(v); });
    HandleMessage("Ping", [this](const std::any&) { ++pings; });
  }
  float total = 0;
  int pings = 0;
};

TEST_F(EngineCoreTest, MessagesWithAndWithoutReceiver) {
  auto* go = eng::GameObject::Create("Animal");
  auto* r1 = go->AddComponent<Receiver>();
  auto* r2 = go->AddComponent<Receiver>();
  go->AddComponent<Tracer>("t");
  // The result counts the components that handled the message. Both receivers do, and the Tracer,
  // which has no handler for it, is left out.
  EXPECT_EQ(go->SendMessage("AnimalHit", 5.0f), 2);
  EXPECT_FLOAT_EQ(r1->total, 5);
  EXPECT_FLOAT_EQ(r2->total, 5);

  std::vector<std::string> errors;
  // The listener holds a reference to the local errors vector, so it has to be removed by its id
  // before that vector goes out of scope.
  int id = eng::Log::AddListener([&](const std::string& m, const std::string&, eng::LogType t) {
    if (t == eng::LogType::Error) errors.push_back(m);
  });
  EXPECT_EQ(go->SendMessage("Unknown"), 0);
  EXPECT_TRUE(errors.empty());
  // The return value is 0 with either option. What RequireReceiver adds is an error in the log
  // that names the message.
  EXPECT_EQ(go->SendMessage("Unknown", {}, eng::SendMessageOptions::RequireReceiver), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Unknown"), std::string::npos);
  eng::Log::RemoveListener(id);

  // Three frames of 0.02 s reach 0.06 s, short of the 0.1 s delay; three more reach 0.12 s and
  // fire it once. Afterwards no call is pending under any name.
  r1->Invoke("Ping", 0.1f);
  EXPECT_TRUE(r1->IsInvoking("Ping"));
  step(3, 0.02f);
  EXPECT_EQ(r1->pings, 0);
  step(3, 0.02f);
  EXPECT_EQ(r1->pings, 1);
  EXPECT_FALSE(r1->IsInvoking());
}

TEST_F(EngineCoreTest, FixedStepCountForFrameTimeAndScale) {
  // The expected total is the frame time, capped and then scaled, summed over the frames and
  // divided by the fixed step, with the remainder dropped. The hitch gives 0.333 / 0.02 = 16.7, so
  // 16 steps.
  struct Case { float fixed, frame, scale; int expectedTotal; int frames; };
  const Case cases[] = {
      {0.02f, 0.02f, 1.0f, 10, 10},   // one per frame
      {0.02f, 0.01f, 1.0f, 5, 10},    // one every other frame
      {0.02f, 0.02f, 0.5f, 5, 10},    // half speed
      {0.02f, 0.02f, 0.0f, 0, 10},    // paused
      {0.02f, 0.02f, 3.0f, 30, 10},   // fast forward
      {0.02f, 1.0f, 1.0f, 16, 1},     // a 1 s hitch is capped by the maximum delta (1/3 s)
  };
  for (const Case& c : cases) {
    // Each case gets a restarted engine, so time left over from the last one cannot add a step.
    // The fixed step and scale are set after the restart, as they belong to the new run.
    restartEngine();
    eng::Time::SetFixedDeltaTime(c.fixed);
    eng::Time::SetTimeScale(c.scale);
    struct Counter : eng::Component {
      int n = 0;
      void FixedUpdate() override { ++n; }
    };
    auto* counter = eng::GameObject::Create("C")->AddComponent<Counter>();
    step(c.frames, c.frame);
    EXPECT_EQ(counter->n, c.expectedTotal) << "fixed " << c.fixed << " frame " << c.frame << " scale " << c.scale;
  }
}

// A component meant to exist once. Awake claims the shared pointer and OnDestroy gives it up, and
// both pass this so that the helpers can tell the holder from a duplicate.
struct Service : eng::Component {
  static inline Service* instance = nullptr;
  void Awake() override { eng::ClaimSingleton(instance, this); }
  void OnDestroy() override { eng::ReleaseSingleton(instance, this); }
};

TEST_F(EngineCoreTest, SingleInstanceDestroysSecond) {
  auto* a = eng::GameObject::Create("ZQ Service")->AddComponent<Service>();
  auto* bObj = eng::GameObject::Create("ZQ Service");
  bObj->AddComponent<Service>();
  eng::Handle<eng::GameObject> hb(bObj);
  // One frame is needed because the duplicate's whole object is removed at the destroy point. The
  // first instance keeps the pointer through that.
  step(1, 0.001f);
  EXPECT_EQ(Service::instance, a);
  EXPECT_FALSE(hb);
  eng::Engine::Destroy(a->gameObject());
  step(1, 0.001f);
  EXPECT_EQ(Service::instance, nullptr);
}

TEST_F(EngineCoreTest, HierarchyFindAndTransform) {
  auto* menu = eng::GameObject::Create("StatMenu");
  auto* bg = eng::GameObject::Create("Background", menu);
  eng::GameObject::Create("Other", menu);
  // A slash walks from parent to child, while a bare name also finds an object that is not at the
  // root.
  EXPECT_EQ(eng::GameObject::Find("StatMenu/Background"), bg);
  EXPECT_EQ(eng::GameObject::Find("Background"), bg);
  EXPECT_EQ(bg->transform().GetSiblingIndex(), 0);
  bg->transform().SetAsLastSibling();
  EXPECT_EQ(bg->transform().GetSiblingIndex(), 1);

  menu->transform().SetPosition({10, 0, 0});
  menu->transform().SetLocalScale({-2, 1, 1});  // mirrored
  bg->transform().SetLocalPosition({1, 0, 0});
  // The parent's scale applies to the child's offset before its position is added: 10 + (-2 × 1) =
  // 8.
  EXPECT_NEAR(bg->transform().position().x, 8.0f, 1e-5);
  menu->transform().SetLocalScale({1, 1, 1});
  menu->transform().SetRotation(90);
  // Angles are in degrees and turn counterclockwise. The child's offset (1, 0) becomes (0, 1),
  // which puts it at (10, 1).
  EXPECT_NEAR(bg->transform().position().x, 10.0f, 1e-5);
  EXPECT_NEAR(bg->transform().position().y, 1.0f, 1e-5);
  // Reparenting keeps the world position.
  bg->SetParent(nullptr);
  EXPECT_NEAR(bg->transform().position().y, 1.0f, 1e-5);
  EXPECT_NEAR(bg->transform().rotation(), 90.0f, 1e-4);
}

// The kept active flag and the remembered GetComponent answers follow every
// change: activation up the tree, reparenting, components joining and leaving.
struct Marker : eng::Component {};
// A second type on the same object shows that a remembered answer for one type does not leak into
// another.
struct OtherMarker : eng::Component {};

TEST_F(EngineCoreTest, KeptActiveFlagsAndComponentLookupsFollowEveryChange) {
  auto* root = eng::GameObject::Create("R");
  auto* mid = eng::GameObject::Create("M", root);
  auto* leaf = eng::GameObject::Create("L", mid);
  auto* off = eng::GameObject::Create("Off");
  off->SetActive(false);
  root->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());  // its own flag is still off
  leaf->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  // Moving a subtree under an inactive object must refresh the flag of every descendant, not just
  // of the object moved, so the leaf is checked too.
  mid->SetParent(off);
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  mid->SetParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy());
  // A child created under an inactive parent starts inactive in the hierarchy, then follows when
  // the parent is switched on.
  auto* late = eng::GameObject::Create("N", off);
  EXPECT_FALSE(late->activeInHierarchy());
  off->SetActive(true);
  EXPECT_TRUE(late->activeInHierarchy());

  auto* go = eng::GameObject::Create("G");
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);  // a miss is remembered too
  auto* first = go->AddComponent<Marker>();
  EXPECT_EQ(go->GetComponent<Marker>(), first);
  EXPECT_EQ(go->GetComponent<eng::Component>(), first);  // a base type finds it as well
  auto* second = go->AddComponent<Marker>();
  auto* other = go->AddComponent<OtherMarker>();
  EXPECT_EQ(go->GetComponent<Marker>(), first);  // still the first in the list
  EXPECT_EQ(go->GetComponent<OtherMarker>(), other);
  eng::Engine::Destroy(first);  // marked: no longer found, before the frame ends
  EXPECT_EQ(go->GetComponent<Marker>(), second);
  EXPECT_EQ(go->GetComponent<eng::Component>(), second);
  step(1, 0.001f);
  EXPECT_EQ(go->GetComponent<Marker>(), second);
  // Works without a frame step, so the remembered answer has to be dropped inside the call; a
  // stale one would point to a destroyed component.
  eng::Engine::DestroyImmediate(second);
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(go->GetComponent<OtherMarker>(), other);
}

}  // namespace
