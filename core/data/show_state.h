// The show's phase as the server sends it under "state".
#pragma once

// The server's number is kept as it came, so values past Gameover can occur
// (the screen guard treats them like the lobby).
enum class ShowState : int { Pregame = 0, Lobby = 1, Live = 2, Gameover = 3 };
