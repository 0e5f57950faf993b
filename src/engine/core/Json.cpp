/*
 * Parses JSON text into an ordered value, writes it back, and prepares floats so they print
 * briefly. ParseJson feeds the library's parser events to an OrderedBuilder, which keeps a stack
 * of the open containers and writes each value straight into the innermost one. A handler that
 * returns false stops the parse, and ParseJson then returns a discarded value with a message.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {

// Builds the ordered value from parser events. The library's own builder finds
// each new member by a linear search of the object (quadratic in its size);
// here members are appended to the object's storage directly and repeated
// names are found through an index built once an object grows past a few
// members.
class OrderedBuilder : public nlohmann::json_sax<json> {
 public:
  explicit OrderedBuilder(json& root) : root_(root) {}

  const std::string& Error() const { return error_; }

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(std::move(v)); }
  bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return Open(json::object()); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool key(string_t& k) override {
    // The name waits here until the event for its value arrives, when Insert uses it.
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    if (error_.empty()) error_ = ex.what();
    return false;
  }

 private:
  using Members = json::object_t::Container;
  // Objects this small are searched directly; larger ones get an index.
  static constexpr std::size_t kIndexFrom = 16;

  // The pointer leads into the parent's storage. It stays valid while the frame is open because
  // the parent gains no members until this child is closed and popped.
  struct Frame {
    json* value;
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
  };

  // Places v in the innermost open container, or at the root when none is open, and returns where
  // it now lives so that Open can fill it in place.
  json* Insert(json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& top = stack_.back();
    if (top.value->is_array()) {
      auto& arr = top.value->get_ref<json::array_t&>();
      arr.push_back(std::move(v));
      return &arr.back();
    }
    Members& members = top.value->get_ref<json::object_t&>();
    // An index equal to the size means a new member; a repeated name lowers it to the earlier
    // position, whose value is then replaced.
    std::size_t at = members.size();
    if (top.index) {
      auto found = top.index->find(key_);
      if (found != top.index->end()) at = found->second;
    } else {
      for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].first == key_) {
          at = i;
          break;
        }
    }
    if (at < members.size()) {
      members[at].second = std::move(v);
      return &members[at].second;
    }
    if (top.index) {
      // The index takes a copy of the name, so this must come before key_ is moved into the
      // member.
      top.index->emplace(key_, at);
    } else if (members.size() + 1 >= kIndexFrom) {
      // Reached with 15 members present and the 16th about to join: the 15 are indexed at 0 to 14
      // and the new one at 15.
      top.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
      top.index->reserve(kIndexFrom * 2);
      for (std::size_t i = 0; i < members.size(); ++i) top.index->emplace(members[i].first, i);
      top.index->emplace(key_, at);
    }
    members.emplace_back(std::move(key_), std::move(v));
    return &members.back().second;
  }

  bool Put(json&& v) {
    Insert(std::move(v));
    return true;
  }

  bool Open(json&& container) {
    // With 512 containers open, the next one is refused before it is inserted.
    if (stack_.size() >= kMaxJsonDepth) {
      error_ = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    json* at = Insert(std::move(container));
    stack_.push_back(Frame{at, nullptr});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  std::vector<Frame> stack_;
  std::string key_;
  std::string error_;
};

}  // namespace

double JsonFloat(float f) {
  // Infinities and NaN have no decimal digits to shorten, so they skip the round trip.
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  // Widened directly, 0.45f would be about 0.44999999; reading its shortest text "0.45" back as a
  // double gives a number that prints as 0.45.
  return std::strtod(buf, nullptr);
}

void AppendMember(json& object, std::string key, json value) {
  // A value of another kind is replaced by an empty object and its content is lost.
  if (!object.is_object()) object = json::object();
  object.get_ref<json::object_t&>().Container::emplace_back(std::move(key), std::move(value));
}

std::string DumpJson(const json& j, int indent) {
  // The replace handler substitutes U+FFFD for invalid UTF-8, where the default would throw.
  return j.dump(indent, ' ', false, json::error_handler_t::replace);
}

json ParseJson(const std::string& text, std::string* error) {
  json result;
  OrderedBuilder builder(result);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &builder);
  } catch (const std::exception& ex) {
    if (error) *error = ex.what();
    return json::value_t::discarded;
  }
  if (!ok) {
    if (error) *error = builder.Error().empty() ? "malformed JSON" : builder.Error();
    // The partly built result is abandoned; callers can test the return value with is_discarded().
    return json::value_t::discarded;
  }
  return result;
}

}  // namespace eng
