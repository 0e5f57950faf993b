/*
 * Turns a player's pose into compact 16-bit values and moves it to and from the wire. FromSamples
 * reduces scene samples to part records through Quantize and RelativeRotation, Write lays the
 * records out behind a fixed root header, and Read takes the same fields back in the same order.
 * The field order in Write and Read, and the multipliers passed to Quantize and Dequantize, must
 * stay in step on both sides.
 */
#include "multiplayer/session/ZQPlayerPose.h"

#include <cmath>

#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "multiplayer/session/ZQSessionWire.h"
#include "multiplayer/session/ZQVisualPart.h"

int16_t ZQPlayerPose::Quantize(float value, float multiplier) {
  float scaled = value * multiplier;  // single precision, as the wire format is defined
  // NaN would fail both range tests below and reach the integer cast, whose result is undefined
  // for it.
  if (std::isnan(scaled)) return 0;
  float r = eng::RoundHalfEvenF(scaled);
  // Clamping comes before the cast because converting an out-of-range float to int16_t is
  // undefined. With multiplier 100 the largest value held is 327.67.
  if (r < -32768.0f) return -32768;
  if (r > 32767.0f) return 32767;
  return static_cast<int16_t>(r);
}

float ZQPlayerPose::Dequantize(int value, float multiplier) {
  return static_cast<float>(static_cast<int16_t>(value)) / multiplier;
}

int16_t ZQPlayerPose::RelativeRotation(float partDeg, float rootDeg) {
  float d = partDeg - rootDeg;
  // Floor brings any finite difference into one turn, negative ones too: part -170 and root 170
  // give -340, then 20, stored as 2000. Part 350 and root 10 give 340, which the step after the
  // clamp turns into -20, stored as -2000.
  d = d - 360.0f * std::floor(d / 360.0f);
  d = std::clamp(d, 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return Quantize(d, 100.0f);
}

ZQPlayerPose ZQPlayerPose::FromSamples(const eng::Transform& root, const std::vector<PartSample>& parts) {
  ZQPlayerPose pose;
  eng::Vector3 rp = root.position();
  pose.RootPosition = {rp.x, rp.y};
  pose.RootRotation = root.rotation();
  eng::Vector3 rs = root.lossyScale();
  pose.RootScale = {rs.x, rs.y};
  eng::Affine2D toLocal = root.worldToLocal();
  size_t n = std::min(parts.size(), static_cast<size_t>(MaxParts));
  pose.Parts.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const PartSample& s = parts[i];
    ZQPartPose p;
    p.Hash = s.hash;
    // Only the position goes through the root's inverse transform; the scales below stay world
    // scales, and the rotation is a plain difference of world angles.
    eng::Vector3 local = toLocal.Apply(s.worldPosition);
    p.OffsetX = Quantize(local.x, 100.0f);
    p.OffsetY = Quantize(local.y, 100.0f);
    p.Rotation = RelativeRotation(s.worldRotation, pose.RootRotation);
    p.ScaleX = Quantize(s.worldScale.x, 1000.0f);
    p.ScaleY = Quantize(s.worldScale.y, 1000.0f);
    p.Flags = static_cast<uint8_t>((s.render.flipX ? ZQPartPose::FlagFlipX : 0) |
                                   (s.render.flipY ? ZQPartPose::FlagFlipY : 0) |
                                   (s.render.enabled ? ZQPartPose::FlagEnabled : 0));
    p.SortingOrder = static_cast<int16_t>(std::clamp(s.render.sortingOrder, -32768, 32767));
    pose.Parts.push_back(p);
  }
  return pose;
}

void ZQPlayerPose::Write(ZQByteWriter& w) const {
  w.WriteFloat(RootPosition.x);
  w.WriteFloat(RootPosition.y);
  w.WriteFloat(RootRotation);
  w.WriteFloat(RootScale.x);
  w.WriteFloat(RootScale.y);
  // The count byte and the loop share this cap, so the count matches the records written.
  size_t n = std::min(Parts.size(), static_cast<size_t>(MaxParts));
  w.WriteByte(static_cast<uint8_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const ZQPartPose& p = Parts[i];
    w.WriteU32(p.Hash);
    w.WriteInt16(p.OffsetX);
    w.WriteInt16(p.OffsetY);
    w.WriteInt16(p.Rotation);
    w.WriteInt16(p.ScaleX);
    w.WriteInt16(p.ScaleY);
    w.WriteByte(p.Flags);
    w.WriteInt16(p.SortingOrder);
  }
}

ZQPlayerPose ZQPlayerPose::Read(ZQByteReader& r) {
  ZQPlayerPose pose;
  pose.RootPosition.x = r.ReadFloat("pose root x");
  pose.RootPosition.y = r.ReadFloat("pose root y");
  pose.RootRotation = r.ReadFloat("pose root rotation");
  pose.RootScale.x = r.ReadFloat("pose root scale x");
  pose.RootScale.y = r.ReadFloat("pose root scale y");
  int count = r.ReadByte("pose part count");
  if (!r.ok()) return {};
  for (float v : {pose.RootPosition.x, pose.RootPosition.y, pose.RootRotation, pose.RootScale.x,
                  pose.RootScale.y}) {
    // Only the root needs this test, since the part fields arrive as integers.
    if (!std::isfinite(v)) {
      r.Fail("pose root value is not a finite number");
      return {};
    }
  }
  int n = std::min(count, MaxParts);
  pose.Parts.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n && r.ok(); ++i) {
    ZQPartPose p;
    p.Hash = r.ReadU32("part hash");
    p.OffsetX = r.ReadInt16("part offset x");
    p.OffsetY = r.ReadInt16("part offset y");
    p.Rotation = r.ReadInt16("part rotation");
    p.ScaleX = r.ReadInt16("part scale x");
    p.ScaleY = r.ReadInt16("part scale y");
    p.Flags = r.ReadByte("part flags");
    p.SortingOrder = r.ReadInt16("part sorting order");
    pose.Parts.push_back(p);
  }
  if (!r.ok()) return {};
  // A count of 40 keeps 32 parts and asks to skip 8 x 17 = 136 bytes.
  if (count > MaxParts) r.SkipAtMost(static_cast<size_t>(count - MaxParts) * PartBytes);
  return pose;
}
