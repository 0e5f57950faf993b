/*
 * Turns the command-line words into an AppOptions, or into an error message at the first word that
 * does not fit. ParseOptions walks the list once; an option with a value takes the following word,
 * and integers are range-checked before they are narrowed to the field's type. ParseInt is the
 * strict number reader behind the integer options and the port in ParseEndpoint.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace app {

namespace {
// The whole text must be a number: "12x", "+5", an empty text and a value too big for long long
// all fail. out may then be unset, so callers test the result before they read it.
bool ParseInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// args must not hold the program's name, which would be refused as an unknown option, and error
// must point to a string. A repeated option overwrites its earlier value.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not read it as an option. Whatever follows is
    // taken: "--scene --plaza" names a scene "--plaza".
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        *error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      auto* v = value("--frames");
      long long n;
      if (!v) return std::nullopt;
      if (!ParseInt(*v, n) || n < 0 || n > 100000000) { *error = "--frames needs a count >= 0"; return std::nullopt; }
      o.frames = static_cast<int>(n);
    } else if (a == "--size") {
      auto* v = value("--size");
      if (!v) return std::nullopt;
      const size_t x = v->find('x');
      long long w = 0, h = 0;
      // "800x600" splits at index 3 into 800 and 600. "800x600x2" fails, as "600x2" is not wholly
      // a number.
      if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) || w < 320 ||
          h < 240 || w > 7680 || h > 4320) {
        *error = "--size needs WIDTHxHEIGHT between 320x240 and 7680x4320";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--screenshot") {
      auto* v = value("--screenshot");
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--audio-capture") {
      auto* v = value("--audio-capture");
      if (!v) return std::nullopt;
      o.audioCapture = *v;
    } else if (a == "--data-dir") {
      auto* v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--seed") {
      auto* v = value("--seed");
      long long n;
      if (!v) return std::nullopt;
      // Read as a long long, so the full 32-bit range fits and -1 is refused instead of wrapping
      // round.
      if (!ParseInt(*v, n) || n < 0 || n > 0xFFFFFFFFll) { *error = "--seed needs a number 0..4294967295"; return std::nullopt; }
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--scene") {
      auto* v = value("--scene");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--input-script") {
      auto* v = value("--input-script");
      if (!v) return std::nullopt;
      o.inputScript = *v;
    } else if (a == "--script-log") {
      auto* v = value("--script-log");
      if (!v) return std::nullopt;
      o.scriptLog = *v;
    } else if (a == "--host") {
      auto* v = value("--host");
      long long n;
      if (!v) return std::nullopt;
      if (!ParseInt(*v, n) || n < 0 || n > 65535) { *error = "--host needs a port from 0 to 65535"; return std::nullopt; }
      o.hostPort = static_cast<int>(n);
    } else if (a == "--join" || a == "--relay") {
      auto* v = value(a.c_str());
      if (!v) return std::nullopt;
      std::string host;
      int port = 0;
      // The endpoint is split here just to check it; the option keeps the text as given.
      if (!ParseEndpoint(*v, host, port)) { *error = a + " needs HOST:PORT"; return std::nullopt; }
      (a == "--join" ? o.join : o.relay) = *v;
    } else if (a == "--plaza") {
      o.plaza = true;
    } else if (a == "--exploration") {
      o.exploration = true;
    } else if (a == "--room" || a == "--name") {
      auto* v = value(a.c_str());
      if (!v) return std::nullopt;
      (a == "--room" ? o.room : o.playerName) = *v;
    } else if (a == "--frame-time") {
      auto* v = value("--frame-time");
      if (!v) return std::nullopt;
      float t = 0;
      auto r = std::from_chars(v->data(), v->data() + v->size(), t);
      // The range test is negated because from_chars also reads "nan", for which both comparisons
      // are false.
      if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !(t >= 0.001f && t <= 0.2f)) {
        *error = "--frame-time needs seconds from 0.001 to 0.2";
        return std::nullopt;
      }
      o.frameTime = t;
    } else {
      *error = "unknown option: " + a;
      return std::nullopt;
    }
  }
  return o;
}

// The defaults for size and frame time repeat the initialisers in AppOptions, and the option list
// repeats the branches of ParseOptions, so a change there needs one here.
std::string UsageText() {
  return "Usage: vessrin [options]\n"
         "  --headless          run without a window and without an audio device\n"
         "  --frames N          stop after N frames\n"
         "  --size WxH          the screen's pixel size (default 1280x720)\n"
         "  --screenshot FILE   write the last frame as a PNG (works headless)\n"
         "  --audio-capture F   headless: write what the mixer played as a WAV file\n"
         "  --data-dir DIR      persistent data folder (default $XDG_DATA_HOME/vessrin-drift,\n"
         "                      else ~/.local/share/vessrin-drift)\n"
         "  --seed N            seed of the global random generator\n"
         "  --scene NAME        first scene to load\n"
         "  --input-script FILE timed keys, text, pointer, touches and screenshots to play\n"
         "                      (see README.md)\n"
         "  --script-log FILE   where the script's steps and checks are written (default: stdout)\n"
         "  --frame-time S      headless: seconds of real time per frame (default 1/60)\n"
         "  --host PORT         host a multiplayer session on a UDP port (0: a free one, said on stdout)\n"
         "  --join HOST:PORT    join a hosted session\n"
         "  --relay HOST:PORT   the relay server's address (a setting; default none reachable)\n"
         "  --room NAME         join (or open) an Internet room through the relay\n"
         "  --plaza             join the shared plaza through the relay\n"
         "  --exploration       join the exploration world through the relay\n"
         "  --name NAME         the player's multiplayer name\n"
         "  --help              this text\n";
}

// "myhost:7000" gives "myhost" and 7000. A second colon is refused, which rules out IPv6
// addresses. host is already overwritten when a bad port returns false; port changes on success
// alone.
bool ParseEndpoint(const std::string& text, std::string& host, int& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || text.find(':') != colon) return false;
  host = text.substr(0, colon);
  // Refuses blanks, control characters and slashes; where char is signed, bytes above 127 are
  // negative and fail too.
  for (char c : host)
    if (c <= ' ' || c == '/' || c == '\\') return false;
  long long n = 0;
  if (!ParseInt(text.substr(colon + 1), n) || n < 1 || n > 65535) return false;
  port = static_cast<int>(n);
  return true;
}

}  // namespace app
