#pragma once
// A simple keyframe animator: one layer of named states from a controller,
// float / int / bool / trigger parameters, transitions (conditions, exit
// time; switches are instant), clip curves (or the weighted mix of a state's
// blend) applied to the object and its children, and clip events delivered as
// messages when the playhead passes them (from the heaviest clip of a blend).
// It evaluates in Update with a late execution order, so LateUpdate sees the pose.
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class GameObject;

struct AnimatorStateInfo {
  std::string name;
  int shortNameHash = 0;
  int fullPathHash = 0;
  float normalizedTime = 0;  // grows past 1 while a looping state repeats
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const {
    return n == name || n == AnimatorFullPath(name);
  }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  static constexpr int kExecutionOrder = 10000;
  int ExecutionOrder() const override { return kExecutionOrder; }

  const AnimatorControllerPtr& controller() const { return controller_; }
  // Sets the controller, its parameters' defaults and its default state.
  void SetController(AnimatorControllerPtr c);

  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  bool HasParameter(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int v);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool v);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Starts a state; normalizedTime NaN keeps the current time when the state
  // is already playing, otherwise starts at 0. Unknown states log a warning.
  void Play(std::string_view state, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
  void Play(int stateHash, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
  // Switches at once (no blending) starting at normalizedOffset.
  void CrossFade(std::string_view state, float /*duration*/, float normalizedOffset = 0) {
    Play(state, normalizedOffset);
  }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool HasState(std::string_view state) const;

  // Advances by dt seconds now (also what Update does with the frame's delta).
  void Advance(float dt);
  // Applies the current pose without advancing.
  void Evaluate();

  // Handler for a binding property outside the built-in set.
  using PropertyHandler = std::function<void(GameObject* target, float value)>;
  static void SetPropertyHandler(const std::string& property, PropertyHandler h);

  void Start() override;
  void Update() override;

 private:
  struct Param {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Leaf {
    const AnimationClip* clip;
    float weight;
  };
  // A value being mixed for one property of one object.
  struct Mix {
    GameObject* target;
    const std::string* property;
    const AnimationClip* clip;
    float sum, weight, best, bestWeight;
  };
  Param* FindParam(std::string_view n, AnimatorParameterType t);
  void CollectLeaves(const AnimatorBlendTree& tree, float weight, int depth);
  // The current state's clips with their weights (one clip at weight 1 when it has no blend).
  const std::vector<Leaf>& Leaves();
  float StateLength();
  bool StateLoops();
  // The object each binding of a clip drives, found once.
  // The object a binding animates, found once and kept in the clip's `cache` (one entry a binding).
  GameObject* Target(std::vector<Handle<GameObject>>& cache, const AnimationClip& clip, size_t binding);
  const Param* FindParam(std::string_view n) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Enter(const AnimatorState* s, float normalizedTime);
  void FireEvents(float from, float to);
  float StateSpeed() const;

  AnimatorControllerPtr controller_;
  // In name order, in one block: each animator of a crowd has its own, and
  // a tree's scattered nodes missed the caches at each of a frame's lookups.
  using NamedParam = std::pair<std::string, Param>;
  std::vector<NamedParam> params_;
  // The parameter named `n`, or null.
  Param* ParamNamed(std::string_view n);
  const Param* ParamNamed(std::string_view n) const;
  const AnimatorState* state_ = nullptr;
  float norm_ = 0;  // normalised time in the state (unwrapped)
  std::vector<Leaf> leaves_;
  std::vector<Mix> mix_;
  // The found targets of each clip played so far: the clips in one small block
  // searched in turn, their lists beside (a hash map's nodes missed the caches
  // in a crowd, once a clip a frame).
  std::vector<const AnimationClip*> targetClips_;
  std::vector<std::vector<Handle<GameObject>>> targets_;
  std::vector<Handle<GameObject>>& TargetsOf(const AnimationClip& clip);
  bool started_ = false;
};

}  // namespace eng
