#pragma once
// The document picker's screen on this platform: a file chooser of our own, drawn in the
// immediate-mode GUI, over the player's import folder "Import" under the persistent data
// folder (its subfolders may be opened, nothing above it). Files are offered by the MIME
// list of the request (by extension); choosing one answers "OK|" + its percent-encoded path,
// closing the chooser answers "CANCEL". Persistent object "ZQ Desktop File Chooser".
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"

class ZQDesktopFileChooser : public eng::Component, public ZQDocumentPickerBridge {
 public:
  static constexpr const char* kObjectName = "ZQ Desktop File Chooser";
  static constexpr const char* kImportFolder = "Import";
  static constexpr int kGuiDepth = -32700;  // in front of the settings window
  static constexpr size_t kMaxEntries = 500;
  static constexpr int kMaxDepth = 8;

  struct Entry {
    std::string name;
    bool folder = false;
  };

  static void Install();
  static ZQDesktopFileChooser* instance;

  // ZQDocumentPickerBridge
  void Pick(const std::string& mimeCsv) override;
  std::string ConsumeResult() override;

  bool IsOpen() const { return open; }
  // The folder shown, relative to the import folder ("" is the import folder itself).
  const std::string& CurrentFolder() const { return relative; }
  const std::vector<Entry>& Entries() const { return entries; }
  static std::filesystem::path Root();
  // Opens a folder entry or chooses a file entry of the current listing.
  bool Choose(const std::string& name);
  void Up();
  void Cancel();
  // The extensions a MIME list offers (lower case with the dot); empty: every file.
  static std::set<std::string> ExtensionsFor(const std::string& mimeCsv);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

 private:
  void Refresh();
  void Answer(std::string result);
  bool open = false;
  std::set<std::string> extensions;
  std::string relative;
  std::vector<Entry> entries;
  std::string result;
  eng::Vector2 scroll{};
};
