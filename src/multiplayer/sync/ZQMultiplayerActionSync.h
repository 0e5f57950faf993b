#pragma once
// Explosions in a session: each is decided once by the simulation authority,
// which picks a seed and broadcasts the blast ("EXPR"); every player, the
// authority included, replays the world's own explosion code with the global
// random generator seeded by it, so blocks, objects and bodies end alike. A
// player that would cause one asks the authority instead ("EXPQ").
#include <cstdint>
#include <string>

struct ExplosionParams;

class ZQMultiplayerActionSync {
 public:
  static constexpr float MaxRequestDistance = 50;
  static constexpr int32_t MaxSeed = 2147483646;

  // True when the session took the explosion over (the caller then does nothing).
  static bool TryRequestExplosion(const ExplosionParams& p);
  static bool HandleServer(int32_t sender, const std::string& payload);
  static bool HandleClient(const std::string& payload);

  static std::string EncodeExplosion(const ExplosionParams& p);
  static bool TryDecodeExplosion(const std::string& text, ExplosionParams& out);
  // Runs the explosion here with the generator seeded; its state is put back afterwards.
  static void ApplyExplosion(const ExplosionParams& p, int32_t seed);
  static bool IsApplyingReplicatedExplosion() { return applyingExplosion; }
  static std::string F(float v);
  static void RegisterWithRouters();

 private:
  static bool applyingExplosion;
};
