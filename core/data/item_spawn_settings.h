// The item spawner's interval bounds, which the server may replace through
// "item_spawn_min" and "item_spawn_max". They live in core so the player-data
// store can write them without depending on the gameplay library, which
// reads them.
#pragma once

struct ItemSpawnSettings {
  static inline float MIN_SPAWN_DURATION = 3.0f;
  static inline float MAX_SPAWN_DURATION = 10.0f;
};
