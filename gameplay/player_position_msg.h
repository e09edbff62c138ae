// One finger sample as it travels to and from the battle server: speed, time
// since the previous sample and the position in grid space.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

struct PlayerPositionMsg {
  float s = 1;  // grid units per second since the previous sample
  float t = 0;  // seconds since the previous sample
  float x = 0;
  float y = 0;

  // {"s", "t", "x", "y"} in that order, each a JSON number.
  eng::Json ToJson() const;
  // Members in any order, other members ignored, a missing (or null) member
  // keeps its default. nullopt for a value that is not an object or a member
  // that is not a number (numeric texts count as numbers).
  static std::optional<PlayerPositionMsg> FromJson(const eng::Json& value, std::string* error = nullptr);

  // The JSON text of a list of samples (an array), and its reader: nullopt,
  // with a reason, for text that is not an array of samples.
  static std::string ListToJsonText(const std::vector<PlayerPositionMsg>& list);
  static std::optional<std::vector<PlayerPositionMsg>> ListFromJsonText(std::string_view text,
                                                                        std::string* error = nullptr);
};
