#pragma once
// Reads the bytes of a save file into a checked record, before anything of it
// is applied: gzip, ASCII text, one JSON object of bounded size and depth, the
// members the loader needs with their kinds, and every carried-item record.
// A file that fails here is refused whole.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

struct SavedItem {
  std::string id;
  float condition = 0;
  int slot = 0;
  std::string wearSlot;  // empty: null in the file
  bool favourited = false;
  std::string label;     // empty: null in the file
  int swatch = 0;
};

struct SaveFile {
  eng::json root;                // the whole record, as read
  std::vector<SavedItem> items;  // `items`, checked
};

struct SaveReadResult {
  std::optional<SaveFile> file;
  // Why the file was refused; itemsBad marks a defect of the item records.
  std::string error;
  bool itemsBad = false;
};

class SaveReader {
 public:
  static constexpr size_t kMaxFileBytes = 4u << 20;
  static constexpr size_t kMaxTextBytes = 16u << 20;
  static constexpr int kMaxDepth = 32;
  static constexpr size_t kMaxItems = 4096;
  static constexpr size_t kMaxIdLength = 128;
  static constexpr size_t kMaxMapMembers = 64;
  static constexpr size_t kLimbCount = 15;

  // The text of the file: inflated and decoded as ASCII (a byte above 127 reads as "?").
  static std::optional<std::string> Unzip(std::string_view bytes, std::string* error);
  static SaveReadResult ReadBytes(std::string_view bytes);
  static SaveReadResult ReadText(const std::string& text);
  // One item record (members absent from it keep their defaults).
  static bool ReadItem(const eng::json& j, SavedItem& out, std::string* error);
};
