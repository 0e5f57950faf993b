/*
 * Parses text with pugixml and copies the elements into a tree of XmlElement values, which owns
 * its strings and so outlives the parser's document. Child and Collect return pointers into that
 * tree, valid only while it lives and its child vectors stay unchanged.
 */
#include "engine/io/Xml.h"

#include <pugixml.hpp>

namespace eng {

namespace {

void Build(const pugi::xml_node& node, XmlElement& out, int depth) {
  out.name = node.name();
  size_t colon = out.name.find(':');
  // "s:Body" gives "Body".
  out.localName = colon == std::string::npos ? out.name : out.name.substr(colon + 1);
  // Inner text: every text and CDATA node below, in order.
  struct Walker : pugi::xml_tree_walker {
    std::string text;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
      return true;
    }
  } walker;
  // The walk covers the whole subtree at each level: <a>x<b>y</b></a> gives "xy" for a and "y" for
  // b.
  const_cast<pugi::xml_node&>(node).traverse(walker);
  out.text = walker.text;
  // The root is depth 0, so an element at depth 65 keeps its name and text but gets no children.
  if (depth > 64) return;  // deeper nesting is not walked into
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    out.children.emplace_back();
    Build(c, out.children.back(), depth + 1);
  }
}

}  // namespace

const XmlElement* XmlElement::Child(const std::string& local) const {
  for (const XmlElement& c : children)
    if (c.localName == local) return &c;
  return nullptr;
}

void XmlElement::Collect(const std::string& local, std::vector<const XmlElement*>& out) const {
  if (localName == local) out.push_back(this);
  for (const XmlElement& c : children) c.Collect(local, out);
}

bool ParseXml(const std::string& text, XmlElement& root, std::string* error) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
  if (!r) {
    if (error) *error = r.description();
    return false;
  }
  pugi::xml_node top = doc.document_element();
  if (!top) {
    if (error) *error = "no root element";
    return false;
  }
  // Reset only after parsing succeeded; on failure the caller's tree stays as it was.
  root = {};
  Build(top, root, 0);
  return true;
}

}  // namespace eng
