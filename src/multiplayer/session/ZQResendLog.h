#pragma once
// One side of a resumable relay connection: the reliable frames sent since the
// other side last acknowledged them, numbered 1, 2, ... over the whole session
// (not per connection), and the count of reliable frames taken from the other
// side. A connection that drops loses whatever the transport still held; on
// the next connection each side says how many it took, and the other sends
// again exactly the frames after that count, so nothing is lost or doubled.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class ZQResendLog {
 public:
  // Beyond these held frames or bytes the log gives up (`overflowed`): a
  // session that cannot be served whole is not resumed.
  explicit ZQResendLog(size_t maxFrames = 16384, size_t maxBytes = 16 * 1024 * 1024)
      : maxFrames_(maxFrames), maxBytes_(maxBytes) {}
  // How often a count that changed is acknowledged, and how often the last
  // count is repeated (acknowledgements travel unreliably).
  static constexpr float AckInterval = 0.2f;
  static constexpr float AckRepeat = 1.0f;

  // Keeps a copy of a frame about to be sent; returns its number.
  uint32_t Push(std::span<const uint8_t> frame);
  // The other side took every frame up to `count`: those are forgotten. A
  // count beyond what was sent, or behind an earlier one, changes nothing.
  void Acknowledge(uint32_t count);
  // Whether every frame after `count` is still held (so they can be sent again).
  bool CanResendAfter(uint32_t count) const;
  // Forgets the frames up to `count` and returns the ones after it, oldest
  // first; they stay held until acknowledged (the next connection may drop too).
  std::vector<std::vector<uint8_t>> After(uint32_t count);

  // One reliable frame taken from the other side.
  void CountReceived() { ++received_; }
  uint32_t received() const { return received_; }
  uint32_t sent() const { return sent_; }
  size_t held() const { return frames_.size(); }
  bool overflowed() const { return overflowed_; }
  // True when an acknowledgement of `received` should go out now (and notes it as sent).
  bool AckDue(float now);
  void Reset() { *this = ZQResendLog(maxFrames_, maxBytes_); }

 private:
  size_t maxFrames_, maxBytes_;
  std::deque<std::vector<uint8_t>> frames_;  // numbers sent_ - size + 1 .. sent_
  size_t bytes_ = 0;
  uint32_t sent_ = 0, received_ = 0;
  uint32_t lastAckSent_ = 0;
  float nextAck_ = 0, nextRepeat_ = 0;
  bool overflowed_ = false;
};
