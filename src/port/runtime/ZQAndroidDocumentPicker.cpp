/*
 * Runs one file request at a time between game code and a platform bridge. Pick stores the two
 * callbacks in static fields, marks the request pending and opens the bridge; Update then polls
 * ConsumeResult and hands a non-empty answer to HandleNativeResult. That parses the answer and
 * ends in CompleteSuccess or CompleteFailure, which clear the request before calling back. Encode
 * and Decode are the two sides of the escaping used for paths inside an answer.
 */
#include "port/runtime/ZQAndroidDocumentPicker.h"

#include <exception>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

ZQAndroidDocumentPicker* ZQAndroidDocumentPicker::instance = nullptr;
ZQAndroidDocumentPicker::Callback ZQAndroidDocumentPicker::success;
ZQAndroidDocumentPicker::Callback ZQAndroidDocumentPicker::failure;
bool ZQAndroidDocumentPicker::pending = false;

namespace {
// Not owned: nothing here deletes the bridge, so whoever sets it must unset it before it is
// destroyed.
ZQDocumentPickerBridge* g_bridge = nullptr;

const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQAndroidDocumentPicker", [] {
    ZQAndroidDocumentPicker::instance = nullptr;
    ZQAndroidDocumentPicker::success = nullptr;
    ZQAndroidDocumentPicker::failure = nullptr;
    ZQAndroidDocumentPicker::pending = false;
    g_bridge = nullptr;
  });
  return true;
}();

// Returns 0 to 15 for a hex digit of either case and -1 for any other character, which Decode
// takes as a broken escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void ZQAndroidDocumentPicker::SetBridge(ZQDocumentPickerBridge* bridge) { g_bridge = bridge; }
ZQDocumentPickerBridge* ZQAndroidDocumentPicker::Bridge() { return g_bridge; }

void ZQAndroidDocumentPicker::PickAudio(Callback onSuccess, Callback onFailure) {
  Pick("audio/*", std::move(onSuccess), std::move(onFailure));
}

void ZQAndroidDocumentPicker::PickImage(Callback onSuccess, Callback onFailure) {
  Pick("image/png,image/jpeg,image/webp", std::move(onSuccess), std::move(onFailure));
}

void ZQAndroidDocumentPicker::PickZip(Callback onSuccess, Callback onFailure) {
  Pick("application/zip,application/x-zip-compressed,application/octet-stream", std::move(onSuccess), std::move(onFailure));
}

// Looks in three steps: the static pointer, then an object of the right name that already has the
// component, then a new component on that object or on a fresh one.
ZQAndroidDocumentPicker* ZQAndroidDocumentPicker::Ensure() {
  if (instance) return instance;
  eng::GameObject* go = eng::GameObject::Find(ObjectName);
  if (go) instance = go->GetComponent<ZQAndroidDocumentPicker>();
  if (!instance) {
    if (!go) go = eng::GameObject::Create(ObjectName);
    instance = go->AddComponent<ZQAndroidDocumentPicker>();
    eng::Engine::current().DontDestroyOnLoad(go);
  }
  return instance;
}

void ZQAndroidDocumentPicker::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject()->SetName(ObjectName);
  eng::Engine::current().DontDestroyOnLoad(gameObject());
}

void ZQAndroidDocumentPicker::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZQAndroidDocumentPicker::Pick(const std::string& mimeCsv, Callback onSuccess, Callback onFailure) {
  ZQAndroidDocumentPicker* picker = Ensure();
  if (pending) {
    // The second caller is refused at once, and the callbacks of the request already running stay
    // untouched.
    if (onFailure) onFailure("A file picker is already open.");
    return;
  }
  success = std::move(onSuccess);
  failure = std::move(onFailure);
  pending = true;
  // A poll time left over from an earlier request is dropped, so the next Update asks the bridge
  // straight away.
  if (picker) picker->nextPollTime = 0;
  try {
    ZQDocumentPickerBridge* bridge = g_bridge;
    if (!bridge) {
      // This failure and the two below reach the caller before Pick returns, so its onFailure must
      // be ready to run during the call.
      CompleteFailure("Android picker: the current activity is null (there is no window to show the file chooser in).");
      return;
    }
    bridge->Pick(mimeCsv.empty() ? "*/*" : mimeCsv);
  } catch (const std::exception& e) {
    CompleteFailure(std::string("Android picker bridge failed: ") + e.what());
  } catch (...) {
    CompleteFailure("Android picker bridge failed: unknown error");
  }
}

void ZQAndroidDocumentPicker::Update() {
  if (!pending) return;
  float now = eng::Time::unscaledTime();
  if (now < nextPollTime) return;
  // Unscaled time lets the polling go on while the game is paused.
  nextPollTime = now + kPollInterval;
  std::string answer;
  try {
    if (g_bridge) answer = g_bridge->ConsumeResult();
  } catch (const std::exception& e) {
    CompleteFailure(std::string("Android picker result polling failed: ") + e.what());
    return;
  } catch (...) {
    CompleteFailure("Android picker result polling failed: unknown error");
    return;
  }
  // An empty string means there is no answer yet. It has to be filtered here because
  // HandleNativeResult treats an empty message as a failed request.
  if (!answer.empty()) HandleNativeResult(answer);
}

void ZQAndroidDocumentPicker::OnApplicationFocus(bool focused) {
  // Back from the picker screen: look for the answer on the next frame.
  if (focused && pending) nextPollTime = 0;
}

void ZQAndroidDocumentPicker::HandleNativeResult(const std::string& message) {
  pending = false;
  if (message.empty()) {
    CompleteFailure("Empty picker result.");
    return;
  }
  if (message.size() > kMaxResultLength) {
    CompleteFailure("Unknown picker result: (too long)");
    return;
  }
  if (message == "CANCEL") {
    CompleteFailure("CANCEL");
    return;
  }
  if (message.rfind("OK|", 0) == 0) {
    // The path ends at the next bar or at the end of the message. For "OK|/a/b.ogg|x" the bar is
    // at 11, so 8 characters from 3 on give "/a/b.ogg" and the rest is ignored.
    size_t end = message.find('|', 3);
    std::string path = Decode(message.substr(3, end == std::string::npos ? std::string::npos : end - 3));
    std::error_code ec;
    // An escape of %00 decodes to a NUL, at which a system call would cut the path short, so such
    // a path is refused. The error_code overload makes a failed lookup read as false instead of
    // throwing.
    if (!path.empty() && path.find('\0') == std::string::npos && std::filesystem::is_regular_file(path, ec)) {
      CompleteSuccess(path);
    } else {
      CompleteFailure("Picker returned a missing file: " + path);
    }
    return;
  }
  if (message.rfind("ERROR|", 0) == 0) {
    CompleteFailure("Android file picker: " + Decode(message.substr(6)));
    return;
  }
  CompleteFailure("Unknown picker result: " + message);
}

void ZQAndroidDocumentPicker::CompleteSuccess(const std::string& path) {
  // The callback is moved out and the request state cleared before the call, so the callback may
  // start a new Pick without being refused or having its own callbacks wiped afterwards.
  Callback cb = std::move(success);
  pending = false;
  success = nullptr;
  failure = nullptr;
  if (cb) cb(path);
}

void ZQAndroidDocumentPicker::CompleteFailure(const std::string& reason) {
  // Same order as in CompleteSuccess: a caller may retry from inside its failure callback.
  Callback cb = std::move(failure);
  pending = false;
  success = nullptr;
  failure = nullptr;
  if (cb) cb(reason);
}

// Turns each %XY into one byte: in "a%20b" the digits 2 and 0 give 2 * 16 + 0 = 32, a space. One
// broken or cut-off escape returns the whole input undecoded, including the escapes before it.
std::string ZQAndroidDocumentPicker::Decode(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    int hi = i + 2 < value.size() ? HexValue(value[i + 1]) : -1;
    int lo = i + 2 < value.size() ? HexValue(value[i + 2]) : -1;
    if (hi < 0 || lo < 0) return value;  // not valid escaping: the value as it came
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string ZQAndroidDocumentPicker::Encode(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Works on bytes, so a multi-byte UTF-8 character becomes several escapes. A bar becomes %7C and
  // so cannot be mistaken for the separator in an "OK|" answer; a percent sign becomes %25, which
  // lets Decode restore the text exactly. Slashes stay readable.
  for (unsigned char c : value) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
