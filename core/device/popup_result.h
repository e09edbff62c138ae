// What the player pressed on a native dialog.
#pragma once

// CLOSED is never produced.
enum class PopupResult : int { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };
