// Which lobby a player waits in: the main event's or a battle's.
#pragma once

enum class LobbyType : int {
  MainEvent = 0,
  Battle = 1,
};
