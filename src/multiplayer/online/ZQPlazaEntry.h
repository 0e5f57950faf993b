#pragma once
// The way into the plaza from the menu: the join entry points (every one joins
// the one shared plaza on the relay), the nickname dialog shown before
// joining, and the guard that keeps characters silent while the plaza arena
// is being set up.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

// A module of the runtime object.
class ZQPlazaDiscovery : public eng::Component {
 public:
  bool joining = false;

  // Starts the join routine unless one runs.
  void JoinOrHostLocal();
  // The older entry points: each ignores its arguments and joins the shared plaza.
  bool JoinOrHost();
  bool HostOnlinePlaza(int port, const std::string& playerName);
  bool JoinOnlinePlaza(const std::string& address, int port, const std::string& playerName);
  // Players in the plaza: this session's when in it, else the relay's last count.
  int DisplayPlayerCount() const;

 private:
  eng::Routine JoinRoutine();
};

// On its own persistent object "ZQ Plaza Nickname Dialog".
class ZQPlazaNicknameDialog : public eng::Component {
 public:
  static constexpr const char* ObjectName = "ZQ Plaza Nickname Dialog";
  static constexpr const char* FieldName = "ZQ_PLAZA_NICKNAME";
  static constexpr int GuiDepth = -32762;
  static constexpr float ReenableSeconds = 3;
  static constexpr size_t MaxNameLength = 24;

  static ZQPlazaNicknameDialog* instance;
  bool open = false;
  bool connecting = false;
  float reenableAt = 0;
  std::string nicknameDraft;
  eng::Handle<eng::GameObject> discovery;  // the object of the discovery that opened it

  static void Open(ZQPlazaDiscovery* discovery);
  static bool IsOpen();
  static void Close();
  // Blank: the device name; trimmed; still blank: "Player"; at most 24 characters.
  static std::string NormalizeNickname(const std::string& value);
  // The box in GUI coordinates (top-left origin) for the current screen.
  static eng::Rect BoxRect();
  static std::string TitleText();
  static std::string PlayText();
  enum class DialogPress { None, Play, Close };
  // Draws a nickname dialog (this one's and the exploration entry's share the layout):
  // backdrop, box, title, the name field under fieldName, PLAY (disabled while
  // connecting) and X. A press outside the box is consumed.
  static DialogPress DrawDialog(std::string& draft, const char* fieldName, int depth, bool connecting);

  void Play();
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;
};

// Consulted by every character's speech.
class ZQPlazaEntrySpeechGuard {
 public:
  // True while the plaza's game scene has no prepared arena.
  static bool ShouldSuppress();
};
