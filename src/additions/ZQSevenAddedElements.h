#pragma once
// The port's added and extended world elements (plants, traps, creatures,
// crystals, a few tools): recognised by name or component class, filed under
// the builder's "NEW ITEMS" and "NEW ELEMENTS", described and found by alias.
#include <string>
#include <vector>

class ZQSevenAddedElements {
 public:
  static const std::vector<std::string>& SevenComponentNames();
  static const std::vector<std::string>& SevenNameTokens();
  // Lower case without blanks, "_", "-", "(clone)" and "zqbuilder".
  static std::string Normalize(const std::string& text);
  static bool IsSevenElement(const std::string& templatePath);
  static bool IsSevenItemName(const std::string& name);
  // "NEW ITEMS", "NEW ELEMENTS", or empty for a template that is no added element.
  static std::string CategoryFor(const std::string& templatePath);
  static std::string DescriptionFor(const std::string& templatePath);
  // The first template found for the aliases (template path), empty for none.
  static std::string FindPrefab(const std::vector<std::string>& aliases);
  // The name part of a template path ("creatures/xaloris" → "xaloris").
  static std::string TemplateName(const std::string& templatePath);
};
