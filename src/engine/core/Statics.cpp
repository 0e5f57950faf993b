/*
 * Keeps named reset callbacks behind one mutex and runs them all on request.
 */
#include "engine/core/Statics.h"

#include <map>
#include <mutex>

namespace eng {

namespace {
std::mutex g_mu;
std::map<std::string, std::function<void()>>& Resets() {
  static std::map<std::string, std::function<void()>> r;
  return r;
}
}  // namespace

void Statics::RegisterReset(const std::string& name, std::function<void()> reset) {
  std::lock_guard<std::mutex> lk(g_mu);
  Resets()[name] = std::move(reset);
}

void Statics::ResetAll() {
  std::map<std::string, std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> lk(g_mu);
    // Callbacks run from a copy without the lock, so one that calls RegisterReset does not
    // deadlock.
    copy = Resets();
  }
  for (auto& [n, f] : copy) f();
}

}  // namespace eng
