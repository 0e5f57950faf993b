#pragma once
// One headless start of the real executable playing a script of tests/app, as a
// player who has done the basic course (the menu lets a new run start). The run's
// folder, log and output stay in the build folder under `folder`.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

// Set in builds under AddressSanitizer, where the longest runs are left to the ordinary build.
#if defined(__SANITIZE_ADDRESS__)
#define VESSRIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESSRIN_SANITIZED 1
#endif
#endif

namespace apptest {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ScriptedRun {
  std::filesystem::path dir;
  int rc = -1;
  std::string log, out;
  bool exited() const { return WIFEXITED(rc); }
  int status() const { return WEXITSTATUS(rc); }
};

// Plays tests/app/<script> for at most `frames` frames; the log is <name>.log.
// Several scripts are played one after the other in one start of the game, joined
// into <name>.txt in the run's folder (a stage that goes on where another leaves off).
// `moreInts` adds preference ints to the run's file (",\"key\":1" each).
inline ScriptedRun PlayScripts(const std::string& folder, const std::vector<std::string>& scripts,
                               const std::string& name, int frames, const std::string& moreInts = "") {
  ScriptedRun r;
  r.dir = std::filesystem::path(VESSRIN_BUILD_DIR) / folder;
  std::filesystem::remove_all(r.dir);
  std::filesystem::create_directories(r.dir / "data");
  std::ofstream(r.dir / "data" / "prefs.json")
      << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1)" << moreInts
      << R"(},"floats":{},"strings":{}})" << "\n";
  std::string script = std::string(VESSRIN_SOURCE_DIR) + "/tests/app/" + scripts.at(0);
  if (scripts.size() > 1) {
    script = (r.dir / (name + ".txt")).string();
    std::ofstream joined(script);
    for (const std::string& part : scripts) joined << ReadFile(std::filesystem::path(VESSRIN_SOURCE_DIR) / "tests/app" / part);
  }
  const std::string cmd = "cd " + r.dir.string() + " && " + VESSRIN_BINARY + " --headless --seed 7 --data-dir data --frames " +
                          std::to_string(frames) + " --input-script " + script + " --script-log " + name + ".log > " +
                          name + ".out 2>&1";
  r.rc = std::system(cmd.c_str());
  r.log = ReadFile(r.dir / (name + ".log"));
  r.out = ReadFile(r.dir / (name + ".out")).substr(0, 4000);
  return r;
}

inline ScriptedRun PlayScript(const std::string& folder, const std::string& script, const std::string& name,
                              int frames) {
  return PlayScripts(folder, {script}, name, frames);
}

}  // namespace apptest
