// Slash commands run by the simulation authority with the sender's rights, and
// the admin list that decides those rights.
#include <algorithm>
#include <cmath>

#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQUnicodeCompose.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQPortLocaleV106.h"

using X = ZQMultiplayerExtensions;
using S = ZQMultiplayerState;
using PL = ZQPortLocaleV106;

namespace {

bool Exploration() {
  auto& f = X::services().explorationActive;
  // The service may be unset, which counts as not being in Exploration.
  return f && f();
}

std::string Entry(ZQMultiplayerRuntime* rt, int32_t id) {
  return "#" + std::to_string(id) + " " + rt->GetPlayerNamePublic(id);
}

// Searches from the start after each erase, so a match formed by joining the two sides is removed
// as well. The pattern must not be empty: it would be found at 0 forever.
void RemoveAll(std::string& s, const char* what) {
  const size_t n = std::char_traits<char>::length(what);
  for (size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, n);
}

// Integer tokens: "#5" or "5".
bool IdToken(const std::string& t, int32_t& id) {
  std::string_view v = t;
  if (!v.empty() && v[0] == '#') v.remove_prefix(1);
  // A lone "#" is no id. X::TryInt decides about the rest, so a name such as "Bob" returns false
  // and is matched as a name.
  return !v.empty() && X::TryInt(v, id);
}

}  // namespace

// Sends the command to the server without judging it; the rights are checked in ExecuteHostCommand
// against the sender's id. Blank text, or no running session, ends here silently.
void ZQMultiplayerExtensions::SubmitCommand(std::string_view raw) {
  std::string text = eng::Trim(raw);
  if (text.empty()) return;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (rt && rt->IsRunning()) rt->SendExtensionToServer("CMD|" + E(text));
}

bool ZQMultiplayerExtensions::IsAdmin(int32_t id) {
  // Outside Exploration player 1 is an admin, and so is everyone in the Plaza. In Exploration only
  // the admins set counts.
  if (!Exploration() && (id == 1 || S::IsPlaza())) return true;
  // A relay room has no player 1: the one the relay names to simulate holds the
  // host's rights there, until the relay names another.
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!Exploration() && rt && rt->IsDedicatedInternetServer() && id > 0 && rt->DedicatedAuthorityId() == id)
    return true;
  return admins.count(id) != 0;
}

// The local counterpart of IsAdmin: instead of testing for id 1 it asks whether this machine runs
// the simulation. Without a runtime the answer is true only in the Plaza outside Exploration.
bool ZQMultiplayerExtensions::LocalIsAdmin() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (Exploration()) return rt && admins.count(rt->LocalNetworkPlayerId()) != 0;
  if (S::IsPlaza()) return true;
  if (!rt) return false;
  return admins.count(rt->LocalNetworkPlayerId()) != 0 || rt->IsSimulationAuthority();
}

// Splits at white space outside double quotes and drops the quotes: give "Big Bob" knife yields
// give, Big Bob and knife. An unclosed quote runs to the end of the text, and an empty pair makes
// no token, so the arguments after it move up by one.
std::vector<std::string> ZQMultiplayerExtensions::Tokenize(std::string_view text) {
  std::vector<std::string> tokens;
  std::string cur;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) {
      if (!cur.empty()) tokens.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) tokens.push_back(cur);
  return tokens;
}

// Composing makes Hangul typed as separate letters equal to whole syllables, and zero-width
// characters, which nobody can see in a name, are removed. ResolveTarget treats both the typed
// token and the player names this way.
std::string ZQMultiplayerExtensions::NormalizeNameToken(std::string_view text) {
  std::string s = ZQComposeCanonical(eng::Trim(text));
  for (const char* zw : {"\u200B", "\u200C", "\u200D", "\uFEFF"}) RemoveAll(s, zw);
  return s;
}

std::string ZQMultiplayerExtensions::TargetError() { return L("Player not found.", "플레이어를 찾을 수 없어."); }

// Returns the fallback only when the argument is absent. A target that is not connected, not found
// or ambiguous gives -1, as does a missing runtime, so callers test for an id below 1.
int32_t ZQMultiplayerExtensions::ResolveTarget(const std::vector<std::string>& args, size_t index, int32_t fallback) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return -1;
  if (index >= args.size()) return fallback;
  std::string token = NormalizeNameToken(args[index]);
  std::vector<int32_t> ids = rt->GetConnectedPlayerIds();
  int32_t id = 0;
  // A number is always taken as an id, even when a player's name is that number; it does not fall
  // back to names.
  if (IdToken(token, id)) return std::find(ids.begin(), ids.end(), id) != ids.end() ? id : -1;
  std::string lowerToken = eng::ToLower(token);
  std::vector<int32_t> candidates;
  for (int32_t pid : ids) {
    std::string name = eng::ToLower(NormalizeNameToken(rt->GetPlayerNamePublic(pid)));
    // An exact name wins at once over partial matches. With Ann and Anna connected, "ann" gives
    // Ann, "anna" gives Anna, and "an" fits both and gives -1.
    if (name == lowerToken) return pid;
    if (name.find(lowerToken) != std::string::npos) candidates.push_back(pid);
  }
  return candidates.size() == 1 ? candidates[0] : -1;
}

// Runs a command as the local player with the admin check waived, on the authority only. The
// waiver covers the allowed test in ExecuteHostCommand; the admin and unadmin commands test the
// sender again.
void ZQMultiplayerExtensions::ExecuteTrustedServerCommand(std::string_view raw) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsRunning() || !rt->IsSimulationAuthority()) return;
  // The earlier value is put back rather than false, so a nested call does not end the waiver of
  // the outer one; the catch does the same when a command throws.
  bool before = trustedServerCommand;
  trustedServerCommand = true;
  try {
    ExecuteHostCommand(rt->LocalNetworkPlayerId(), raw);
  } catch (...) {
    trustedServerCommand = before;
    throw;
  }
  trustedServerCommand = before;
}

// The order of the blocks decides who may do what: players, help, ping and spectate are answered
// for everyone, tp checks for itself, and everything after the second check needs admin rights. A
// new open command therefore belongs above that check. Every block ends in a return, so only an
// unmatched word reaches the last reply.
void ZQMultiplayerExtensions::ExecuteHostCommand(int32_t sender, std::string_view raw) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  std::string text = eng::Trim(raw);
  if (!text.empty() && text[0] == '/') text.erase(0, 1);
  std::vector<std::string> tok = Tokenize(text);
  if (tok.empty()) return;
  std::string cmd = eng::ToLower(tok[0]);
  std::vector<std::string> args(tok.begin(), tok.end());  // args[1..] are the arguments
  auto reply = [&](const std::string& t) { Reply(sender, t); };

  if (cmd == "players") {
    std::string out;
    for (int32_t id : rt->GetConnectedPlayerIds())
      out += (out.empty() ? "" : " · ") + Entry(rt, id) + (IsAdmin(id) ? " [ADMIN]" : "");
    reply(out);
    return;
  }
  if (cmd == "help") {
    reply(std::string("/players /ping [player] /spectate [player|off|next] · Admin: /tp /xp /god /heal /revive /give "
                      "/tealmark <count> <force> <delay> /builder /fly /noclip /admin /unadmin") +
          (S::IsPlaza() ? " · /kill disabled" : " /kill"));
    return;
  }
  if (cmd == "ping") {
    auto entry = [&](int32_t id) {
      // A negative ping means that no value is available.
      int ms = rt->GetPlayerPingMs(id);
      return Entry(rt, id) + " · " + (ms < 0 ? std::string("N/A") : std::to_string(ms) + "ms");
    };
    if (args.size() > 1) {
      int32_t id = ResolveTarget(args, 1, -1);
      reply(id < 1 ? TargetError() : entry(id));
      return;
    }
    std::string out;
    for (int32_t id : rt->GetConnectedPlayerIds()) out += (out.empty() ? "" : " · ") + entry(id);
    reply(out);
    return;
  }
  if (cmd == "spectate" || cmd == "spec") {
    if (args.size() < 2) {
      SendAction(sender, "SPECTATE", "TOGGLE", 1);
      return;
    }
    std::string a = eng::ToLower(args[1]);
    // These words are tested before names, so a player called "next" can only be chosen by id.
    if (a == "off" || a == "stop" || a == "0") {
      SendAction(sender, "SPECTATE", "OFF", 1);
    } else if (a == "next") {
      SendAction(sender, "SPECTATE", "NEXT", 1);
    } else {
      int32_t id = ResolveTarget(args, 1, -1);
      if (id < 1) reply(TargetError());
      else if (id == sender) reply(L("You cannot spectate yourself.", "자기 자신은 관전할 수 없어."));
      else SendAction(sender, "SPECTATE", std::to_string(id), 1);
    }
    return;
  }
  const bool allowed = IsAdmin(sender) || trustedServerCommand;
  if (cmd == "tp") {
    if (!allowed) {
      reply(L("This command requires admin permission.", "이 명령은 관리자 권한이 필요해."));
      return;
    }
    if (args.size() < 2) {
      reply(L("Usage: /tp <target> or /tp <player> <target>", "사용법: /tp <대상> 또는 /tp <플레이어> <대상>"));
      return;
    }
    // One argument moves the sender to that player; with two, "/tp Ann Bob" moves Ann to Bob.
    int32_t mover = sender, target;
    if (args.size() == 2) {
      target = ResolveTarget(args, 1, -1);
    } else {
      mover = ResolveTarget(args, 1, -1);
      target = ResolveTarget(args, 2, -1);
    }
    if (mover < 1 || target < 1) {
      reply(TargetError());
      return;
    }
    eng::Vector3 p;
    // A player can be connected and still have no known position, so this is asked before anything
    // is sent.
    if (!rt->TryGetPlayerWorldPosition(target, p)) {
      reply(L("The target position is not synchronized yet.", "대상 위치가 아직 동기화되지 않았어."));
      return;
    }
    // The action goes to the player who moves, not to the one who typed the command.
    SendAction(mover, "TELEPORT", F(p.x) + "," + F(p.y), 1);
    reply(PL::Fill(L("{0} -> {1}", "{0} → {1}"), {rt->GetPlayerNamePublic(mover), rt->GetPlayerNamePublic(target)}));
    return;
  }
  // An unknown command from a player without rights also ends here, not at the last reply.
  if (!allowed) {
    reply(L("This command requires admin permission.", "이 명령은 관리자 권한이 필요해."));
    return;
  }
  if (cmd == "god" || cmd == "invincible") {
    if (S::IsPlaza()) {
      reply(L("Invulnerability is always enabled in the Plaza.", "광장에서는 항상 무적이야."));
      return;
    }
    int32_t id = ResolveTarget(args, 1, sender);
    if (id < 1) {
      reply(TargetError());
      return;
    }
    // The command is a toggle: absence from godPlayers means it is switched on now. The set
    // changes before the action tells the player.
    bool on = !godPlayers.count(id);
    if (on) godPlayers.insert(id);
    else godPlayers.erase(id);
    SendAction(id, "GOD", on ? "1" : "0", 1);
    reply(Entry(rt, id) + (on ? L(" invulnerability ON", " 무적 켜짐") : L(" invulnerability OFF", " 무적 꺼짐")));
    return;
  }
  if (cmd == "xp" || cmd == "addxp") {
    int32_t id = sender;
    size_t typeAt = 1;
    // The number of words selects the form: "/xp str 50" has three and means the sender, "/xp Bob
    // str 50" has four and puts the type at index 2.
    if (tok.size() > 3) {
      id = ResolveTarget(args, 1, -1);
      typeAt = 2;
    }
    if (id < 1 || typeAt + 1 >= args.size()) {
      reply(L("Usage: /xp <str|res|int|all> <amount> or /xp <player> <type> <amount>",
              "사용법: /xp <str|res|int|all> <양> 또는 /xp <플레이어> <종류> <양>"));
      return;
    }
    std::string type = eng::ToLower(args[typeAt]);
    if (type == "strength") type = "str";
    else if (type == "resilience") type = "res";
    else if (type == "intelligence") type = "int";
    if (type != "str" && type != "res" && type != "int" && type != "all") {
      reply(L("XP type must be str, res, int, or all.", "XP 종류는 str, res, int, all 중 하나여야 해."));
      return;
    }
    float amount = 0;
    // Written as a negated comparison so that NaN is refused together with negative amounts.
    if (!TryFloat(args[typeAt + 1], amount) || !(amount >= 0)) {
      reply(L("Invalid XP amount.", "XP 양이 올바르지 않아."));
      return;
    }
    amount = std::min(amount, 10000000.0f);
    SendAction(id, "XP", type + "," + F(amount), 1);
    // Only the reply is rounded, with halves going to the even number, so 2.5 shows as +2; the
    // action was built from the unrounded amount.
    reply(Entry(rt, id) + " · " + type + " +" +
          std::to_string(static_cast<long long>(eng::RoundHalfEven(static_cast<double>(amount)))) + " XP");
    return;
  }
  if (cmd == "kill") {
    if (S::IsPlaza()) {
      reply(L("You cannot kill player here.", "여기서는 플레이어를 죽일 수 없어."));
      return;
    }
    // With no argument the command acts on the sender; heal, revive, god and kill share this
    // fallback.
    int32_t id = ResolveTarget(args, 1, sender);
    if (id < 1) {
      reply(TargetError());
      return;
    }
    SendAction(id, "KILL", "", 1);
    BroadcastSystem(PL::Fill(L("{0} killed {1} with an admin command.", "{0} 님이 관리자 명령으로 {1} 님을 죽였어."),
                             {rt->GetPlayerNamePublic(sender), rt->GetPlayerNamePublic(id)}));
    return;
  }
  if (cmd == "heal" || cmd == "revive") {
    int32_t id = ResolveTarget(args, 1, sender);
    if (id < 1) {
      reply(TargetError());
      return;
    }
    bool revive = cmd == "revive";
    SendAction(id, revive ? "REVIVE" : "HEAL", "", 1);
    // Reviving also clears the player's dead state here and announces it with PDEAD; healing does
    // neither.
    if (revive) {
      SetDeadState(id, false);
      ApplyAndBroadcast("PDEAD|" + std::to_string(id) + "|0");
    }
    BroadcastSystem(PL::Fill(revive ? L("{0} {1} revived.", "{0} {1} 부활시켰어.") : L("{0} {1} healed.", "{0} {1} 치료했어."),
                             {rt->GetPlayerNamePublic(sender), rt->GetPlayerNamePublic(id)}));
    return;
  }
  if (cmd == "give") {
    int32_t id = ResolveTarget(args, 1, sender);
    // The size check counts the command word, so both a player and an item are required and the
    // sender is never assumed.
    if (id < 1 || args.size() < 3) {
      reply(L("Usage: /give #id item [count]", "사용법: /give #id 아이템 [개수]"));
      return;
    }
    int32_t count = 1;
    // An unreadable count becomes 0 and is then raised to 1 by the clamp; 500 is cut to 99.
    if (args.size() > 3 && !TryInt(args[3], count)) count = 0;
    count = std::clamp(count, 1, 99);
    SendAction(id, "GIVE", args[2], count);
    BroadcastSystem(PL::Fill(L("{0} gave {1} {2} x{3}.", "{0} → {1} {2} x{3}."),
                             {rt->GetPlayerNamePublic(sender), rt->GetPlayerNamePublic(id), args[2],
                              std::to_string(count)}));
    return;
  }
  if (cmd == "tealmark") {
    int32_t count = 1;
    float force = 14, delay = 0.12f;
    bool countGiven = args.size() > 1;
    if (countGiven && !TryInt(args[1], count)) {
      reply(L("Usage: tealmark <count> <force> <delay>", "사용법: tealmark <개수> <힘> <지연>"));
      return;
    }
    if (args.size() > 2 && !TryFloat(args[2], force)) {
      reply(L("Invalid throw force.", "던지는 힘이 올바르지 않아."));
      return;
    }
    if (args.size() > 3 && !TryFloat(args[3], delay)) {
      reply(L("Invalid delay.", "지연 시간이 올바르지 않아."));
      return;
    }
    // Without a count both values are still the defaults 1 and 14, which lie inside these ranges.
    // "/tealmark 80 3" ends as 50 throws with force 7 and the default delay of 0.12.
    if (countGiven) {
      count = std::clamp(count, 1, 50);
      force = std::clamp(force, 7.0f, 80.0f);
    }
    delay = std::clamp(delay, 0.0f, 10.0f);
    SendAction(sender, "TEALMARKTHROW", F(force) + "," + F(delay), count);
    reply("Tealmark x" + std::to_string(count) + " · force " + F(force) + " · delay " + F(delay) + "s");
    return;
  }
  if (cmd == "admin" || cmd == "unadmin") {
    if (Exploration()) {
      reply(L("Player admin permissions are disabled in Exploration.", "탐험에서는 관리자 권한을 바꿀 수 없어."));
      return;
    }
    // Being an admin is not enough here: outside the Plaza the sender must be player 1, and the
    // trusted flag is not consulted.
    if (sender != 1 && !S::IsPlaza()) {
      reply(L("Only the host can change admin permissions.", "호스트만 관리자 권한을 바꿀 수 있어."));
      return;
    }
    if (S::IsPlaza()) {
      reply(L("Everyone is an admin in the Plaza.", "광장에서는 모두가 관리자야."));
      return;
    }
    int32_t id = ResolveTarget(args, 1, -1);
    // Covers both the host's id 1 and the -1 of a target that was not resolved.
    if (id <= 1) {
      reply(L("The host's admin permission cannot be changed.", "호스트의 관리자 권한은 바꿀 수 없어."));
      return;
    }
    bool grant = cmd == "admin";
    ApplyAndBroadcast("ADM|" + std::to_string(id) + "|" + (grant ? "1" : "0"));
    BroadcastSystem(rt->GetPlayerNamePublic(id) +
                    (grant ? L(" is now an admin.", " 님은 이제 관리자야.") : L(" is no longer an admin.", " 님은 이제 관리자가 아니야.")));
    return;
  }
  reply(L("Unknown command. Type /help.", "알 수 없는 명령이야. /help를 입력해 봐."));
}
