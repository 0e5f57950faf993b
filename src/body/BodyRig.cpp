/*
 * Makes a second, purely animated copy of the limb layout and reads poses back from it in one
 * common frame. Build hangs a plain bone object for each limb under the rig and stores it in the
 * limb's animLimb; Pose later follows that pointer. Both use index 1 as the upper torso, so the
 * limb array has to keep the order of the template rows.
 */
#include "body/BodyRig.h"

#include <cmath>

#include "body/AnimBody.h"
#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"

namespace body_rig {

namespace {

constexpr size_t kUpTorso = 1;
constexpr size_t kMaxControllerBytes = 4u << 20;

// A failure at any stage ends in the one log line below: error starts as "missing" for an
// unreadable file and is replaced by the message of the JSON parser or of FromJson.
eng::AnimatorControllerPtr Load(const char* file) {
  const auto path = eng::Files::AssetsDir() / file;
  std::string error = "missing";
  if (auto text = eng::Files::ReadText(path, kMaxControllerBytes)) {
    std::string parseError;
    eng::json j = eng::ParseJson(*text, &parseError);
    if (!parseError.empty()) error = parseError;
    else if (auto c = eng::AnimatorController::FromJson(j, &error)) return c;
  }
  eng::Log::Error("Animator controller \"" + path.string() + "\" could not be read (" + error +
                  "); the body keeps its template pose");
  return nullptr;
}

}  // namespace

// The local static also keeps a null result, so a bad file is read and logged once, not for each
// new body.
const eng::AnimatorControllerPtr& BodyController() {
  static const eng::AnimatorControllerPtr c = Load(kBodyControllerFile);
  return c;
}

const eng::AnimatorControllerPtr& ArmsController() {
  static const eng::AnimatorControllerPtr c = Load(kArmsControllerFile);
  return c;
}

void Build(Body& body, eng::GameObject* root, const std::array<Limb*, 15>& limbs) {
  const auto& rows = BodyTemplate::Get().limbs;
  eng::GameObject* rig = eng::GameObject::Create("Rig", root);
  eng::GameObject* arms = eng::GameObject::Create("Arms", rig);
  const eng::Vector2 upTorso = rows.size() > kUpTorso ? rows[kUpTorso].pos : eng::Vector2{};
  arms->transform().SetLocalPosition({upTorso.x, upTorso.y, 0});
  for (size_t i = 0; i < limbs.size() && i < rows.size(); ++i) {
    if (!limbs[i]) continue;
    const bool arm = rows[i].isArm;
    eng::GameObject* bone = eng::GameObject::Create(rows[i].name, arm ? arms : rig);
    // Arm bones hang under "Arms", which already sits at the upper torso, so its place is taken
    // off: torso (0, 0.5) and arm (0.3, 0.6) give a local (0.3, 0.1).
    const eng::Vector2 p = arm ? rows[i].pos - upTorso : rows[i].pos;
    bone->transform().SetLocalPosition({p.x, p.y, 0});
    limbs[i]->animLimb = bone;
  }
  // The clips' footstep events are messages to the animator's own object.
  rig->AddComponent<AnimBody>()->body = &body;
  body.bodyAnimator = rig->AddComponent<eng::Animator>();
  body.armsAnimator = arms->AddComponent<eng::Animator>();
  if (BodyController()) body.bodyAnimator->SetController(BodyController());
  if (ArmsController()) body.armsAnimator->SetController(ArmsController());
}

// When it returns false, *out is left as it was.
bool Pose(const std::array<Limb*, 15>& limbs, size_t i, BonePose* out) {
  const Limb* l = i < limbs.size() ? limbs[i] : nullptr;
  if (!l || !l->animLimb) return false;
  const eng::Transform& t = l->animLimb->transform();
  const eng::Vector3 p = t.localPosition();
  *out = {{p.x, p.y}, t.localRotation()};
  if (!l->isArm) return true;
  // Arm bones are keyed in the upper torso's frame.
  const Limb* up = limbs[kUpTorso];
  if (!up || !up->animLimb) return true;
  const eng::Transform& ut = up->animLimb->transform();
  const eng::Vector3 u = ut.localPosition();
  const float r = ut.localRotation() * 0.01745329f, c = std::cos(r), s = std::sin(r);
  // Turns the arm's offset by the torso's angle, then adds the torso's place: torso at (0, 1)
  // turned 90 degrees and arm at (1, 0) give (0, 2).
  out->pos = {u.x + p.x * c - p.y * s, u.y + p.x * s + p.y * c};
  out->angle += ut.localRotation();
  return true;
}

}  // namespace body_rig
