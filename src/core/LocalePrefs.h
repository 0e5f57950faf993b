#pragma once
// The preference calls of the localization, settings and key-bind code, in
// one place so they all go through the same cache.
#include <string>

#include "engine/Prefs.h"

struct LocalePrefs {
  static bool HasKey(const std::string& k) { return eng::PlayerPrefs::HasKey(k); }
  static std::string GetString(const std::string& k, const std::string& d = "") {
    return eng::PlayerPrefs::GetString(k, d);
  }
  static int GetInt(const std::string& k, int d = 0) { return eng::PlayerPrefs::GetInt(k, d); }
  static void SetString(const std::string& k, const std::string& v) { eng::PlayerPrefs::SetString(k, v); }
  static void SetInt(const std::string& k, int v) { eng::PlayerPrefs::SetInt(k, v); }
  static void Save() { eng::PlayerPrefs::Save(); }
};
