#pragma once
// A player's pose: the body root and up to 32 sprite parts relative to it,
// quantised to 16-bit values so one pose fits in 565 bytes.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class ZQByteWriter;
class ZQByteReader;
class ZQVisualPart;
namespace eng { class Transform; }

struct ZQPartPose {
  uint32_t Hash = 0;
  int16_t OffsetX = 0, OffsetY = 0;
  int16_t Rotation = 0;
  int16_t ScaleX = 0, ScaleY = 0;
  uint8_t Flags = 0;  // bit 0 flip x, bit 1 flip y, bit 2 renderer enabled
  int16_t SortingOrder = 0;
  bool operator==(const ZQPartPose&) const = default;

  static constexpr uint8_t FlagFlipX = 1, FlagFlipY = 2, FlagEnabled = 4;
};

// What a part's renderer shows, as the pose records it.
struct ZQPartRenderState {
  bool flipX = false, flipY = false, enabled = false;
  int sortingOrder = 0;
};

class ZQPlayerPose {
 public:
  static constexpr int MaxParts = 32;
  static constexpr size_t PartBytes = 17;
  static constexpr size_t HeaderBytes = 21;
  static constexpr size_t MaxBytes = HeaderBytes + PartBytes * MaxParts;  // 565

  eng::Vector2 RootPosition{};
  float RootRotation = 0;
  eng::Vector2 RootScale{1, 1};
  std::vector<ZQPartPose> Parts;

  bool operator==(const ZQPlayerPose&) const = default;

  // value x multiplier in single precision, halves to even, clamped to 16 bits.
  static int16_t Quantize(float value, float multiplier);
  static float Dequantize(int value, float multiplier);
  // Relative part rotation in degrees wrapped into (-180, 180], quantised.
  static int16_t RelativeRotation(float partDeg, float rootDeg);

  // Captures root and the first 32 parts (list order) from the scene.
  static ZQPlayerPose Capture(const eng::Transform& root, const std::vector<ZQVisualPart>& parts);
  // The same from plain values, for callers that do not hold a scene.
  struct PartSample {
    uint32_t hash = 0;
    eng::Vector3 worldPosition{};
    float worldRotation = 0;
    eng::Vector3 worldScale{1, 1, 1};
    ZQPartRenderState render;
  };
  static ZQPlayerPose FromSamples(const eng::Transform& root, const std::vector<PartSample>& parts);

  void Write(ZQByteWriter& w) const;
  // Reads at most 32 parts whatever the count byte says; a non-finite root
  // value fails the reader. When the count byte exceeds 32, the rest of the
  // frame is consumed (the extra parts are ignored).
  static ZQPlayerPose Read(ZQByteReader& r);
};
