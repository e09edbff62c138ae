// Time away from the app, for the countdowns that must not pause with it.
#include "core/time/osfocus_handler.h"

#include <charconv>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace {

// The shortest text that reads back as the same float: "100", "12.5".
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace

// Owner and key go in beside the function because two std::function objects cannot be compared;
// Unsubscribe finds a registration by the same pair.
void OSFocusHandler::Subscribe(const RefocusCallback& callback) {
  mOnRefocused.Add(callback.mOwner, callback.mKey, callback.mFunction);
}

void OSFocusHandler::Unsubscribe(const RefocusCallback& callback) {
  mOnRefocused.Remove(callback.mOwner, callback.mKey);
}

void OSFocusHandler::OnApplicationFocus(bool hasFocus) {
  eng::Log::Info(std::string("[OSFocusHandler] OnApplicationFocus: ") + (hasFocus ? "True" : "False"));
  HandleFocusChanged(hasFocus);
}

void OSFocusHandler::HandleFocusChanged(bool hasFocus) {
  // While inactive nothing is recorded, not even mHasFocus. A loss noted before switching off
  // stays in mDefocusedAt until the next focus change that is handled.
  if (!mIsActive) return;
  mHasFocus = hasFocus;
  const float now = static_cast<float>(eng::Time::realtimeSinceStartup());
  if (!hasFocus) {
    mDefocusedAt = now;
    mLastTimeAway = 0;
    eng::Log::Info("Player defocused the app at: " + FloatText(mDefocusedAt));
    return;
  }
  // A return without a recorded loss, such as a second gain in a row, calls nobody and keeps the
  // last time away. Lost at 100 and back at 112.5 gives 12.5.
  if (mDefocusedAt >= 0) {
    mLastTimeAway = now - mDefocusedAt;
    if (mOnRefocused.count() > 0) mOnRefocused.Raise(mLastTimeAway);
    eng::Log::Info("Cached time was set at: " + FloatText(mDefocusedAt) + " user refocused the app after " +
                   FloatText(mLastTimeAway) + " seconds");
  }
  mDefocusedAt = -1;
}
