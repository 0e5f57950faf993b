/*
 * Keeps three kinds of state: a table of shaders by name, process-wide shader globals, and a list
 * of the materials alive. The table and the globals are built on first use, and the globals
 * register a handler that empties them on a statics reset. A material always starts with a shader,
 * falling back to the sprite default, and its constructors and destructor add it to and take it
 * from the live list under a mutex. The shader table and the globals have no lock of their own.
 */
#include "engine/render/Material.h"

#include <mutex>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace eng {

namespace {

struct Globals {
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, Vector4, std::less<>> vectors;
  std::set<std::string, std::less<>> keywords;
};

// The second static registers the reset once, on the first call. The handler empties the maps in
// place, so references to the struct stay valid.
Globals& G() {
  static Globals g;
  static bool reg = [] {
    Statics::RegisterReset("eng::Shader globals", [] {
      G().floats.clear();
      G().colors.clear();
      G().vectors.clear();
      G().keywords.clear();
    });
    return true;
  }();
  (void)reg;
  return g;
}

// The built-in shader goes in first, so an entry of the same name in the JSON file replaces it.
// The loaded flag is set before reading, so a missing or invalid file is not tried again and
// leaves just the built-in one. An entry whose value is not an array still becomes a shader, with
// no properties.
std::map<std::string, ShaderPtr, std::less<>>& Shaders() {
  static std::map<std::string, ShaderPtr, std::less<>> m;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    m["Sprites/Default"] = std::make_shared<Shader>("Sprites/Default",
                                                    std::vector<std::string>{"_MainTex", "_Color"});
    // Further shaders and their properties are ours to author in data/shaders.json.
    auto p = Files::SafeJoin(Files::AssetsDir(), "shaders.json");
    if (p && Files::Exists(*p)) {
      std::string err;
      json j = ParseJson(Files::ReadText(*p).value_or(""), &err);
      if (!err.empty() || !j.is_object() || !j.contains("shaders") || !j["shaders"].is_object()) {
        Log::Warning("shaders.json is not valid: " + err);
      } else {
        for (auto& [name, props] : j["shaders"].items()) {
          std::vector<std::string> list;
          if (props.is_array())
            for (auto& v : props)
              if (v.is_string()) list.push_back(v.get<std::string>());
          m[name] = std::make_shared<Shader>(name, std::move(list));
        }
      }
    }
  }
  return m;
}

// Every live material, for the passes that visit all loaded materials.
std::vector<Material*>& LiveMaterials() {
  // Never destroyed: materials held by other statics are released after this file's statics.
  static auto* v = new std::vector<Material*>;
  return *v;
}
std::mutex& LiveMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// The counter advances under the same lock as the list, so ids are unique and rise in list order.
// The first id is 1, which leaves 0 for a material not yet tracked.
uint64_t Track(Material* m) {
  static uint64_t next = 0;
  std::lock_guard<std::mutex> lock(LiveMutex());
  LiveMaterials().push_back(m);
  return ++next;
}
void Untrack(Material* m) {
  std::lock_guard<std::mutex> lock(LiveMutex());
  auto& v = LiveMaterials();
  // Searching from the newest end finds short-lived materials quickly; erasing a single entry
  // keeps the others in order.
  for (auto it = v.rbegin(); it != v.rend(); ++it)
    if (*it == m) {
      // The base of a reverse iterator points one past its element, so it is advanced once before
      // converting.
      v.erase(std::next(it).base());
      return;
    }
}

}  // namespace

Shader::Shader(std::string name, std::vector<std::string> properties)
    : name_(std::move(name)), properties_(properties.begin(), properties.end()) {}

ShaderPtr Shader::Find(std::string_view name) {
  auto& m = Shaders();
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

// Registering a known name replaces the table entry, but materials already holding the old shader
// keep it. The name is copied into the shader before it is moved into the key.
ShaderPtr Shader::Register(std::string name, std::vector<std::string> properties) {
  auto s = std::make_shared<Shader>(name, std::move(properties));
  Shaders()[std::move(name)] = s;
  return s;
}

void Shader::SetGlobalFloat(std::string_view n, float v) { G().floats[std::string(n)] = v; }
float Shader::GetGlobalFloat(std::string_view n) {
  auto it = G().floats.find(n);
  return it == G().floats.end() ? 0.0f : it->second;
}
void Shader::SetGlobalColor(std::string_view n, Color c) { G().colors[std::string(n)] = c; }
Color Shader::GetGlobalColor(std::string_view n) {
  auto it = G().colors.find(n);
  return it == G().colors.end() ? Color::clear() : it->second;
}
void Shader::SetGlobalVector(std::string_view n, Vector4 v) { G().vectors[std::string(n)] = v; }
Vector4 Shader::GetGlobalVector(std::string_view n) {
  auto it = G().vectors.find(n);
  return it == G().vectors.end() ? Vector4{} : it->second;
}
bool Shader::HasGlobal(std::string_view n) {
  return G().floats.count(n) || G().colors.count(n) || G().vectors.count(n);
}
void Shader::EnableKeyword(std::string_view k) { G().keywords.insert(std::string(k)); }
void Shader::DisableKeyword(std::string_view k) {
  auto it = G().keywords.find(k);
  if (it != G().keywords.end()) G().keywords.erase(it);
}
bool Shader::IsKeywordEnabled(std::string_view k) { return G().keywords.count(k) > 0; }
std::vector<std::string> Shader::EnabledKeywords() { return {G().keywords.begin(), G().keywords.end()}; }

Material::Material(ShaderPtr shader) : shader_(shader ? std::move(shader) : Shader::Find("Sprites/Default")) {
  name = shader_->name();
  id_ = Track(this);
}

// The copy shares the shader and textures through their pointers but owns its property maps. It
// takes a fresh id and its own place in the live list, which a defaulted copy would miss.
Material::Material(const Material& o)
    : name(o.name),
      renderQueue(o.renderQueue),
      shader_(o.shader_),
      floats_(o.floats_),
      colors_(o.colors_),
      vectors_(o.vectors_),
      textures_(o.textures_),
      keywords_(o.keywords_) {
  id_ = Track(this);
}

Material& Material::operator=(const Material& o) {
  if (this == &o) return *this;
  name = o.name;
  renderQueue = o.renderQueue;
  shader_ = o.shader_;
  CopyPropertiesFrom(o);
  return *this;
}

Material::~Material() { Untrack(this); }

// Returns a snapshot, so the caller can walk it while materials come and go; the pointers do not
// keep the materials alive.
std::vector<Material*> Material::Loaded() {
  std::lock_guard<std::mutex> lock(LiveMutex());
  return LiveMaterials();
}

// An unknown name reaches the delegated constructor as null and comes back with the default
// shader, so a name mismatch reveals it. The placeholder made then belongs to this material and is
// not put in the table: Find still returns null for that name.
Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {
  if (shader_->name() != shaderName) {
    shader_ = std::make_shared<Shader>(std::string(shaderName), std::vector<std::string>{});
    name = shader_->name();
  }
}

// All callers get the same instance, so a property set on it shows wherever it is used.
MaterialPtr Material::DefaultSprite() {
  static MaterialPtr m = [] {
    auto mat = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    mat->name = "Sprites-Default";
    return mat;
  }();
  return m;
}

bool Material::HasProperty(std::string_view p) const {
  return (shader_ && shader_->Declares(p)) || floats_.count(p) || colors_.count(p) || vectors_.count(p) ||
         textures_.count(p);
}

float Material::GetFloat(std::string_view n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(std::string_view n) const {
  auto it = colors_.find(n);
  if (it != colors_.end()) return it->second;
  // White is neutral when multiplied, so a material without a colour leaves what it tints
  // unchanged.
  return n == "_Color" ? Color::white() : Color::clear();
}

Vector4 Material::GetVector(std::string_view n) const {
  auto it = vectors_.find(n);
  return it == vectors_.end() ? Vector4{} : it->second;
}

TexturePtr Material::GetTexture(std::string_view n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second;
}

// Replaces the maps rather than merging them: a property set only on this material is gone
// afterwards. The name and render queue stay.
void Material::CopyPropertiesFrom(const Material& o) {
  floats_ = o.floats_;
  colors_ = o.colors_;
  vectors_ = o.vectors_;
  textures_ = o.textures_;
  keywords_ = o.keywords_;
}

}  // namespace eng
