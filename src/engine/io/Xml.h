#pragma once
// A read-only XML tree for small documents (device descriptions, answers of
// network services): element names with and without their prefix, the inner
// text and the children in document order.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct XmlElement {
  std::string name;       // as written, with any prefix
  std::string localName;  // without the prefix
  std::string text;       // all text inside, children's text included
  std::vector<XmlElement> children;
  // The first child whose local name is exactly `local`, or none.
  const XmlElement* Child(const std::string& local) const;
  // Every element below (this one included) in document order whose local name is `local`.
  void Collect(const std::string& local, std::vector<const XmlElement*>& out) const;
};

// The document's root element; false (with an error) when it is not well formed.
bool ParseXml(const std::string& text, XmlElement& root, std::string* error = nullptr);

}  // namespace eng
