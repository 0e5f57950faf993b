#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/RenderSystem.h"

namespace app {
namespace {

bool Int(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool Float(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "input script line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    std::string frameText, action;
    ls >> frameText >> action;
    InputEvent e;
    const bool relative = !frameText.empty() && frameText[0] == '+';
    if (!Int(relative ? frameText.substr(1) : frameText, e.frame) || e.frame < 0)
      return fail("a frame number >= 0 (or +N) comes first");
    std::vector<std::string> rest;
    for (std::string w; ls >> w;) rest.push_back(w);
    auto key = [&](const std::string& name) -> bool {
      auto k = eng::KeyCodeFromName(name);
      if (!k) return false;
      e.code = *k;
      return true;
    };
    auto point = [&](size_t i) {
      return rest.size() > i + 1 && Float(rest[i], e.position.x) && Float(rest[i + 1], e.position.y);
    };
    if (action == "key") {
      if (rest.size() != 2 || !key(rest[0]) || (rest[1] != "down" && rest[1] != "up"))
        return fail("key NAME down|up");
      e.kind = rest[1] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    } else if (action == "tap") {
      if (rest.size() != 1 || !key(rest[0])) return fail("tap NAME");
      e.kind = InputEvent::Kind::Tap;
    } else if (action == "type") {
      size_t at = line.find("type", line.find(frameText) + frameText.size()) + 4;
      if (at < line.size() && line[at] == ' ') ++at;
      e.kind = InputEvent::Kind::Type;
      e.text = at < line.size() ? line.substr(at) : "";
    } else if (action == "mouse") {
      if (rest.size() != 2 || !point(0)) return fail("mouse X Y");
      e.kind = InputEvent::Kind::Mouse;
    } else if (action == "button") {
      if (rest.size() != 2 || !Int(rest[0], e.code) || e.code < 0 || e.code > 2 ||
          (rest[1] != "down" && rest[1] != "up"))
        return fail("button 0|1|2 down|up");
      e.kind = rest[1] == "down" ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    } else if (action == "touch") {
      if (rest.size() < 2 || !Int(rest[0], e.code)) return fail("touch ID begin|move X Y, or touch ID end");
      if (rest[1] == "begin" || rest[1] == "move") {
        if (rest.size() != 4 || !point(2)) return fail("touch ID begin|move X Y");
        e.kind = rest[1] == "begin" ? InputEvent::Kind::TouchBegin : InputEvent::Kind::TouchMove;
      } else if (rest[1] == "end" && rest.size() == 2) {
        e.kind = InputEvent::Kind::TouchEnd;
      } else {
        return fail("touch ID begin|move X Y, or touch ID end");
      }
    } else if (action == "quit") {
      if (!rest.empty()) return fail("quit takes nothing");
      e.kind = InputEvent::Kind::Quit;
    } else if (action == "await") {
      if (!relative) return fail("await needs a relative frame (+N)");
      size_t at = line.find("await", line.find(frameText) + frameText.size()) + 5;
      while (at < line.size() && line[at] == ' ') ++at;
      e.kind = InputEvent::Kind::Await;
      e.text = at < line.size() ? line.substr(at) : "";
      if (e.text.empty()) return fail("await TEXT");
    } else if (action == "shot") {
      if (rest.size() != 1) return fail("shot FILE.png");
      e.kind = InputEvent::Kind::Shot;
      e.text = rest[0];
    } else {
      return fail("unknown action \"" + action + "\"");
    }
    (relative ? script.seq_ : script.events_).push_back(std::move(e));
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string* error) {
  auto text = eng::Files::ReadText(file, kMaxBytes);
  if (!text) {
    if (error) *error = "cannot read the input script " + file;
    return std::nullopt;
  }
  return Parse(*text, error);
}

InputScript::~InputScript() {
  if (listener_) eng::Log::RemoveListener(listener_);
}
InputScript::InputScript(InputScript&& o) noexcept { *this = std::move(o); }
InputScript& InputScript::operator=(InputScript&& o) noexcept {
  if (this == &o) return *this;
  if (listener_) eng::Log::RemoveListener(listener_);
  events_ = std::move(o.events_);
  seq_ = std::move(o.seq_);
  next_ = o.next_;
  base_ = o.base_;
  logUsed_ = o.logUsed_;
  tapUps_ = std::move(o.tapUps_);
  log_ = o.log_;
  listener_ = o.listener_;
  o.listener_ = 0;
  return *this;
}

void InputScript::ListenToLog() {
  if (listener_ || seq_.empty()) return;
  auto log = log_;
  listener_ = eng::Log::AddListener([log](const std::string& m, const std::string&, eng::LogType) { log->push_back(m); });
}

void InputScript::Run(const InputEvent& e, int frame, eng::InputSystem& input, eng::RenderSystem* render) {
  (void)frame;
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::Tap: input.PressKey(e.code); break;
    case InputEvent::Kind::KeyUp: input.ReleaseKey(e.code); break;
    case InputEvent::Kind::Type: input.TypeText(e.text); break;
    case InputEvent::Kind::Mouse:
      input.SetMousePresent(true);
      input.SetMousePosition(e.position);
      break;
    case InputEvent::Kind::ButtonDown:
      input.SetMousePresent(true);
      input.PressMouseButton(e.code);
      break;
    case InputEvent::Kind::ButtonUp: input.ReleaseMouseButton(e.code); break;
    case InputEvent::Kind::TouchBegin: input.BeginTouch(e.code, e.position); break;
    case InputEvent::Kind::TouchMove: input.MoveTouch(e.code, e.position); break;
    case InputEvent::Kind::TouchEnd: input.EndTouch(e.code); break;
    case InputEvent::Kind::Shot:
      if (render) render->CaptureScreenshot(e.text);
      break;
    case InputEvent::Kind::Quit: eng::Application::Quit(); break;
    case InputEvent::Kind::Await: break;
  }
}

void InputScript::Feed(int frame, eng::InputSystem& input, eng::RenderSystem* render) {
  for (const InputEvent& e : events_) {
    if (e.frame == frame - 1 && e.kind == InputEvent::Kind::Tap) input.ReleaseKey(e.code);
    if (e.frame != frame) continue;
    Run(e, frame, input, render);
  }
  for (int key : tapUps_) input.ReleaseKey(key);
  tapUps_.clear();
  while (next_ < seq_.size()) {
    const InputEvent& e = seq_[next_];
    if (frame < base_ + e.frame) break;
    if (e.kind == InputEvent::Kind::Await) {
      bool found = false;
      for (; logUsed_ < log_->size() && !found; ++logUsed_) found = (*log_)[logUsed_].find(e.text) != std::string::npos;
      if (!found) break;
      base_ = frame;
      ++next_;
      continue;
    }
    Run(e, frame, input, render);
    if (e.kind == InputEvent::Kind::Tap) tapUps_.push_back(e.code);
    base_ = base_ + e.frame;
    ++next_;
  }
}

}  // namespace app
