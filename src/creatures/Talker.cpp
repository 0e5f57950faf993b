/*
 * Types out spoken lines character by character above a speaker, which is either a body or
 * something without one, such as a trader. Talk chooses and garbles a line and sets
 * timeSinceTalked to zero; Update advances that clock, shows as many characters as it allows,
 * plays the voice and clears the line at the end; LateUpdate places the text. For a body,
 * TimedRemarks also starts lines from the body's condition. The sinks let other subsystems make a
 * body speak, and a new line replaces the current one without queueing.
 */
#include "creatures/Talker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cwctype>
#include <limits>

#include "additions/ZQSelfDestructSpeechGuard.h"
#include "multiplayer/online/ZQPlazaEntry.h"
#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/EndLabScript.h"
#include "creatures/TraderScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "player/PlayerCamera.h"
#include "substances/Painkillers.h"
#include "world/WorldGeneration.h"
#include "world/WorldServices.h"

std::u32string Talker::fullMouthChars, Talker::underwaterChars;
bool Talker::updatedChars = false;

namespace {

// The constant exists for its initialiser, which registers the reset during program start. After a
// reset the next talker's Start reads the character sets again.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("Talker", [] {
    Talker::fullMouthChars.clear();
    Talker::underwaterChars.clear();
    Talker::updatedChars = false;
  });
  return true;
}();

// Lines are handled as code points, so that lengths, positions and typing speed count characters
// and not bytes of UTF-8.
std::u32string ToU32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out.push_back(eng::NextCodePoint(s, i));
  return out;
}
std::string ToU8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += eng::EncodeUtf8(c);
  return out;
}
bool IsLetter(char32_t c) { return c < 0x110000 && std::iswalpha(wint_t(c)); }
bool IsLower(char32_t c) { return std::iswlower(wint_t(c)); }
bool IsUpper(char32_t c) { return std::iswupper(wint_t(c)); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsSpace(char32_t c) { return std::iswspace(wint_t(c)); }

template <class T>
const T& Pick(const std::vector<T>& v) {
  // The list must not be empty. The integer Range leaves out its upper bound, so passing the size
  // keeps the index valid.
  return v[size_t(eng::Random::Range(0, int(v.size())))];
}

std::string ReplaceLimb(std::string line, const Limb* limb) {
  if (!limb) return line;
  std::string name = eng::ToLower(limb->shortName);
  for (size_t p; (p = line.find("<limb>")) != std::string::npos;) line.replace(p, 6, name);
  return line;
}

float Painkilled(const Body* b) {
  if (!b || !b->gameObject()) return 0;
  auto* p = b->gameObject()->GetComponent<Painkillers>();
  return p ? p->actualOpiateReception : 0;
}
// Kept apart from Painkilled because a reading of 0 does not tell whether the component exists;
// the withdrawal and opiated remarks test both.
bool HasPainkillers(const Body* b) { return b && b->gameObject() && b->gameObject()->GetComponent<Painkillers>(); }

// The player's body speaks the remarks other subsystems ask for.
Talker* PlayerTalker() {
  Body* b = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  return b ? b->talker : nullptr;
}

void InstallSinks() {
  // The sinks capture nothing and look the talker up at each call, so it does not matter which
  // body's Awake installed them last.
  body_services::SetRemarkSink([](const body_services::Remark& r) {
    if (Talker* t = PlayerTalker()) {
      if (r.characterLine) t->Talk(Locale::GetCharacter(r.text), nullptr, false, false);
      else t->Talk(r.text, nullptr, false, false);
    }
  });
  body_services::SetTalkerReactionSink([](const std::string& method) {
    Talker* t = PlayerTalker();
    if (!t) return;
    if (method == "Vomit") t->Vomit();
    else if (method == "VomitBlood") t->VomitBlood();
    else if (method == "TalkGlass") t->TalkGlass();
  });
  // This one speaks through the body it is given, not through the player's. A name without a case
  // of its own is used directly as the character text key.
  world_services::SetBodyRemarkSink([](Body* body, const std::string& what) {
    Talker* t = body ? body->talker : nullptr;
    if (!t) return;
    if (what == "eatGood") t->EatGood();
    else if (what == "eatMediocre") t->EatMediocre();
    else if (what == "eatBad") t->EatBad();
    else if (what == "refuseEat") t->RefuseEat();
    else if (what == "scream") t->Talk(Locale::GetCharacter("fallscream"), nullptr, false, false);
    else t->Talk(Locale::GetCharacter(what), nullptr, false, false);
  });
}

}  // namespace

void Talker::Awake() {
  body = gameObject()->GetComponent<Body>();
  if (body) {
    body->talker = this;
    InstallSinks();
  }
}

void Talker::OnDestroy() {
  // Another talker may have taken over the body since, and its pointer must survive.
  if (body && body->talker == this) body->talker = nullptr;
  if (text) {
    text->text.clear();
    // The text floats on its own object; it goes with its speaker.
    if (!eng::Engine::IsUnloadingScene()) eng::Engine::Destroy(text->gameObject());
    text = nullptr;
  }
}

void Talker::Start() {
  if (!updatedChars) {
    fullMouthChars = ToU32(Locale::GetOther("fullmouthchars"));
    underwaterChars = ToU32(Locale::GetOther("underwaterchars"));
    // A missing text comes back as its key; that is no character set.
    if (fullMouthChars == U"fullmouthchars") fullMouthChars.clear();
    if (underwaterChars == U"underwaterchars") underwaterChars.clear();
    updatedChars = true;
  }
  if (!body) body = gameObject()->GetComponent<Body>();
  currentString.clear();
  if (!text) {
    eng::GameObject* go = eng::GameObject::Create("TalkText");
    go->transform().SetPosition(transform().position());
    text = go->AddComponent<eng::TextRenderer>();
    text->size = 0.55f;
    text->sortingOrder = 3000;
    // Drawn after the light layer and the line-of-sight shade: readable in the dark, and whole
    // where a wall begins beside the speaker.
    text->lit = false;
  }
  text->text.clear();
  wasConscious = true;
  lastLineType.clear();
  lastStringProgress = -1;
}

// Used twice: Distort swaps letters because of it and Update picks the impaired voice. A speaker
// without a body is not impaired.
bool Talker::impairedSpeech() const {
  if (!body) return false;
  Limb* head = body->limbs[0];
  return body->HoldingItem(2) || (head && head->dislocated) || body->disfigured;
}

bool Talker::brainDamaged() const { return body && (body->brainHealth < 82.5f || body->strokeAmount > 20); }

std::string Talker::Distort(std::string line) const {
  std::u32string s = ToU32(line);
  // Lines opening with a bracket or an asterisk stay readable whatever the body's state; Update
  // also types them without a voice.
  if (s.empty() || s[0] == U'(' || s[0] == U'*') return line;
  // The original length bounds the loops below, so they end even though insertions make the string
  // longer.
  const size_t L = s.size();
  if (impairedSpeech()) {
    // A line of 40 characters gets 10 tries. A try is wasted on a space or sign, may hit the same
    // place twice, and cannot reach the last character of a longer line because Range excludes its
    // upper bound.
    for (int n = 0; n < L * 0.25f; ++n) {
      int p = s.size() > 1 ? eng::Random::Range(0, int(s.size()) - 1) : 0;
      char32_t c = s[size_t(p)];
      if (IsLetter(c) && !fullMouthChars.empty()) {
        char32_t r = fullMouthChars[size_t(eng::Random::Range(0, int(fullMouthChars.size())))];
        s[size_t(p)] = IsLower(c) ? r : char32_t(std::towupper(wint_t(r)));
      }
    }
  }
  if (brainDamaged()) {
    for (size_t i = 0; i < L && i < s.size(); ++i) {
      char32_t c = s[i];
      if (IsLetter(c) && eng::Random::value() < 0.12f) {
        std::u32string ins(1, c);
        // Range(1, 4) yields 1, 2 or 3, so the first extra roll adds a copy in two of three cases
        // and the second in one of three. One to three copies go in front of the letter: "no" can
        // become "nnnno".
        if (eng::Random::Range(1, 4) >= 2) ins.push_back(c);
        if (eng::Random::Range(1, 4) == 3) ins.push_back(c);
        s.insert(i, ins);
      }
      if (eng::Random::value() < 0.12f) s.insert(i, std::u32string(U"-") + s[i]);
      if (IsSpace(s[i]) && eng::Random::value() < 0.18f) s.insert(i, U"....");
    }
  }
  if (body && body->inWater && !body->hasScubaGear && !underwaterChars.empty()) {
    for (size_t i = 0; i < L && i < s.size(); ++i)
      if (IsLetter(s[i])) s[i] = underwaterChars[size_t(eng::Random::Range(0, int(underwaterChars.size())))];
  }
  return ToU8(s);
}

// The other ways of speaking in this class end here. Without a body a line skips the checks on
// consciousness, mind and mood and is not distorted.
void Talker::Talk(const std::vector<std::string>& lines, Limb* limb, bool force, bool resetTalkTimer) {
  if (lines.empty()) return;
  // In the plaza nobody speaks until the arena stands; such a line is dropped, not delayed.
  if (ZQPlazaEntrySpeechGuard::ShouldSuppress()) return;
  if (!body) {
    currentString = ReplaceLimb(Pick(lines), limb);
    if (text) text->text.clear();
    timeSinceTalked = 0;
    return;
  }
  if (!body->conscious()) return;
  if (body->brainHealth <= 50 || body->mindWipe) return;
  // Force overrides low mood and trauma, but not the checks above for consciousness, brain health
  // of 50 or less, and a wiped mind.
  if (!force && (body->totalHappiness() < -75 || body->traumaAmount > 80)) return;
  std::string line = Pick(lines);
  // During the lab escape a player carrying the cargo thinks of nothing else.
  if (EndLabScript::instance && EndLabScript::instance->doingEscape && body->hasCargo) {
    const bool combat = PlayerCamera::main && PlayerCamera::main->threatMusicTime > 0;
    const std::vector<std::string> escape = Locale::GetCharacter(combat ? "labcommentcombat" : "labcommentcalm");
    if (!escape.empty()) line = Pick(escape);
  }
  // The limb's name goes in first so that it is garbled along with the rest.
  currentString = Distort(ReplaceLimb(std::move(line), limb));
  if (text) text->text.clear();
  timeSinceTalked = 0;
  if (resetTalkTimer) newTalkTime = 0;
}

void Talker::Talk(const std::string& line, Limb* limb, bool force, bool resetTalkTimer) {
  if (ZQSelfDestructSpeechGuard::ShouldSuppressTalk(line)) return;
  Talk(std::vector<std::string>{line}, limb, force, resetTalkTimer);
}

eng::Routine Talker::Delayed(float delay, std::string line, Limb* limb, bool force, bool reset, int layer) {
  co_await eng::WaitSeconds(delay);
  // Compared after the wait, so a line meant for layer 2 is dropped if the player has left that
  // layer meanwhile. A layer of -1 means no restriction.
  int depth = WorldGeneration::world ? WorldGeneration::world->biomeDepth : -1;
  if (layer == -1 || depth == layer) Talk(line, limb, force, reset);
}

void Talker::TalkDelayed(float delay, const std::string& line, Limb* limb, bool force, bool resetTalkTimer,
                         int layerRestrict) {
  StartRoutine(Delayed(delay, line, limb, force, resetTalkTimer, layerRestrict));
}

void Talker::TalkDelayed(float delay, const std::vector<std::string>& lines, Limb* limb, bool force,
                         bool resetTalkTimer, int layerRestrict) {
  if (lines.empty()) return;
  // The choice among the lines is made now, not when the delay ends.
  TalkDelayed(delay, Pick(lines), limb, force, resetTalkTimer, layerRestrict);
}

void Talker::Say(const std::string& key, Limb* limb) { Talk(Locale::GetCharacter(key), limb, false, false); }

void Talker::EatGood() {
  if (!body) return;
  // Hunger counts upward to full: 99 praises the food, 110 says nothing and 125 says full.
  if (body->hunger >= 125) Say("full");
  else if (body->hunger < 100) Say("eatGood");
}
void Talker::EatMediocre() { Say(body && body->hunger >= 125 ? "full" : "eatMediocre"); }
void Talker::EatBad() { Say("eatBad"); }
void Talker::RefuseEat() { Say("refuseEat"); }
void Talker::TalkGlass() { Say("steponglass"); }
void Talker::Vomit() {
  Say("vomit");
  PromptTraderResponse("vomit");
}
void Talker::VomitBlood() {
  Say("vomitblood");
  PromptTraderResponse("vomitblood");
}

// Repeats Talk's limits on mood, trauma and a wiped mind, so the last trader does not answer a
// complaint that those limits held back.
void Talker::PromptTraderResponse(const std::string& textType) {
  if (!body || body->totalHappiness() < -75 || body->traumaAmount > 80 || body->mindWipe) return;
  if (!PlayerCamera::main || !PlayerCamera::main->lastTrader) return;
  PlayerCamera::main->lastTrader->PromptResponse(textType);
}

bool Talker::FinishedTalking() const {
  // Typing runs at 18 characters a second and the line then stays for 3 more seconds: 36
  // characters take 2 + 3 = 5. Update clears the line by the same sum, so the two must be changed
  // together.
  return timeSinceTalked > float(ToU32(currentString).size()) / 18.0f + 3;
}

std::string Talker::visibleText() const { return text ? text->text : std::string(); }

eng::Routine Talker::WakeUp() {
  co_await eng::WaitSeconds(1);
  Say("wakeup");
}

void Talker::Update() {
  auto* w = WorldGeneration::world;
  if (w && (w->generatingWorld || w->cutsceneActive)) return;
  // Real time is used, so slow motion does not slow the typing, and the cap of 0.2 keeps a long
  // frame from skipping much of a line.
  float dt = std::clamp(eng::Time::unscaledDeltaTime(), 0.0f, 0.2f);
  if (body) {
    TimedRemarks();
    // Consciousness works as a percentage: at 50, with talkTimeMult at 0, typing falls to 9
    // characters a second and the line stays up longer.
    timeSinceTalked += dt * body->consciousness * 0.01f * (1 + talkTimeMult);
    if (!body->conscious() && text && !text->text.empty()) {
      currentString.clear();
      text->text.clear();
    }
  } else {
    timeSinceTalked += (1 + talkTimeMult) * dt;
  }
  if (!currentString.empty()) {
    std::u32string s = ToU32(currentString);
    int n = std::clamp(int(timeSinceTalked * 18), 0, int(s.size()));
    if (text) text->text = ToU8(s.substr(0, size_t(n)));
    // The sound belongs to a change of the count, so it plays once per step and not on each frame.
    // If one frame reveals several characters, they share one sound.
    if (n != lastStringProgress) {
      // s[n] is the character about to appear; once all are shown, the last one is used so that
      // the index stays in range.
      char32_t c = s[size_t(std::min(n, int(s.size()) - 1))];
      if ((IsLetter(c) || IsDigit(c)) && s[0] != U'(' && s[0] != U'*') {
        if (body) {
          static const char* kVoices[3] = {"speech", "milspeech", "speechdune"};
          static const char* kImpaired[3] = {"speechbad", "milspeechbad", "speechdunebad"};
          if (body->charType >= 0 && body->charType <= 2) {
            eng::Vector3 p = transform().position();
            Sound::Play(impairedSpeech() ? kImpaired[body->charType] : kVoices[body->charType], {p.x, p.y});
          }
          body->eatTime = eng::Random::Range(0.05f, 0.1f) * (IsUpper(c) ? 2.5f : 1.0f);
        } else {
          if (trader) trader->talkTime = eng::Random::Range(0.05f, 0.1f);
          if (talkSoundCustom) {
            eng::Vector3 p = transform().position();
            Sound::Play(talkSoundCustom, {p.x, p.y}, isSoundGlobal, !isSoundGlobal);
          }
        }
      }
      lastStringProgress = n;
    }
    if (timeSinceTalked > float(s.size()) / 18.0f + 3) {
      currentString.clear();
      if (text) text->text.clear();
      lastStringProgress = -1;
    }
  }
  if (body) {
    bool conscious = body->conscious();
    // Comparing with the previous frame makes this fire once for each awakening, and a body with
    // average pain of 21 or more wakes without the remark.
    if (conscious && !wasConscious && body->averagePain < 21) StartRoutine(WakeUp());
    wasConscious = conscious;
  }
}

namespace {
// The height (world units) where a line `height` tall stands clear above the open inventory ring,
// whose cells circle the body and would lie under it.
float AboveRing(const PlayerCamera& pc, float height) {
  eng::Camera* cam = eng::Camera::main();
  // Minus infinity loses against the normal height in LateUpdate's max, so without a ring or
  // camera the line keeps its usual place.
  if (!pc.radialMenu || !cam) return -std::numeric_limits<float>::infinity();
  float top = -std::numeric_limits<float>::infinity();
  for (const auto& child : pc.radialMenu->gameObject()->children()) {
    if (!child->activeInHierarchy()) continue;
    if (auto* rt = child->GetComponent<eng::ui::RectTransform>()) top = std::max(top, rt->worldRect().yMax());
  }
  if (!std::isfinite(top)) return top;
  const eng::Vector2 centre = pc.radialMenuCentre;
  const float worldTop = cam->ScreenToWorldPoint({centre.x, top, 0}).y;
  return worldTop + 0.25f + height / 2;
}
// A line's extent in world units as its renderer lays it out (wrapped at its width, resting on
// its position), measured at a hundred times its size for the font's sake.
eng::Vector2 LineExtent(const eng::TextRenderer& t) {
  eng::TextStyle s;
  s.size = t.size * 100;
  s.richText = t.richText;
  return eng::TextLayout::Measure(t.text, s, t.width * 100) / 100.0f;
}

// A line without a body (a trader's) rises above the line of a body it would cross, so two
// speakers standing together stay readable; a body's line never moves for it.
float ClearOfBodyLines(const Talker& self, float x, float y) {
  if (!self.text || self.text->text.empty()) return y;
  const eng::Vector2 mine = LineExtent(*self.text);
  for (Talker* other : eng::Engine::FindObjectsOfType<Talker>()) {
    // Other lines without a body are passed over, so two traders do not keep pushing each other
    // upward.
    if (other == &self || !other->body || !other->text || !other->text->enabled() || other->text->text.empty())
      continue;
    const eng::Vector3 o = other->text->transform().position();
    const eng::Vector2 theirs = LineExtent(*other->text);
    // Lines are centred on x: widths of 4 and 6 cross only when their centres are less than 5
    // apart.
    if (std::fabs(o.x - x) * 2 >= mine.x + theirs.x) continue;
    // Here y is a line's lower edge, so two lines are clear of each other when one starts at or
    // above the other's top.
    if (y >= o.y + theirs.y || o.y >= y + mine.y) continue;
    y = o.y + theirs.y + 0.1f;
  }
  return y;
}
}  // namespace

void Talker::LateUpdate() {
  if (!text) return;
  // The open trade panel mirrors its trader's line: the world copy would say it a second time.
  const PlayerCamera* pc = PlayerCamera::main;
  const bool mirrored = pc && pc->TradeMenuOpen() && pc->lastTrader && pc->lastTrader->talker == this;
  // Only a change of the panel's state switches the line, so whoever else hides it (the studio) keeps it hidden.
  if (mirrored != hiddenForTrade) {
    hiddenForTrade = mirrored;
    text->SetEnabled(!mirrored);
  }
  if (body) {
    Limb* head = body->limbs[0];
    eng::Vector3 p = head ? head->transform().position() : transform().position();
    // Pain shakes the text: an average of 80 moves it by up to 0.2 units around its place, anew in
    // each call.
    eng::Vector2 j = eng::Random::insideUnitCircle() * (body->averagePain * 0.0025f);
    float y = p.y + 4 + j.y;
    if (pc && pc->body == body && pc->radialOpen) y = std::max(y, AboveRing(*pc, text->worldBounds().height));
    text->transform().SetPosition({p.x + j.x, y, p.z - 2.6f});
  } else {
    eng::Vector3 p = transform().position();
    text->transform().SetPosition({p.x, ClearOfBodyLines(*this, p.x, p.y + 3), p.z - 2.6f});
  }
}

void Talker::TimedRemarks() {
  Body& b = *body;
  // Low happiness lowers the hunger thresholds: at -50, m is 0.55 and starving begins below 16.5
  // instead of 30. At zero or above it stays at 1.
  float m = std::clamp(1 + 0.009f * b.happiness, 0.0f, 1.0f);
  // Once the quiet clock has passed 120 seconds, the last topic may be used again.
  if (newTalkTime > 120) lastLineType.clear();
  Limb *lowMuscle = nullptr, *lowSkin = nullptr, *infected = nullptr;
  for (Limb* l : b.limbs) {
    if (!l || l->dismembered) continue;
    // There is no break, so the last limb that fits is named, whereas the pain search below takes
    // the first.
    if (l->muscleHealth < 50) lowMuscle = l;
    if (l->skinHealth < 50) lowSkin = l;
    if (l->infectionAmount > 5) infected = l;
  }
  // The quiet clock stands still while the body is unconscious or kept from moving.
  if (b.conscious() && !b.forceNoMovement) newTalkTime += eng::Time::deltaTime();
  float happy = b.totalHappiness();
  float opiate = Painkilled(&b);
  bool hasPk = HasPainkillers(&b);
  // A row fires when cond holds and the quiet clock has passed its quiet seconds. A row marked
  // always may repeat the last topic, and trader, if set, is the cue handed to the last trader.
  struct Row {
    const char* topic;
    bool always;
    bool cond;
    float quiet;
    std::string key;
    const char* trader;
    Limb* limb = nullptr;
  };
  Limb* painful = nullptr;
  for (Limb* l : b.limbs)
    if (l && l->pain > 35) {
      painful = l;
      break;
    }
  // The order is the priority, with starving above hungry and freezing above cold. At thirst 20,
  // with nothing else wrong, dehydrated comes first; as the last topic it is then blocked, and
  // thirsty can follow once the clock passes 100 seconds.
  const Row rows[] = {
      {"", true, b.averagePain > 80 && !Body::censorPain, 5, "bigpain", nullptr},
      {"", true, !b.breathing, 8, "cantBreathe", "dying"},
      {"miserable", false, happy < -62 && !Body::censorMood, 30, "miserable", "depressed"},
      {"lastmoments", true, b.isCriticallyDying() && !Body::censorPain, 12, "lastmoments", "dying"},
      {"opiatewithdrawal", false, hasPk && opiate < -15, 20, "opiatewithdrawal", nullptr},
      {"starving", false, b.hunger < 30 * m, 25, "starving", "hungry"},
      {"dehydrated", false, b.thirst < 30, 25, "dehydrated", "thirsty"},
      {"exhausted", false, b.stamina < 25, 10, "exhausted", nullptr},
      {"freezing", false, b.temperature < 31, 22, "freezing", "cold"},
      {"hot", false, b.temperature > 40, 22, "hot", "hot"},
      {"braindamage", false, b.brainHealth < 95, 16, "braindamaged", "braindamaged"},
      {"bleeding", false, b.totalBleedSpeed > 0.03f, 35, b.totalBleedSpeed > 0.142f ? "bleedingheavy" : "bleeding",
       "bleeding"},
      {"verysick", false, b.sicknessAmount > 70, 35, "verysick", nullptr},
      {"depressed", false, happy < -46 && !Body::censorMood, 36, "depressed", "depressed"},
      {"exerted", false, b.stamina < 55, 15, "exerted", nullptr},
      {"pain", false, b.averagePain > 35, 11, "pain", "pain", painful},
      {"verytired", false, b.energy < 15, 20, "verytired", nullptr},
      {"limbinfected", false, infected != nullptr, 60, "limbinfected", nullptr, infected},
      {"limbskin", false, lowSkin != nullptr, 60, "limbskin", nullptr, lowSkin},
      {"limbmuscle", false, lowMuscle != nullptr, 70, "limbmuscle", nullptr, lowMuscle},
      {"gloomy", false, happy < -30, 45, "gloomy", "sad"},
      {"confused", false, b.consciousness < 70, 30, "confused", nullptr},
      {"tired", false, b.energy < 35, 50, "tired", nullptr},
      {"hungry", false, b.hunger < 70 * m, 100, "hungry", "hungry"},
      {"thirsty", false, b.thirst < 70, 100, "thirsty", "thirsty"},
      {"dirty", false, b.dirtyness > 70, 85, "dirty", "dirty"},
      {"encumbered", false, b.overEncumberance > 0, 85, "encumbered", "encumbered"},
      {"wet", false, b.wetness > 70 && b.charType != 2, 60, "wet", nullptr},
      {"cold", false, b.temperature < 35, 50, "cold", "cold"},
      {"warm", false, b.temperature > 38, 50, "warm", "hot"},
      {"sad", false, happy < -13, 55, "sad", "sad"},
      {"opiated", false, b.happiness > -30 && hasPk && opiate > 20, 30, "opiated", nullptr},
      {"opiatedsad", false, b.happiness <= -30 && hasPk && opiate > 20, 30, "opiatedsad", nullptr},
      {"sick", false, b.sicknessAmount > 20, 60, "sick", nullptr},
  };
  for (const Row& r : rows) {
    if (!r.cond || !(newTalkTime > r.quiet)) continue;
    if (!r.always && lastLineType == r.topic) continue;
    if (std::string(r.key) == "pain" && !r.limb) return;  // no limb hurts enough to name: nothing this frame
    lastLineType = r.topic;
    // Passing true resets the quiet clock when the line is accepted, and the return below keeps it
    // to one remark a call.
    Talk(Locale::GetCharacter(r.key), r.limb, false, true);
    if (r.trader) PromptTraderResponse(r.trader);
    return;
  }
}
