#pragma once
// Materials are property bags (floats, ints, colours, vectors, textures by
// name) with local keywords, on a named shader that declares its properties.
// Shader-wide globals (floats, colours, vectors, keywords) live on Shader.
// The renderer draws approximately: "_Color" tints and "_MainTex" replaces
// the sprite texture; everything else is state the game sets and reads.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Texture.h"

namespace eng {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

class Shader;
using ShaderPtr = std::shared_ptr<Shader>;
struct ShaderLook;

class Shader {
 public:
  // Known shaders ("Sprites/Default" and those of data/shaders.json, or
  // registered); nullptr for an unknown name.
  static ShaderPtr Find(std::string_view name);
  // Every known shader runs on the approximate renderer.
  bool isSupported() const { return true; }
  static ShaderPtr Register(std::string name, std::vector<std::string> properties);

  const std::string& name() const { return name_; }
  // Its look (ShaderLook.h), found by name once: renderers ask every frame.
  const ShaderLook* look() const;
  bool Declares(std::string_view property) const { return properties_.count(std::string(property)) > 0; }
  const std::set<std::string>& properties() const { return properties_; }

  static void SetGlobalFloat(std::string_view name, float v);
  static float GetGlobalFloat(std::string_view name);  // 0 when unset
  static void SetGlobalColor(std::string_view name, Color c);
  static Color GetGlobalColor(std::string_view name);
  static void SetGlobalVector(std::string_view name, Vector4 v);
  static Vector4 GetGlobalVector(std::string_view name);
  static bool HasGlobal(std::string_view name);
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  static std::vector<std::string> EnabledKeywords();

  Shader(std::string name, std::vector<std::string> properties);

 private:
  std::string name_;
  std::set<std::string> properties_;
  mutable const ShaderLook* look_ = nullptr;
  mutable bool lookResolved_ = false;
};

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  explicit Material(ShaderPtr shader);
  // An unknown shader name gives a placeholder shader of that name with no
  // declared properties (HasProperty then answers from set values only).
  explicit Material(std::string_view shaderName);
  Material(const Material& other);  // an instance copy (renderer.material)
  Material& operator=(const Material& o);  // keeps this material's identity
  ~Material();
  static MaterialPtr Create(std::string_view shaderName) { return std::make_shared<Material>(shaderName); }
  // The shared default material of sprites ("Sprites/Default").
  static MaterialPtr DefaultSprite();
  // Every material alive now, in a scene or not, oldest first (main thread).
  static std::vector<Material*> Loaded();
  // Unique for the process (an address may be reused, this never is).
  uint64_t instanceId() const { return id_; }

  std::string name;
  const ShaderPtr& shader() const { return shader_; }
  void SetShader(ShaderPtr s) { shader_ = std::move(s); }
  int renderQueue = -1;  // -1: the shader's

  // Declared by the shader or set on this material.
  bool HasProperty(std::string_view property) const;

  void SetFloat(std::string_view n, float v) { floats_[std::string(n)] = v; }
  float GetFloat(std::string_view n) const;
  void SetInt(std::string_view n, int v) { floats_[std::string(n)] = float(v); }
  int GetInt(std::string_view n) const { return int(GetFloat(n)); }
  void SetColor(std::string_view n, Color c) { colors_[std::string(n)] = c; }
  Color GetColor(std::string_view n) const;  // white for "_Color" when unset, else clear
  void SetVector(std::string_view n, Vector4 v) { vectors_[std::string(n)] = v; }
  Vector4 GetVector(std::string_view n) const;
  void SetTexture(std::string_view n, TexturePtr t) { textures_[std::string(n)] = std::move(t); }
  TexturePtr GetTexture(std::string_view n) const;

  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(std::string_view k) { keywords_.insert(std::string(k)); }
  void DisableKeyword(std::string_view k) { keywords_.erase(std::string(k)); }
  bool IsKeywordEnabled(std::string_view k) const { return keywords_.count(std::string(k)) > 0; }
  std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
  // Copies every property and keyword of `o` (the shader stays).
  void CopyPropertiesFrom(const Material& o);

 private:
  ShaderPtr shader_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, TexturePtr, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
  uint64_t id_ = 0;
};

}  // namespace eng
