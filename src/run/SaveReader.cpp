/*
 * Turns the bytes of a save into a SaveFile or a reason for refusing it, without touching the game
 * scene. Control runs through ReadBytes, which limits the size and inflates, to ReadText, which
 * checks nesting before parsing and then the shape of the members, with ReadItem handling the
 * single item records. The first defect ends the reading, and Refuse packs its text into the
 * result. Defects of items or their component maps are flagged separately, so that the loader can
 * word its alert accordingly. No state is kept between calls.
 */
#include "run/SaveReader.h"

#include "engine/io/Gzip.h"
#include "items/Item.h"
#include "run/SaveFields.h"

namespace {

// The deepest nesting of arrays and objects, stopping early past the limit,
// so that the parser never recurses deeper than the file format needs.
bool DepthWithin(const std::string& text, int limit) {
  // Counts brackets outside strings; a '[' inside a label must not count. Mismatched brackets are
  // left to the parser. With a limit of 32, the 33rd level opened ends the scan.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// The result's file stays empty, which is how the caller recognises a refusal.
SaveReadResult Refuse(std::string why, bool itemsBad = false) {
  SaveReadResult r;
  r.error = std::move(why);
  r.itemsBad = itemsBad;
  return r;
}

// Accepts an object whose members are objects themselves, so the loader can iterate over the
// fields of each component. An empty map passes.
bool MapOk(const eng::json& m, const std::string& what, std::string* err) {
  if (!m.is_object()) {
    *err = what + " is not an object";
    return false;
  }
  if (m.size() > SaveReader::kMaxMapMembers) {
    *err = what + " has more than " + std::to_string(SaveReader::kMaxMapMembers) + " members";
    return false;
  }
  for (const auto& [k, v] : m.items())
    if (!v.is_object()) {
      *err = what + " member \"" + k + "\" is not an object";
      return false;
    }
  return true;
}

}  // namespace

std::optional<std::string> SaveReader::Unzip(std::string_view bytes, std::string* error) {
  std::string text;
  // The output limit is handed to the decompressor because a small file can inflate to far more
  // than its own size.
  if (!eng::GzipDecompress(bytes, text, error, kMaxTextBytes)) return std::nullopt;
  for (char& c : text)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return text;
}

SaveReadResult SaveReader::ReadBytes(std::string_view bytes) {
  // Repeats the loader's size check for callers that pass bytes directly.
  if (bytes.size() > kMaxFileBytes) return Refuse("the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  std::string err;
  auto text = Unzip(bytes, &err);
  if (!text) return Refuse(err);
  return ReadText(*text);
}

bool SaveReader::ReadItem(const eng::json& j, SavedItem& out, std::string* error) {
  using namespace savefields;
  if (!j.is_object()) {
    *error = "an item record is not an object";
    return false;
  }
  // Filled aside and moved to out at the end, so out is unchanged when the record is refused.
  SavedItem it;
  // FromJson leaves its reason in error, and the member's name is put in front of it. The || chain
  // below stops at the first failure, so that text is not overwritten.
  auto member = [&](const char* name, auto& field) {
    if (!j.contains(name)) return true;
    if (!FromJson(j[name], field, error)) {
      *error = std::string("item member \"") + name + "\": " + *error;
      return false;
    }
    return true;
  };
  if (!member("id", it.id) || !member("condition", it.condition) || !member("slot", it.slot) ||
      !member("wearSlot", it.wearSlot) || !member("favourited", it.favourited) || !member("label", it.label) ||
      !member("swatch", it.swatch))
    return false;
  // The negated form also refuses NaN.
  if (!(it.condition >= -kAmount && it.condition <= kAmount)) {
    *error = "item \"" + it.id + "\" has a condition outside its range";
    return false;
  }
  // The sign is tested first, since a negative number cast to size_t would become huge.
  if (it.swatch < 0 || static_cast<size_t>(it.swatch) >= Item::ColorSwatches.size()) {
    *error = "item \"" + it.id + "\" names label colour " + std::to_string(it.swatch) + ", which does not exist";
    return false;
  }
  // Also catches a record without an id, as an absent member keeps its empty default.
  if (it.id.empty() || it.id.size() > kMaxIdLength) {
    *error = "an item record has no usable id";
    return false;
  }
  out = std::move(it);
  return true;
}

SaveReadResult SaveReader::ReadText(const std::string& text) {
  // Has to run before ParseJson, whose recursion it bounds.
  if (!DepthWithin(text, kMaxDepth)) return Refuse("the record nests deeper than " + std::to_string(kMaxDepth) + " levels");
  std::string err;
  eng::json root = eng::ParseJson(text, &err);
  if (root.is_discarded()) return Refuse("not JSON: " + err);
  if (!root.is_object()) return Refuse("the record is not a JSON object");
  for (const char* m : {"body", "limbs", "items", "itemComponents"})
    if (!root.contains(m)) return Refuse(std::string("the member \"") + m + "\" is missing");
  if (!root["body"].is_object()) return Refuse("\"body\" is not an object");
  const auto& limbs = root["limbs"];
  if (!limbs.is_array() || limbs.size() > kLimbCount) return Refuse("\"limbs\" is not an array of at most 15 limbs");
  for (const auto& l : limbs)
    if (!l.is_object()) return Refuse("a limb entry is not an object");
  if (root.contains("bodyComponents") && !root["bodyComponents"].is_null() &&
      !MapOk(root["bodyComponents"], "\"bodyComponents\"", &err))
    return Refuse(err);
  if (root.contains("limbComponents") && !root["limbComponents"].is_null()) {
    const auto& lc = root["limbComponents"];
    if (!lc.is_array() || lc.size() > kLimbCount) return Refuse("\"limbComponents\" is not an array of at most 15 maps");
    for (const auto& m : lc)
      if (!MapOk(m, "a limb's component map", &err)) return Refuse(err);
  }

  SaveFile file;
  const auto& items = root["items"];
  if (!items.is_array()) return Refuse("\"items\" is not an array of item records", true);
  if (items.size() > kMaxItems) return Refuse("\"items\" holds more than " + std::to_string(kMaxItems) + " records", true);
  file.items.reserve(items.size());
  for (const auto& j : items) {
    SavedItem it;
    if (!ReadItem(j, it, &err)) return Refuse(err, true);
    file.items.push_back(std::move(it));
  }
  // Surplus maps are tolerated and ignored; too few are refused, because the loader indexes this
  // array by item record.
  const auto& comps = root["itemComponents"];
  if (!comps.is_array() || comps.size() < items.size())
    return Refuse("\"itemComponents\" does not hold one map per item record", true);
  for (size_t i = 0; i < items.size(); ++i)
    if (!MapOk(comps[i], "an item's component map", &err)) return Refuse(err, true);
  // Moved last, since items and comps are references into root.
  file.root = std::move(root);
  SaveReadResult r;
  r.file = std::move(file);
  return r;
}
