// Chat, character speech and system lines, and the session's chat log.
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

using X = ZQMultiplayerExtensions;

namespace {

// The reset entry is registered on the first call, before which there is nothing to clear. The
// lambda reaches `lines` without a capture because it is static.
std::deque<std::string>& Log() {
  static std::deque<std::string> lines;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQMultiplayerExtensions.chatLines", [] { lines.clear(); });
  }
  return lines;
}

// Nothing is logged here: a chat line enters the log when a CHAT message reaches
// HandleOwnClientTag. Text submitted while no session runs is dropped without a notice.
void Submit(std::string_view raw, size_t limit, const char* tag) {
  std::string text = X::CleanLine(eng::Trim(raw), limit);
  if (text.empty()) return;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (rt && rt->IsRunning()) rt->SendExtensionToServer(std::string(tag) + X::E(text));
}

}  // namespace

std::string ZQMultiplayerExtensions::CleanLine(std::string_view text, size_t limit) {
  // Control characters go before the cut, so they do not use up the limit.
  return eng::TruncateUtf16(ZQMultiplayerState::StripControlCharacters(text), limit);
}

const std::deque<std::string>& ZQMultiplayerExtensions::ChatLines() { return Log(); }
void ZQMultiplayerExtensions::ChatLinesClear() { Log().clear(); }

void ZQMultiplayerExtensions::SubmitChat(std::string_view text) { Submit(text, ChatLimit, "CHAT|"); }

void ZQMultiplayerExtensions::SubmitCharacterSpeech(std::string_view text) { Submit(text, SpeechLimit, "SPEECH|"); }

void ZQMultiplayerExtensions::BroadcastSystem(const std::string& text) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsSimulationAuthority()) return;
  ApplyAndBroadcast("SYS|" + E(text));
}

// Unlike BroadcastSystem, this neither asks for authority nor applies the line here itself.
void ZQMultiplayerExtensions::Reply(int32_t playerId, const std::string& text) {
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->SendExtensionToPlayer(playerId, "SYS|" + E(text));
}

void ZQMultiplayerExtensions::AddLine(const std::string& text) {
  auto& log = Log();
  log.push_back(text);
  while (log.size() > MaxChatLines) log.pop_front();
}

// Compares with the six newest lines only: with five other lines after it a text is dropped, with
// six it is logged again. This keeps the join line single when OnClientWelcomed has added it and
// the authority's SYS line repeats it.
void ZQMultiplayerExtensions::AddLineOnce(const std::string& text) {
  if (eng::Trim(text).empty()) return;
  auto& log = Log();
  size_t seen = 0;
  for (auto it = log.rbegin(); it != log.rend() && seen < 6; ++it, ++seen)
    if (*it == text) return;
  AddLine(text);
}

void ZQMultiplayerExtensions::AppendExternalChat(std::string_view source, std::string_view text) {
  std::string label = eng::Trim(source).empty() ? "[External]" : eng::Trim(source);
  std::string t = eng::TruncateUtf16(eng::Trim(text), ChatLimit);
  if (t.empty()) return;
  AddLine(label + ": " + t);
}

std::string ZQMultiplayerExtensions::JoinText(const std::string& name) {
  std::string prefix = ZQMultiplayerState::IsPlaza() ? "[PLAZA] " : "";
  std::string shown = name.empty() ? "Player" : name;
  return prefix + shown + L(" joined the game.", " 님이 게임에 참가했어.");
}
