#pragma once
// Lets game code ask the player for one file and hands back the path of a readable local
// copy. The picker screen is the platform's (its bridge, ZQDocumentPickerBridge); this
// component opens one request at a time, polls the bridge for the answer (or takes it as the
// message OnNativeDocumentPicked) and calls exactly one of the caller's two callbacks, later,
// on the main thread. Lives on the persistent object "ZQ Shared Android File Picker".
#include <functional>
#include <string>

#include "engine/core/Component.h"

// What a platform's picker screen offers. Pick opens it and returns at once (it may throw);
// ConsumeResult hands over the answer once: "OK|" + a percent-encoded path, "CANCEL",
// "ERROR|" + a percent-encoded message, or "" while there is none.
class ZQDocumentPickerBridge {
 public:
  virtual ~ZQDocumentPickerBridge() = default;
  virtual void Pick(const std::string& mimeCsv) = 0;
  virtual std::string ConsumeResult() = 0;
};

class ZQAndroidDocumentPicker : public eng::Component {
 public:
  using Callback = std::function<void(const std::string&)>;
  static constexpr const char* ObjectName = "ZQ Shared Android File Picker";
  static constexpr const char* BridgeClass = "com.zqworks.documentpicker.ZQDocumentPickerBridge";
  static constexpr float kPollInterval = 0.1f;
  static constexpr size_t kMaxResultLength = 8192;

  static void PickAudio(Callback onSuccess, Callback onFailure);
  static void PickImage(Callback onSuccess, Callback onFailure);
  static void PickZip(Callback onSuccess, Callback onFailure);
  static void Pick(const std::string& mimeCsv, Callback onSuccess, Callback onFailure);
  static ZQAndroidDocumentPicker* Ensure();

  // The platform's picker screen (the "current activity" of a request); none: requests fail.
  static void SetBridge(ZQDocumentPickerBridge* bridge);
  static ZQDocumentPickerBridge* Bridge();

  // Percent-encoding of the bridge's result strings.
  static std::string Decode(const std::string& value);
  static std::string Encode(const std::string& value);

  void HandleNativeResult(const std::string& message);
  void OnNativeDocumentPicked(const std::string& message) { HandleNativeResult(message); }

  static ZQAndroidDocumentPicker* instance;
  static Callback success;
  static Callback failure;
  static bool pending;
  float nextPollTime = 0;

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  static void CompleteSuccess(const std::string& path);
  static void CompleteFailure(const std::string& reason);
};
