/*
 * Keeps unlocked achievements as preferences and announces new ones. Unlock is the path for a
 * report: it refuses or records first, then builds the texts from the fixed table and tries a
 * system notification, falling back to the toast. The table supplies only names and descriptions;
 * whether something is unlocked is read from the preferences alone, so an id outside the table can
 * be recorded too.
 */
#include "additions/ZQAchievements.h"

#include <unordered_map>

#include "additions/SteamManager.h"
#include "additions/ZQAchievementToast.h"
#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/Log.h"
#include "port/frontend/ZQPortLocaleV106.h"

namespace {

// Built on first use. The pointers stay valid because Table returns one static const vector that
// never changes; if an id were listed twice, emplace would keep the first row.
const std::unordered_map<std::string, const ZQAchievements::Row*>& Index() {
  static const auto index = [] {
    std::unordered_map<std::string, const ZQAchievements::Row*> m;
    for (const auto& r : ZQAchievements::Table()) m.emplace(r.id, &r);
    return m;
  }();
  return index;
}

const ZQAchievements::Row* Find(const std::string& id) {
  auto it = Index().find(id);
  return it == Index().end() ? nullptr : it->second;
}

}  // namespace

// The id is part of the preference key, so changing one makes an existing unlock unreadable. An id
// need not resemble its title, as CONSEQUENCES shows, and titles can be edited freely.
const std::vector<ZQAchievements::Row>& ZQAchievements::Table() {
  static const std::vector<Row> rows = {
      {"EXPECTEDOUTCOME", "Expected Outcome", "처음으로 사망하기", "Die for the first time"},
      {"WRONGWAY", "Wrong Way", "레이어 꼭대기에서 위로 올라가기", "Go up from the top of a layer"},
      {"LIGHTFOOTED", "Lightfooted", "추락으로 래그돌 상태가 되지 않고 한 레이어 통과하기",
       "Clear a layer without ragdolling from a fall"},
      {"GOODASNEW", "Good as New", "골절 완전히 치료하기", "Fully heal a broken bone"},
      {"LEUKOCYTEOVERFLOW", "Leukocyte Overflow", "면역력 200% 달성하기", "Reach 200% immunity"},
      {"READINGCOMPREHENSION", "Reading Comprehension", "작동하는 E-PDA 읽기", "Read a working E-PDA"},
      {"NOTACAREINTHEWORLD", "Not a Care in the World", "행복도 최대치 달성하기", "Reach maximum happiness"},
      {"REALSUCKUP", "Real Suck-Up", "생존자와의 평판 최대치 달성하기", "Reach maximum reputation with a survivor"},
      {"LEVELONEBREACH", "Level One Breach", "훈련 시설의 보안 시스템 작동시키기",
       "Trigger the training facility's security system"},
      {"PLAYINGWITHFIRE", "Playing With Fire", "총기 발사하기", "Fire a gun"},
      {"CONSOLATIONPRIZE", "Consolation Prize", "6층 이후에서 사망하기", "Die past layer 6"},
      {"HOARDER", "Hoarder", "미니 배럴 없이 무게 초과율 100% 달성하기", "Reach 100% overweight without a mini barrel"},
      {"SURVIVALVETERAN", "Survival Veteran", "STR, RES, INT 모두 레벨 16 달성하기", "Reach level 16 in STR, RES and INT"},
      {"CONSEQUENCES", "Bright Idea", "전구를 입에 넣기", "Put a light bulb in your mouth"},
      {"MINDWIPE", "...", "Mindwipe로 정신이 텅 빈 상태가 되기", "Become mindwiped"},
      {"TRANSHUMANIST", "Transhumanist", "의수 또는 의족 장착하기", "Attach a prosthetic limb"},
      {"HEAVYMETAL", "Heavy Metal", "티타늄 판 제련하기", "Smelt a titanium plate"},
      {"GRADUATE", "Graduate", "모든 훈련 과정 완료하기", "Complete every training course"},
      {"MYSURVIVALOVERYOURS", "My Survival Over Yours", "다른 생존자 죽이기", "Kill another survivor"},
      {"EXPRESSROUTE", "Express Route", "드릴 포드 이용하기", "Use a Drill Pod"},
      {"NEURALENHANCEMENT", "Neural Enhancement", "Neural Booster 사용하기", "Use a Neural Booster"},
      {"THERMALCAMOUFLAGE", "Thermal Camouflage", "체온을 낮춰 터렛의 감지 피하기",
       "Avoid a turret by lowering your body temperature"},
      {"INANDOUT", "In and Out", "게임 내 시간 3시간 미만으로 클리어하기", "Beat the game in under 3 in-game hours"},
      {"AINTTHATAKICKTOTHEHEAD", "Ain't That a Kick to the Head", "머리에 총상을 입고 살아남기",
       "Survive a gunshot to the head"},
      {"DEADMANWALKING", "Dead Man Walking", "멈춘 심장 다시 뛰게 하기", "Restart a stopped heart"},
      {"WHATHAVEIDONE", "What Have I Done..?", "기분 저하 이벤트로 인형 찢기", "Tear up a doll in a low mood event"},
      {"CERTAINTYOFSTEEL", "Certainty of Steel", "P.E.O. 의체를 사지 모두에 장착하기",
       "Attach P.E.O. prosthetics to all four limbs"},
      {"CENTEROFATTENTION", "Center of Attention", "Manifestation 6마리를 동시에 활성화하기",
       "Have 6 Manifestations active at once"},
      {"ROUNDANDROUNDWEGO", "Round and Round We Go...", "무한 모드에서 두 번 순환하기", "Loop twice in Endless mode"},
      {"ITREFUSED", "It Refused", "Last Stand로 죽음에서 살아남기", "Survive death through Last Stand"},
      {"MILLIONSTOONE", "Millions to One", "10층에서 화물(푸른 심장) 획득하기", "Obtain the cargo (Blue Heart) on layer 10"},
      {"CHARWIN0", "Cannon Fodder", "Experiment로 게임 클리어하기", "Beat the game as the Experiment"},
      {"BIOPOD", "Company's Best", "Biopod 엔딩 달성하기", "Reach the Biopod ending"},
      {"TISBUTASCRATCH", "'Tis but a Scratch!", "Elder Thornback에게 물리고 살아남기", "Survive an Elder Thornback bite"},
      {"CHARWIN1", "The Marksman", "Zazav로 게임 클리어하기", "Beat the game as Zazav"},
      {"TOPOFTHEFOODCHAIN", "TOP OF THE FOOD CHAIN", "Elder Thornback의 최후를 지켜보기",
       "Be there when an Elder Thornback dies"},
      {"COMPANYSWORST", "Company's Worst", "탈출 엔딩 달성하기", "Reach the escape ending"},
      {"TOBECONTINUED", "To Be Continued...", "M.E.R.C. 엔딩 달성하기", "Reach the M.E.R.C. ending"},
      {"CHARWIN2", "The Cannibal", "Dune으로 게임 클리어하기", "Beat the game as Dune"},
      {"PACIFIST", "Pacifist", "경비병을 한 명도 죽이지 않고 탈출 엔딩 달성하기",
       "Reach the escape ending without killing a guard"},
  };
  return rows;
}

bool ZQAchievements::Has(const std::string& id) {
  if (id.empty()) return false;
  // Only the exact value 1 counts as unlocked. The permission flag lives under the same prefix, so
  // permAsked must not be used as an achievement id.
  return ZQPrefs::GetInt(kPrefix + id, 0) == 1;
}

std::string ZQAchievements::DisplayName(const std::string& id) {
  const Row* r = Find(id);
  // The title is the same in Korean and English; other languages have their own.
  return r ? ZQPortLocaleV106::L(r->title, r->title) : id;
}

std::string ZQAchievements::Description(const std::string& id, bool korean, bool* found) {
  const Row* r = Find(id);
  // Lets a caller tell an unknown id from a row with empty text; callers that don't care pass
  // null.
  if (found) *found = r != nullptr;
  if (!r) return {};
  return korean ? r->korean : r->english;
}

std::string ZQAchievements::Head() {
  std::string head = Locale::GetOther(kHeadKey);
  // Both an empty result and the key echoed back count as a missing translation, and the built-in
  // pair of texts is used instead.
  if (head.empty() || head == kHeadKey) head = ZQPortLocaleV106::L("도전 과제 달성", "Achievement Unlocked");
  return head;
}

bool ZQAchievements::Unlock(const std::string& id, bool force) {
  if (id.empty()) return false;
  // force gets past the disable switch but not past the check below, so an achievement already
  // held is never announced twice.
  if (SteamManager::disableAchievements && !force) return false;
  if (Has(id)) return false;
  // Recorded before anything is shown, so no failure of the announcement can lose it.
  ZQPrefs::SetInt(kPrefix + id, 1);
  // Saved at once, so the unlock does not depend on a later save.
  ZQPrefs::Save();
  eng::Log::Info("[ZQ achievements] unlocked: " + id);
  const bool korean = ZQLanguageRuntime::IsKorean();
  const std::string name = DisplayName(id);
  std::string description = Description(id, korean);
  const std::string head = Head();
  // An id outside the table has no description, so its name, which is then the id itself, fills
  // the body text. PostAndroidNotification returns false in this build, so each new unlock ends up
  // in the toast.
  if (!PostAndroidNotification(head + ": " + name, description.empty() ? name : description, id))
    ZQAchievementToast::Show(head, name);
  return true;
}

int ZQAchievements::Sdk() {
  // This build has no bridge to the Android runtime: the level cannot be read.
  return 0;
}

bool ZQAchievements::PostAndroidNotification(const std::string&, const std::string&, const std::string&) {
  // Without the platform bridge there is no activity and no notification manager to post to.
  return false;
}

void ZQAchievements::AskPermissionOnce() {
  // API level 33 is Android 13, the first where posting notifications needs a runtime permission.
  // Sdk returns 0 here, so the method leaves before it writes the flag, and the question stays
  // unasked for a build that can read the level.
  if (Sdk() < 33 || ZQPrefs::GetInt(PermAskedKey, 0) == 1) return;
  ZQPrefs::SetInt(PermAskedKey, 1);
  ZQPrefs::Save();
  // The permission request itself belongs to the platform bridge, which this build lacks.
}
