#pragma once
// Every participant sees every other participant's custom skin: a device packs
// its active skin pack (PNG textures named after the sprites they replace)
// into a gzip package, sends it in Base64 chunks through the authority
// ("SKIN" -> "SKINR"), and every device turns a complete package into textures
// that the sender's puppet shows in place of same-named sprites. No skin pack
// publishes an empty package, which brings the base sprites back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Texture.h"

class ZQRemotePlayerVisual;

class ZQMultiplayerSkinSync : public eng::Component {
 public:
  static ZQMultiplayerSkinSync* instance;
  static constexpr size_t ChunkChars = 2800, MaxChunks = 256;
  static constexpr size_t MaxCompressedBytes = 786432, MaxRawBytes = 2097152, MaxFileBytes = 262144;
  static constexpr int MaxEntries = 128;
  // Decoded pixels of a picture and of a package, read from each header before decoding.
  static const int64_t MaxImagePixels, MaxPackagePixels;
  static constexpr size_t MaxNameChars = 100, MaxTokenChars = 32;
  static constexpr float AssemblyLifetime = 20, CheckInterval = 1;

  using TextureMap = std::map<std::string, eng::TexturePtr>;
  struct Incoming {
    std::string token;
    std::vector<std::string> chunks;
    std::vector<bool> filled;
    int received = 0;
    float expires = 0;
  };
  static std::map<int32_t, Incoming> incoming;
  static std::map<int32_t, TextureMap> remote;

  std::string lastToken;
  float nextCheck = 0;

  static bool HandleServer(int32_t sender, const std::string& payload);
  static bool HandleClient(const std::string& payload);
  static void ForceRepublish();
  static void ApplyCached(int32_t playerId, ZQRemotePlayerVisual* puppet);
  static void ResetSession();
  static void RegisterWithRouters();

  // "none", or 24 hex digits of the SHA-256 of the skin folder's fingerprint.
  static std::string ComputeToken();
  // The package of a skin folder ("" for none); throws with the reason on a limit.
  static std::string BuildPackage(const std::string& folder);
  // Textures of a package; throws on a bad package.
  static TextureMap DecodePackage(const std::string& package);
  // The SKIN payloads of a package (throws when it needs more than 256 chunks).
  static std::vector<std::string> Chunks(const std::string& token, const std::string& package);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Publish(const std::string& token);
  static void Received(int32_t owner, const std::string& token, int index, int count, const std::string& chunk);
};
