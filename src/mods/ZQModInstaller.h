#pragma once
// Unpacks a mod package into a new folder under the mods root. The package is
// scanned and unpacked from one open archive; only regular files are written,
// each checked by path component, never through an existing link, and the
// limits are held on the bytes actually written. A failed install removes its
// folder.
#include <string>

#include "mods/ZQModPackageScan.h"

namespace eng {
class ZipArchive;
}

class ZQModInstaller {
 public:
  static bool Install(const std::string& zipPath, std::string& installedPath, std::string& message);
  // The package is scanned again from the archive it is unpacked from; `scan`
  // must describe the same package (its id and name are checked against it).
  static bool Install(const std::string& zipPath, const ZQModPackageScan* scan, std::string& installedPath,
                      std::string& message);
  // Folder-safe name; never empty, ".", "..".
  static std::string Safe(const std::string& value);
  static std::string StripRoot(const std::string& path, const std::string& root);

 private:
  static void Unpack(const eng::ZipArchive& archive, const ZQModPackageScan& scan, const std::string& destination);
};
