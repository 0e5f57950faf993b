#pragma once
// A survivor's note lying in the world: used within reach by a player who can
// read, its quotation opens in the story panel while the game runs in slow
// motion, and normal speed returns once the panel closes.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Font.h"

namespace eng {
class GameObject;
}

class SurvivorNote : public eng::Component {
 public:
  static constexpr float kReadDistance = 6;
  static constexpr const char* kUseKey = "readnote";

  std::string loreString;
  eng::SpritePtr loreSprite;
  eng::FontPtr fontAsset;               // the template's font unless the writer picks one of fonts
  std::array<eng::FontPtr, 3> fonts{};  // experiment, zazav, dune

  // The world template's "note" entry: the note, its use action and the
  // writers' fonts ("fonts": three installed family names).
  static void Install(eng::GameObject* go, const eng::json& d);
  // Readies the writers' faces of a "note" entry. A face not known by name is
  // looked for among the installed fonts, whose first listing opens every one of
  // them: started on its own thread when the templates are registered, it stays
  // out of boot and out of the frame that places a layer's first note (which
  // then opens only the faces themselves).
  static void PrepareFonts(const eng::json& d);

  // Waits while a story panel shows, then sets the normal speed and shows the
  // alert of `alertwhenend` (an "other" key; empty for none).
  static eng::Routine ChangeTimeScaleWhenFinishedReading(std::string alertwhenend);
  void Read();

  void Awake() override;
  void Start() override;
};
