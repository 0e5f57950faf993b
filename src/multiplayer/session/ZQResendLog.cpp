/*
 * Holds copies of sent frames in a queue: Push adds at the back, Acknowledge drops from the front,
 * After copies out the rest, and AckDue paces outgoing counts by the caller's clock.
 */
#include "multiplayer/session/ZQResendLog.h"

uint32_t ZQResendLog::Push(std::span<const uint8_t> frame) {
  ++sent_;
  // Numbering goes on after an overflow, but nothing is held until Reset.
  if (overflowed_) return sent_;
  frames_.emplace_back(frame.begin(), frame.end());
  bytes_ += frame.size();
  if (frames_.size() > maxFrames_ || bytes_ > maxBytes_) {
    // Not held whole any more: what the other side lacks could not be sent again.
    overflowed_ = true;
    frames_.clear();
    bytes_ = 0;
  }
  return sent_;
}

void ZQResendLog::Acknowledge(uint32_t count) {
  if (count > sent_) return;
  // With 10 sent and 4 held this is 7, so a count of 8 drops two frames and 5 drops none.
  const uint32_t firstHeld = sent_ - static_cast<uint32_t>(frames_.size()) + 1;
  for (uint32_t n = firstHeld; n <= count && !frames_.empty(); ++n) {
    bytes_ -= frames_.front().size();
    frames_.pop_front();
  }
}

bool ZQResendLog::CanResendAfter(uint32_t count) const {
  if (overflowed_ || count > sent_) return false;
  return sent_ - count <= frames_.size();
}

std::vector<std::vector<uint8_t>> ZQResendLog::After(uint32_t count) {
  Acknowledge(count);
  return {frames_.begin(), frames_.end()};
}

bool ZQResendLog::AckDue(float now) {
  const bool changed = received_ != lastAckSent_;
  if ((changed && now >= nextAck_) || (received_ > 0 && now >= nextRepeat_)) {
    lastAckSent_ = received_;
    nextAck_ = now + AckInterval;
    nextRepeat_ = now + AckRepeat;
    return true;
  }
  return false;
}
