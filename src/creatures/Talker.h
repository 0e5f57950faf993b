#pragma once
// The speech component of a speaking character (the player's body, traders):
// one line at a time typed out above the speaker with voice blips and mouth
// movement; for a body it refuses lines in some states, distorts them (full
// mouth, brain damage, under water) and says timed remarks by priority.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

class Body;
class Limb;
class TraderScript;
namespace eng {
class AudioClip;
class TextRenderer;
}  // namespace eng

class Talker : public eng::Component {
 public:
  static constexpr const char* kTextTemplate = "special/ExpTalkText";

  eng::Handle<eng::TextRenderer> text;  // on its own object, which may go first
  Body* body = nullptr;
  float timeSinceTalked = 0;
  std::string currentString;
  float newTalkTime = 0;
  std::string lastLineType;
  bool wasConscious = true;
  static std::u32string fullMouthChars, underwaterChars;
  static bool updatedChars;
  int lastStringProgress = -1;
  bool hiddenForTrade = false;  // the line is switched off while the trade panel shows it
  std::shared_ptr<eng::AudioClip> talkSoundCustom;
  TraderScript* trader = nullptr;
  float talkTimeMult = 0;
  bool isSoundGlobal = false;

  void Talk(const std::vector<std::string>& lines, Limb* limb, bool force, bool resetTalkTimer);
  void Talk(const std::string& text, Limb* limb, bool force, bool resetTalkTimer);
  void TalkDelayed(float delay, const std::string& text, Limb* limb, bool force, bool resetTalkTimer,
                   int layerRestrict);
  void TalkDelayed(float delay, const std::vector<std::string>& lines, Limb* limb, bool force, bool resetTalkTimer,
                   int layerRestrict);
  void EatGood();
  void EatMediocre();
  void EatBad();
  void RefuseEat();
  void TalkGlass();
  void Vomit();
  void VomitBlood();
  void PromptTraderResponse(const std::string& textType);
  void PromptTalk() { timeSinceTalked = 999; }
  void Skip() { timeSinceTalked = 999; }
  bool FinishedTalking() const;
  // The characters shown now.
  std::string visibleText() const;

  bool impairedSpeech() const;
  bool brainDamaged() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  eng::Routine Delayed(float delay, std::string text, Limb* limb, bool force, bool reset, int layer);
  eng::Routine WakeUp();
  void TimedRemarks();
  void Say(const std::string& key, Limb* limb = nullptr);
  std::string Distort(std::string line) const;
};
