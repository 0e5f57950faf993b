#pragma once
// A studio project: the clip's length and frame rate and its time-stamped
// lists. Stored as one JSON object whose member names and order are the field
// names and order below.
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

struct ZQAnimatorTransformKey {
  float time = 0;
  eng::Vector3 position{0, 0, 0};
  float rotation = 0;
  eng::Vector3 scale{1, 1, 1};
};

struct ZQAnimatorLimbKey {
  float time = 0;
  std::string limb;
  float rotation = 0;
};

struct ZQAnimatorCameraKey {
  float time = 0;
  eng::Vector3 position{0, 0, 0};
  float orthographicSize = 5;
};

struct ZQAnimatorMediaRecord {
  std::string kind;  // "audio" or "image"
  std::string path;
  float time = 0;
  bool background = false;
  float duration = 0;
};

struct ZQAnimatorParticleRecord {
  std::string preset;
  float time = 0;
  eng::Vector3 position{0, 0, 0};
};

struct ZQAnimatorAnimationEvent {
  float time = 0;
  std::string clipName;
  float duration = 0;
  bool arms = false;
};

struct ZQAnimatorProjectData {
  std::string projectName = "My Animation";
  float duration = 30;
  int fps = 30;
  int aspectWidth = 16;
  int aspectHeight = 9;
  std::vector<ZQAnimatorAnimationEvent> animations;
  std::vector<ZQAnimatorTransformKey> transforms;
  std::vector<ZQAnimatorLimbKey> limbs;
  std::vector<ZQAnimatorCameraKey> camera;
  std::vector<ZQAnimatorMediaRecord> media;
  std::vector<ZQAnimatorParticleRecord> particles;

  // Entries a file may carry per list; a longer list is refused whole.
  static constexpr size_t kMaxListEntries = 200000;

  eng::json ToJson() const;
  std::string ToText() const;  // indented
  // Members the record does not know are ignored and missing ones keep their
  // defaults. Throws std::runtime_error naming the member for a value of the
  // wrong type, a number that is not finite or out of range, or a list that is
  // too long.
  static ZQAnimatorProjectData FromJson(const eng::json& j);
  // Parses a file's text. False with *error for text that is not JSON or not a
  // project; an empty text gives a new default project.
  static bool FromText(const std::string& text, ZQAnimatorProjectData& out, std::string* error);
};
