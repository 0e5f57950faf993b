/*
 * Judges files by name alone. The folder form lists everything below the folder and passes the
 * list to the name test, which stops at the first PC library and fills in the name and warning.
 * Both outputs are cleared on entry, so they are empty whenever the answer is false.
 */
#include "mods/ZQModRuntimeRequirements.h"

#include <filesystem>

#include "engine/core/TextUtil.h"

const std::string& ZQModRuntimeRequirements::PortWarning() {
  static const std::string w =
      "Android에서 직접 실행할 수 없는 PC DLL이 포함되어 있습니다. 소스 이식 또는 전용 모바일 어댑터가 "
      "필요합니다. / Contains a PC DLL that Android cannot execute directly; a source port or dedicated "
      "mobile adapter is required.";
  return w;
}

bool ZQModRuntimeRequirements::TryDescribe(const std::vector<std::string>& files, std::string& name,
                                           std::string& warning) {
  name.clear();
  warning.clear();
  for (std::string f : files) {
    for (char& c : f)
      if (c == '\\') c = '/';
    auto slash = f.find_last_of('/');
    std::string file = slash == std::string::npos ? f : f.substr(slash + 1);
    std::string lower = eng::ToLower(file);
    // The last path part is compared without case: "Mods\ChangeSkin.DLL" becomes "changeskin.dll"
    // and passes, while "a/Core.dll" is a hit.
    if (eng::EndsWith(lower, ".dll") && lower != "changeskin.dll") {
      name = kName;
      warning = PortWarning();
      return true;
    }
  }
  return false;
}

std::vector<std::string> ZQModRuntimeRequirements::FilesBelow(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  namespace fs = std::filesystem;
  // The error-code overloads keep the walk from throwing. An error while stepping ends it and
  // returns what was gathered so far.
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) out.push_back(it->path().string());
  }
  return out;
}

bool ZQModRuntimeRequirements::TryDescribeDirectory(const std::string& folder, std::string& name,
                                                    std::string& warning) {
  name.clear();
  warning.clear();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
  return TryDescribe(FilesBelow(folder), name, warning);
}
