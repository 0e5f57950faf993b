/*
 * Drives animators through small controllers, one built by hand and the others parsed from JSON,
 * and checks what comes out: transforms, a sprite's alpha, messages and state info. A controller
 * holds the states, parameters and transitions; the animator on a GameObject plays it and writes
 * the curves to that object and its named children. Time moves either by whole engine frames or by
 * Play and Advance, which pose the object without a frame. Clip events arrive as messages, so
 * small listener components record them for the checks. The last part feeds the parser malformed
 * controllers and expects a refusal with a message.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class AnimatorTest : public test::EngineTest {
 protected:
  // "Idle" (loops 1 s: child "Arm" rotates 0 -> 90, event "Step" at 0.5 s),
  // "Jump" (0.5 s, once: y 0 -> 2, event "Land" at the end); Idle -> Jump on
  // the trigger "jump", Jump -> Idle at its end when "grounded".
  AnimatorControllerPtr MakeController() {
    auto idle = std::make_shared<AnimationClip>();
    idle->name = "idle";
    idle->SetCurve("Arm", "rotation", AnimationCurve::Linear(0, 0, 1, 90));
    idle->AddEvent({0.5f, "Step", 7});
    auto jump = std::make_shared<AnimationClip>();
    jump->loop = false;
    // The empty path addresses the animator's own object, while "Arm" above names a child. The
    // clip gets no explicit length, so its end is the last key at 0.5 s.
    jump->SetCurve("", "position.y", AnimationCurve::Linear(0, 0, 0.5f, 2));
    jump->AddEvent({0.5f, "Land", {}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", idle);
    c->AddState("Jump", jump).speedParameter = "jumpSpeed";
    c->AddParameter("jump", AnimatorParameterType::Trigger);
    c->AddParameter("grounded", AnimatorParameterType::Bool);
    c->AddParameter("jumpSpeed", AnimatorParameterType::Float);
    // back() is "jumpSpeed" only because it was added last; a parameter added after it would take
    // this default instead. At 1 the jump plays at its normal pace until a test changes it.
    c->parameters.back().defaultFloat = 1;
    c->AddTransition("Idle", "Jump").conditions.push_back({AnimatorConditionMode::If, "jump", 0});
    auto& back = c->AddTransition("Jump", "Idle");
    back.hasExitTime = true;
    // Exit time is in clip lengths, not seconds: 1 is the end of the 0.5 s jump. The condition
    // must hold as well, so an ungrounded body stays in "Jump" past that point.
    back.exitTime = 1;
    back.conditions.push_back({AnimatorConditionMode::If, "grounded", 0});
    return c;
  }
};

struct EventLog : Component {
  std::vector<std::string> got;
  int stepValue = 0;
  void Awake() override {
    HandleMessage("Step", [this](const std::any& v) {
      got.push_back("Step");
      // The pointer form of any_cast gives null on another payload type instead of throwing, so
      // stepValue changes only when the event's int arrives.
      if (auto* i = std::any_cast<int>(&v)) stepValue = *i;
    });
    HandleMessage("Land", [this](const std::any&) { got.push_back("Land"); });
  }
};

}  // namespace

TEST_F(AnimatorTest, StatesCurvesEventsAndTransitions) {
  GameObject* body = GameObject::Create("Body");
  GameObject* arm = GameObject::Create("Arm", body);
  auto* log = body->AddComponent<EventLog>();
  auto* an = body->AddComponent<Animator>();
  // The default state is entered here, before any frame runs. No default is named, and "Idle" was
  // the first state added.
  an->SetController(MakeController());
  EXPECT_TRUE(an->GetCurrentAnimatorStateInfo().IsName("Idle"));
  EXPECT_TRUE(an->GetCurrentAnimatorStateInfo().IsName("Base Layer.Idle"));
  step(15, 1.0f / 60);  // 0.25 s
  EXPECT_NEAR(arm->transform().localRotation(), 22.5f, 0.5f);
  step(30, 1.0f / 60);  // 0.75 s: passed the event once
  ASSERT_EQ(log->got.size(), 1u);
  EXPECT_EQ(log->stepValue, 7);
  // 105 frames in all. The second "Step" falls at 1.5 s, and normalizedTime keeps counting whole
  // loops rather than wrapping to 0.75.
  step(60, 1.0f / 60);  // 1.75 s: looped, event again
  EXPECT_EQ(log->got.size(), 2u);
  EXPECT_NEAR(an->GetCurrentAnimatorStateInfo().normalizedTime, 1.75f, 0.02f);

  an->SetTrigger("jump");
  step();
  auto info = an->GetCurrentAnimatorStateInfo();
  EXPECT_EQ(info.name, "Jump");
  EXPECT_EQ(info.fullPathHash, AnimatorStringToHash("Base Layer.Jump"));
  EXPECT_FALSE(an->GetBool("jump"));  // the trigger was consumed
  an->SetFloat("jumpSpeed", 2);       // the state's speed parameter doubles it
  step(15, 1.0f / 60);                // 0.25 s at double speed ends the clip
  EXPECT_NEAR(body->transform().localPosition().y, 2, 1e-3f);
  EXPECT_EQ(log->got.back(), "Land");
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo().name, "Jump");  // not grounded yet: holds the last pose
  an->SetBool("grounded", true);
  // The exit time passed in an earlier frame still counts, so one frame with the condition met is
  // enough to leave.
  step();
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(AnimatorTest, PlayByNameAndHashWithWrongParametersIgnored) {
  GameObject* body = GameObject::Create("Body");
  auto* an = body->AddComponent<Animator>();
  an->SetController(MakeController());
  // The second argument is a fraction of the clip: 0.5 is 0.25 s into the jump, where y is 1. As
  // seconds it would be the end, with y at 2. The pose is written at once, without a step.
  an->Play("Jump", 0.5f);
  EXPECT_NEAR(body->transform().localPosition().y, 1, 1e-3f);
  an->Play(AnimatorStringToHash("Base Layer.Idle"));
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo().name, "Idle");
  an->Play("Nope");  // warns, keeps the state
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo().name, "Idle");
  an->SetFloat("grounded", 3);  // wrong type: refused
  an->SetFloat("missing", 1);
  EXPECT_FALSE(an->GetBool("grounded"));
  EXPECT_FALSE(an->HasParameter("missing"));
  EXPECT_TRUE(an->HasParameter("jumpSpeed"));
  EXPECT_FLOAT_EQ(an->GetFloat("jumpSpeed"), 1);
}

TEST_F(AnimatorTest, ControllerFromJsonAndErrors) {
  json j = json::parse(R"({"name": "Blink", "default": "Open",
    "parameters": [{"name": "closed", "type": "bool"}],
    "states": [
      {"name": "Open", "clip": {"curves": [{"property": "color.a", "keys": [{"time": 0, "value": 1}]}]}},
      {"name": "Shut", "clip": {"loop": false, "length": 0.2,
        "curves": [{"property": "color.a", "keys": [{"time": 0, "value": 0.2}]}],
        "events": [{"time": 0.1, "function": "Blinked", "string": "x"}]}}],
    "transitions": [{"from": "Open", "to": "Shut", "conditions": [{"mode": "if", "parameter": "closed"}]}]})");
  std::string err;
  auto c = AnimatorController::FromJson(j, &err);
  ASSERT_TRUE(c) << err;
  // The given length wins over the keys, whose last one is at 0.
  EXPECT_FLOAT_EQ(c->FindState("Shut")->clip->length(), 0.2f);
  GameObject* eye = GameObject::Create("Eye");
  auto* sr = eye->AddComponent<SpriteRenderer>();
  auto* an = eye->AddComponent<Animator>();
  an->SetController(c);
  an->SetBool("closed", true);
  step();
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo().name, "Shut");
  EXPECT_NEAR(sr->color.a, 0.2f, 1e-4f);
  for (const char* bad : {R"({"states": 3})", R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})",
                          R"({"states": [{"name": "A", "clip": {"curves": [{"keys": []}]}}]})",
                          R"({"states": [{"name": "A"}], "parameters": [{"name": "p", "type": "vector"}]})"}) {
    // Cleared for each input, so a message left by the one before can't pass for this one's.
    err.clear();
    EXPECT_FALSE(AnimatorController::FromJson(json::parse(bad), &err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}

namespace {

class StepCounter : public Component {
 public:
  int steps = 0;
  void Awake() override {
    HandleMessage("Step", [this](const std::any&) { ++steps; });
  }
};

// A state that blends "Left" (x at 0, a "Step" at its middle) and "Right" (x
// sampled 10, 15, 20 over 1 s) on "side", nested under a blend on "lift" whose
// far end is "Up" (only y, at 4, over 2 s).
TEST_F(AnimatorTest, BlendTreesMixTheirClipsByTheParameters) {
  // Parameters without a type are floats. "Up" is listed before the child with the lower
  // threshold, so the blend has to go by threshold and not by listing order.
  json j = json::parse(R"({"parameters": [{"name": "side"}, {"name": "lift"}],
    "clips": {
      "Left": {"length": 1, "curves": [{"path": "Bone", "property": "position.x", "interval": 1, "values": [0, 0]}],
               "events": [{"time": 0.5, "function": "Step", "bool": true}]},
      "Right": {"length": 1, "curves": [{"path": "Bone", "property": "position.x", "interval": 0.5, "values": [10, 15, 20]}]},
      "Up": {"length": 2, "curves": [{"path": "Bone", "property": "position.y", "keys": [{"time": 0, "value": 4}]}]}},
    "states": [{"name": "Move", "blend": {"parameter": "lift", "children": [
      {"threshold": 1, "clip": "Up"},
      {"threshold": 0, "blend": {"parameter": "side", "children": [{"threshold": 0, "clip": "Left"}, {"threshold": 2, "clip": "Right"}]}}]}}]})");
  std::string err;
  auto c = AnimatorController::FromJson(j, &err);
  ASSERT_TRUE(c) << err;
  GameObject* root = GameObject::Create("Root");
  GameObject* bone = GameObject::Create("Bone", root);
  auto* counter = root->AddComponent<StepCounter>();
  auto* an = root->AddComponent<Animator>();
  an->SetController(c);
  // Side 0.5 lies a quarter of the way from threshold 0 to 2, so x is 0.25 * 10 = 2.5. Sides 5 and
  // -1 are held at the end clips.
  struct Case {
    float side, lift, x;
  } cases[] = {{0, 0, 0}, {0.5f, 0, 2.5f}, {2, 0, 10}, {5, 0, 10}, {-1, 0, 0}, {2, 0.5f, 10}, {2, 1, 10}};
  for (const auto& k : cases) {
    an->SetFloat("side", k.side);
    an->SetFloat("lift", k.lift);
    // Reset before Play writes the pose, so an axis that no clip keys reads 0 and not the previous
    // case's value.
    bone->transform().SetLocalPosition({});
    an->Play("Move", 0);
    // A property is mixed among the clips that key it: "Up" keys only y.
    EXPECT_NEAR(bone->transform().localPosition().x, k.lift < 1 ? k.x : 0, 1e-4f) << k.side << " " << k.lift;
    EXPECT_NEAR(bone->transform().localPosition().y, k.lift > 0 ? 4 : 0, 1e-4f) << k.side << " " << k.lift;
  }
  // Samples join smoothly through every value; the state lasts the weighted mean of its clips.
  an->SetFloat("side", 2);
  an->SetFloat("lift", 0);
  an->Play("Move", 0.5f);
  EXPECT_NEAR(bone->transform().localPosition().x, 15, 1e-4f);
  an->SetFloat("lift", 0.5f);
  // Half of the side blend's 1 s and half of the 2 s of "Up". The length follows the parameter
  // without another Play.
  EXPECT_NEAR(an->GetCurrentAnimatorStateInfo().length, 1.5f, 1e-4f);
  // Events come from the heaviest clip only.
  an->SetFloat("lift", 0);
  // "Left" weighs 0.75 here, so its event at 0.5 s is sent.
  an->SetFloat("side", 0.5f);
  an->Play("Move", 0);
  an->Advance(0.6f);
  EXPECT_EQ(counter->steps, 1);
  an->SetFloat("side", 1.5f);
  // Rewound so that 0.5 s is passed again; now "Left" weighs only 0.25 and its event stays silent.
  an->Play("Move", 0);
  an->Advance(0.6f);
  EXPECT_EQ(counter->steps, 1);
}

TEST_F(AnimatorTest, BadBlendsAndSampledCurvesAreRefused) {
  std::string deep = R"({"parameter": "p", "children": [{"threshold": 0, "clip": {}}]})";
  // Twelve wraps around the innermost blend make thirteen levels. Each level has a threshold and
  // the declared parameter "p", leaving the depth as what stands out.
  for (int i = 0; i < 12; ++i) deep = R"({"parameter": "p", "children": [{"threshold": 0, "blend": )" + deep + "}]}";
  const std::string bad[] = {
      R"({"parameters": [{"name": "p"}], "states": [{"name": "A", "clip": "Nope"}]})",
      R"({"parameters": [{"name": "p"}], "states": [{"name": "A", "blend": {"parameter": "q", "children": [{"threshold": 0, "clip": {}}]}}]})",
      R"({"parameters": [{"name": "p"}], "states": [{"name": "A", "blend": {"parameter": "p", "children": []}}]})",
      R"({"parameters": [{"name": "p"}], "states": [{"name": "A", "blend": {"parameter": "p", "children": [{"clip": {}}]}}]})",
      R"({"states": [{"name": "A", "clip": {"curves": [{"property": "rotation", "interval": 0, "values": [1, 2]}]}}]})",
      R"({"states": [{"name": "A", "clip": {"curves": [{"property": "rotation", "interval": 0.1, "values": []}]}}]})",
      R"({"states": [{"name": "A", "clip": {"curves": [{"property": "rotation", "interval": 0.1, "values": [1, "x"]}]}}]})",
      R"({"states": [{"name": "A", "clip": {"curves": [{"property": "rotation", "values": [1, 2]}]}}]})",
      R"({"parameters": [{"name": "p"}], "states": [{"name": "A", "blend": )" + deep + "}]}",
  };
  for (const std::string& b : bad) {
    std::string err;
    // The texts are well-formed JSON, so parse succeeds and the refusal comes from FromJson.
    EXPECT_FALSE(AnimatorController::FromJson(json::parse(b), &err)) << b;
    EXPECT_FALSE(err.empty()) << b;
  }
}

}  // namespace
