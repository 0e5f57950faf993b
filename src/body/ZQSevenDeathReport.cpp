/*
 * Names a cause of death from thresholds on the body's state and translates it. GetCause returns
 * at the first rule that holds, so the order of its lines ranks causes that are true together. The
 * English text it returns is also the key into kNames, which both localizing methods search. A new
 * cause therefore needs a row with the same spelling, or GetLocalizedCause reports it as
 * "Unknown".
 */
#include "body/ZQSevenDeathReport.h"

#include <array>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQSevenMedicalSystem.h"
#include "body/ZQSevenVenomSystem.h"
#include "engine/core/GameObject.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "substances/Painkillers.h"

namespace {

// One row of the table; en is both the lookup key and the English text.
struct Names {
  const char* en;
  const char* ko;
  const char* zh;
  const char* ja;
};

// Causes of death, then the direct causes the game records; Spanish comes from
// the language file ("zqmodern." + the English name).
constexpr std::array<Names, 31> kNames{{
    {"Toxic crisis / hemotoxin", "중독성 위기 / 용혈독", "中毒危机 / 溶血毒", "中毒危機 / 溶血毒"},
    {"Stroke", "뇌졸중", "中风", "脳卒中"},
    {"Pulmonary embolism", "폐색전증", "肺栓塞", "肺塞栓症"},
    {"Cardiac arrest", "심정지", "心脏骤停", "心停止"},
    {"Ventricular fibrillation", "심실세동", "心室颤动", "心室細動"},
    {"Drowning", "익사", "溺水", "溺死"},
    {"Opioid overdose / respiratory depression", "오피오이드 과다복용 / 호흡 억제", "阿片类药物过量 / 呼吸抑制",
     "オピオイド過量 / 呼吸抑制"},
    {"Asphyxiation", "질식", "窒息", "窒息"},
    {"Hemotoxin-induced exsanguination", "용혈독성 대량 실혈", "溶血毒导致大量失血", "溶血毒による大量失血"},
    {"Exsanguination", "대량 실혈", "大量失血", "大量失血"},
    {"Hyperthermia", "고체온증", "高热", "高体温症"},
    {"Hypothermia", "저체온증", "低体温症", "低体温症"},
    {"Septic shock", "패혈성 쇼크", "感染性休克", "敗血症性ショック"},
    {"Radiation sickness", "방사선 질환", "放射病", "放射線障害"},
    {"Severe dehydration", "심각한 탈수", "严重脱水", "重度脱水"},
    {"Water intoxication", "수분 중독", "水中毒", "水中毒"},
    {"Starvation", "기아", "饥饿", "飢餓"},
    {"Internal hemorrhage", "내출혈", "内出血", "内出血"},
    {"Hypoxic brain injury", "저산소성 뇌손상", "缺氧性脑损伤", "低酸素性脳損傷"},
    {"Severe head trauma", "심각한 두부 외상", "严重头部创伤", "重度頭部外傷"},
    {"Fatal brain injury", "치명적 뇌손상", "致命性脑损伤", "致命的脳損傷"},
    {"Severe toxicosis", "심각한 중독", "严重中毒", "重度中毒"},
    {"Unknown", "알 수 없음", "未知", "不明"},
    {"Unknown direct cause", "알 수 없는 직접 원인", "未知的直接原因", "不明な直接原因"},
    {"Unknown incident", "알 수 없는 사고", "未知事故", "不明な事故"},
    {"Automated turret", "자동 포탑", "自动炮塔", "自動タレット"},
    {"Fall or high-speed impact", "추락 또는 고속 충돌", "坠落或高速撞击", "落下または高速衝突"},
    {"Barbed fence", "철조망", "铁丝网", "有刺鉄線"},
    {"Explosion", "폭발", "爆炸", "爆発"},
    {"Lab guard", "연구소 경비원", "实验室警卫", "研究所の警備員"},
    {"Ceiling turret", "천장 포탑", "天花板炮塔", "天井タレット"},
}};

// Matches the whole string, case included. The result points into a constant table and stays
// valid.
const Names* Find(const std::string& en) {
  for (const Names& n : kNames)
    if (en == n.en) return &n;
  return nullptr;
}

// Slot 0 is taken as the head. Any one of the three signs is enough, and an empty slot counts as
// no trauma.
bool HeadTrauma(const Body& b) {
  const Limb* head = b.limbs[0];
  if (!head) return false;
  return head->muscleHealth <= Limb::muscleDeathThreshold || head->broken || head->skinHealth <= 5;
}

}  // namespace

std::string ZQSevenDeathReport::GetCause(const Body* body) {
  if (!body) return "Unknown";
  const Body& b = *body;
  const eng::GameObject* go = b.gameObject();
  const auto* opiates = go ? go->GetComponent<Painkillers>() : nullptr;
  const auto* medical = go ? go->GetComponent<ZQSevenMedicalSystem>() : nullptr;
  // Only the presence of the components counts here; the venom and most circulation values are
  // read from the body.
  struct {
    bool venom, medical;
  } f{go && go->GetComponent<ZQSevenVenomSystem>(), medical != nullptr};
  // Current venom is tested at three levels: 75 wins over everything, 25 only renames a blood
  // loss, and 45 counts once no other rule held. With venom at 50, a blood volume of 10 gives
  // "Hemotoxin-induced exsanguination".
  if (f.venom && b.venomCurrent >= 75) return "Toxic crisis / hemotoxin";
  if (f.medical && b.strokeAmount >= 100) return "Stroke";
  // The flag lives in the body but the severity in the component, where it starts at 0.4, so the
  // flag alone does not reach this cause.
  if (medical && medical->pulmonaryEmbolism() && medical->pulmonaryEmbolismSeverity >= 0.7f)
    return "Pulmonary embolism";
  if (f.medical && b.inCardiacArrest()) return "Cardiac arrest";
  if (f.medical && b.fibrillationProgress >= 92) return "Ventricular fibrillation";
  // Must precede the asphyxiation rule: a body not breathing at oxygen 8 would match both when in
  // water.
  if (b.inWater && b.bloodOxygen <= 10) return "Drowning";
  if (opiates && opiates->actualOpiateReception >= 80) return "Opioid overdose / respiratory depression";
  if (!b.breathing && b.bloodOxygen <= 12) return "Asphyxiation";
  // Below 30 the body must still be bleeding: a volume of 25 counts at bleed speed 0.05 but falls
  // through at 0.01.
  if (b.bloodVolume <= 12 || (b.bloodVolume < 30 && b.totalBleedSpeed > 0.02f))
    return f.venom && b.venomCurrent >= 25 ? "Hemotoxin-induced exsanguination" : "Exsanguination";
  if (b.temperature >= 41.5f) return "Hyperthermia";
  if (b.temperature <= 28) return "Hypothermia";
  if (b.septicShock >= 82.5f) return "Septic shock";
  if (b.radiationSickness >= 60) return "Radiation sickness";
  // Thirst kills at both ends of its scale, 0 being dry and 150 overfull.
  if (b.thirst <= 0) return "Severe dehydration";
  if (b.thirst >= 150) return "Water intoxication";
  if (b.hunger <= 0) return "Starvation";
  if (b.internalBleeding >= 25 || b.hemothorax >= 35) return "Internal hemorrhage";
  // Left for bodies the earlier oxygen rules passed over, such as one on land and still breathing
  // at oxygen 4.
  if (b.bloodOxygen <= 5) return "Hypoxic brain injury";
  if (HeadTrauma(b)) return "Severe head trauma";
  if (b.brainHealth <= 0) return "Fatal brain injury";
  if (f.venom && b.venomCurrent >= 45) return "Severe toxicosis";
  return "Unknown";
}

std::string ZQSevenDeathReport::GetLocalizedCause(const Body* body) {
  const std::string en = GetCause(body);
  if (!Find(en)) return Localize("Unknown");
  return Localize(en);
}

std::string ZQSevenDeathReport::Localize(const std::string& english) {
  const Names* n = Find(english);
  // Names outside the table try the custom texts first, then come back unchanged.
  if (!n) return ZQPortLocaleV106::Custom(english).value_or(english);
  // Korean goes first and English second here, unlike the field order in Names.
  return ZQPortLocaleV106::L4(n->ko, n->en, n->zh, n->ja);
}
