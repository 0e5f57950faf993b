#pragma once
// The local achievement store: a fixed table of the game's achievements, one
// preference "zq.ach." + id per unlocked one, and the announcement of a new
// unlock (a system notification where the platform posts one, else the toast).
#include <string>
#include <vector>

class ZQAchievements {
 public:
  static constexpr const char* kPrefix = "zq.ach.";
  static constexpr const char* PrefPrefix = kPrefix;
  static constexpr const char* ChannelId = "zq_achievements";
  static constexpr const char* PermAskedKey = "zq.ach.permAsked";
  static constexpr const char* NotificationPermission = "android.permission.POST_NOTIFICATIONS";
  // The toast's head line in the interface language.
  static constexpr const char* kHeadKey = "achievementunlocked";

  struct Row {
    const char* id;
    const char* title;
    const char* korean;
    const char* english;
  };
  // The table in its fixed order.
  static const std::vector<Row>& Table();

  static bool Has(const std::string& id);
  // Records the achievement and announces it; false when it was refused
  // (empty id, disabled without force) or already held.
  static bool Unlock(const std::string& id, bool force);
  // The title, or the id itself for an id outside the table.
  static std::string DisplayName(const std::string& id);
  // The description in Korean or English; empty (with `found` false) outside the table.
  static std::string Description(const std::string& id, bool korean, bool* found = nullptr);
  // "Achievement Unlocked" in the interface language.
  static std::string Head();
  // Posts the system notification; true only when the platform took it.
  static bool PostAndroidNotification(const std::string& title, const std::string& text, const std::string& id);
  // Asks for the notification permission once per installation (run after the first scene).
  static void AskPermissionOnce();
  // The platform's API level; 0 when it cannot be read (no Android bridge in this build).
  static int Sdk();
};
