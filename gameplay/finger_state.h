// The local finger's logical state: kept by the finger tracker, forced by the
// lives after an invincibility window and by the game screen on a continue.
#pragma once

enum class FingerState { Up = 0, Pressed = 1 };

// "Up" or "Pressed", as the log lines write the state.
inline const char* FingerStateName(FingerState state) { return state == FingerState::Pressed ? "Pressed" : "Up"; }
