/*
 * Loads a JSON list of shaders once, keeps it in a static, and touches the listed shaders at start
 * and after scene loads. The same scene listener also prompts the quality service.
 */
#include "port/runtime/ZQShaderRuntimeGuard.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "port/runtime/ZQGraphicsQuality.h"

std::shared_ptr<ZQShaderManifest> ZQShaderRuntimeGuard::manifest;

namespace {
// Runs during static initialisation, so the reset is known before a guard is installed.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQShaderRuntimeGuard", [] { ZQShaderRuntimeGuard::manifest.reset(); });
  return true;
}();
}  // namespace

std::shared_ptr<ZQShaderManifest> ZQShaderManifest::Load() {
  auto path = eng::Files::SafeJoin(eng::Files::AssetsDir(), std::string(kResourcePath) + ".json");
  // A path that cannot be joined, a missing file, a parse error and a root that is not an object
  // all give null. Absent lists merely stay empty.
  if (!path || !eng::Files::Exists(*path)) return nullptr;
  std::string err;
  eng::json j = eng::ParseJson(eng::Files::ReadText(*path).value_or(""), &err);
  if (!err.empty() || !j.is_object()) return nullptr;
  auto m = std::make_shared<ZQShaderManifest>();
  if (j.contains("shaders") && j["shaders"].is_array())
    for (auto& s : j["shaders"])
      if (s.is_string()) m->shaders.push_back(eng::Shader::Find(s.get<std::string>()));
  if (j.contains("materials") && j["materials"].is_array())
    for (auto& s : j["materials"])
      if (s.is_string()) m->materials.push_back(s.get<std::string>());
  return m;
}

void ZQShaderRuntimeGuard::Install() {
  if (eng::Engine::FindObjectOfType<ZQShaderRuntimeGuard>(true)) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQShaderRuntimeGuard>();
}

int ZQShaderRuntimeGuard::Validate() {
  // Without a manifest this is a harmless no-op returning 0, and unknown shaders, held as null,
  // are not counted.
  if (!manifest) return 0;
  int asked = 0;
  for (const eng::ShaderPtr& s : manifest->shaders)
    if (s) {
      (void)s->isSupported();
      ++asked;
    }
  return asked;
}

void ZQShaderRuntimeGuard::Awake() {
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  // Must come before the first Validate, which would otherwise find no list.
  manifest = ZQShaderManifest::Load();
  sceneListener_ = e.AddSceneLoadedListener([](const std::string&, eng::LoadSceneMode) {
    Validate();
    ZQGraphicsQuality::ApplySoon();
  });
  Validate();
}

void ZQShaderRuntimeGuard::OnDestroy() {
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
}
