// JSON form of the finger samples.
#include "gameplay/player_position_msg.h"

// Turns finger samples into JSON and back, one at a time or as a list. The list functions go
// through the single-sample ones, and the reader hands its error pointer down, so a caller sees
// the reason from the level that failed.
eng::Json PlayerPositionMsg::ToJson() const {
  eng::Json j = eng::Json::object();
  j["s"] = s;
  j["t"] = t;
  j["x"] = x;
  j["y"] = y;
  return j;
}

std::optional<PlayerPositionMsg> PlayerPositionMsg::FromJson(const eng::Json& value, std::string* error) {
  if (!value.is_object()) {
    if (error) *error = "a sample is not an object";
    return std::nullopt;
  }
  PlayerPositionMsg msg;
  for (auto [key, field] : {std::pair{"s", &msg.s}, {"t", &msg.t}, {"x", &msg.x}, {"y", &msg.y}}) {
    auto it = value.find(key);
    // A skipped member keeps the struct's default, so {"x": 5} reads as s 1, t 0, x 5, y 0.
    if (it == value.end() || it->is_null()) continue;
    std::string why;
    auto v = eng::json::TryToDouble(*it, &why);
    // Booleans are refused even when the conversion yields a number; the message then cannot come
    // from `why`.
    if (!v || it->is_boolean()) {
      if (error) *error = std::string("\"") + key + "\": " + (v ? "not a number" : why);
      return std::nullopt;
    }
    *field = static_cast<float>(*v);
  }
  return msg;
}

std::string PlayerPositionMsg::ListToJsonText(const std::vector<PlayerPositionMsg>& list) {
  eng::Json array = eng::Json::array();
  for (const auto& m : list) array.push_back(m.ToJson());
  return eng::json::Dump(array);
}

// All or nothing: one bad sample rejects the whole list, while an empty array is valid and gives
// an empty list.
std::optional<std::vector<PlayerPositionMsg>> PlayerPositionMsg::ListFromJsonText(std::string_view text,
                                                                                  std::string* error) {
  auto parsed = eng::json::Parse(text, error);
  if (!parsed) return std::nullopt;
  if (!parsed->is_array()) {
    if (error) *error = "not a list of samples";
    return std::nullopt;
  }
  std::vector<PlayerPositionMsg> out;
  out.reserve(parsed->size());
  for (const auto& item : *parsed) {
    auto msg = FromJson(item, error);
    if (!msg) return std::nullopt;
    out.push_back(*msg);
  }
  return out;
}
