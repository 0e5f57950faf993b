#pragma once
// The Animator's assets: keyframed clips (float curves bound to a child path
// and a property, sprite keys, timed events) and controllers (named states,
// parameters and the transitions between states).
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "engine/sprite/Sprite.h"

namespace eng {

// Properties a binding can drive (on the object at `path` below the animator):
//   "position.x" "position.y" "position.z"   local position
//   "rotation"                               local rotation about z, degrees
//   "scale.x" "scale.y"                      local scale
//   "active"                                 object active when > 0.5
//   "color.r" "color.g" "color.b" "color.a"  SpriteRenderer colour
//   "sprite"                                 SpriteRenderer sprite: index into the clip's sprites
// Any other name goes to a handler registered with Animator::SetPropertyHandler.
struct AnimationBinding {
  std::string path;
  std::string property;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;  // delivered as a message to the animator's object
  std::any parameter;
};

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<AnimationClip>;

class AnimationClip {
 public:
  std::string name;
  bool loop = true;
  std::vector<AnimationBinding> bindings;
  std::vector<SpritePtr> sprites;
  std::vector<AnimationEvent> events;  // kept in time order by AddEvent

  // Length in seconds: set explicitly, else the last key or event time.
  float length() const;
  void SetLength(float s) { length_ = s; }
  void SetCurve(std::string path, std::string property, AnimationCurve curve);
  void AddEvent(AnimationEvent e);

  // {"name", "loop", "length", "curves": [{"path", "property", "keys": [...]}],
  //  "events": [{"time", "function", "float"|"int"|"string"|"bool"}]}
  // A curve may instead give evenly spaced samples: {"path", "property",
  // "interval": seconds, "values": [...]}, smooth through every sample (a loop's
  // ends share their slope when the first and last samples are equal).
  static AnimationClipPtr FromJson(const json& j, std::string* error = nullptr);

 private:
  float length_ = -1;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorBlendTree;
using AnimatorBlendTreePtr = std::shared_ptr<AnimatorBlendTree>;

// One motion of a blend: a clip or a nested blend, placed at a threshold.
struct AnimatorBlendChild {
  float threshold = 0;
  AnimationClipPtr clip;
  AnimatorBlendTreePtr tree;
};

// A one-parameter blend: the parameter's value weighs the two children whose
// thresholds enclose it (children kept in threshold order); outside the range
// the nearest child plays alone. All children share the state's normalised
// time; the state lasts the weighted mean of their lengths.
struct AnimatorBlendTree {
  std::string parameter;
  std::vector<AnimatorBlendChild> children;
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;  // may be empty (a state that only waits)
  AnimatorBlendTreePtr blend;  // when set, plays instead of clip
  float speed = 1;
  std::string speedParameter;  // a float parameter multiplying speed, when set
};

struct AnimatorTransition {
  std::string from;  // "" or "Any State": from any state but the target
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state
};

class AnimatorController;
using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // "" : the first state

  AnimatorState& AddState(std::string stateName, AnimationClipPtr clip = nullptr);
  void AddParameter(std::string paramName, AnimatorParameterType type);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  const AnimatorState* FindState(std::string_view stateName) const;
  const AnimatorState* FindStateByHash(int hash) const;  // short or full-path hash
  const AnimatorParameter* FindParameter(std::string_view paramName) const;

  // {"name", "default", "parameters": [{"name", "type": "float|int|bool|trigger", "default"}],
  //  "clips": {"<name>": {...}, ...},
  //  "states": [{"name", "clip": {...} or "<clip name>", "speed", "speedParameter",
  //              "blend": {"parameter", "children": [{"threshold", "clip" or "blend"}]}}],
  //  "transitions": [{"from", "to", "exitTime", "conditions": [{"mode", "parameter", "threshold"}]}]}
  static AnimatorControllerPtr FromJson(const json& j, std::string* error = nullptr);
};

// Name hashes as the game stores them (CRC-32 of the UTF-8 name, as int).
int AnimatorStringToHash(std::string_view name);
// The layer-qualified name of a state on the only layer: "Base Layer.<name>".
std::string AnimatorFullPath(std::string_view stateName);

}  // namespace eng
