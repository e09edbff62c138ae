// The three layers of client settings and the checks each value passes.
#include "engine/base/client_config.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/atomic_file.h"
#include "engine/base/data_folder.h"
#include "engine/base/log.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

// Resolves each client setting from a table of keys, kinds and defaults plus two maps of
// overrides, one filled from config.json and one from the command line. Values from both sources
// pass the same checks before they are stored, so a refused value leaves no entry and the layer
// below shows through. Lookups search the command line, then the file, then the table on every
// call, which is why the order of loading does not matter. The first lookup reads the file if
// nothing has loaded it yet. All of this lives in one unsynchronised process-wide object.
enum class Kind { Text, Integer };

// One row of the table. `kind` decides which default counts; integer rows leave `text` null, which
// Effective turns into an empty string.
struct Setting {
  const char* key;
  Kind kind;
  const char* text;  // default of a text setting
  int number;        // default of an integer setting
  // Makes Shown print a placeholder instead of the value; it does not change how the value is
  // stored or returned.
  bool secret;
};

// Exactly ClientConfig::kEasterEggLength characters.
constexpr const char* kDefaultEasterEgg = "TovalinFingersCrossed2Win!";

// A key used by a named getter must have a row here, because TextOf and NumberOf dereference the
// result of Find unchecked. The row order is also the order Keys() reports.
const Setting kSettings[] = {
    {"api_base_url", Kind::Text, "http://127.0.0.1:8080/v1/", 0, false},
    {"web_host", Kind::Text, "https://tovalin.example", 0, false},
    {"easter_egg", Kind::Text, kDefaultEasterEgg, 0, false},
    {"translation_api_url", Kind::Text, "https://api.translations.example/", 0, false},
    {"translation_project_id", Kind::Text, "", 0, false},
    {"translation_api_token", Kind::Text, "", 0, true},
    {"default_auth_token", Kind::Text, "", 0, true},
    {"website_url", Kind::Text, "https://tovalin.example", 0, false},
    {"default_promo_link", Kind::Text, "https://tovalin.example/sponsors", 0, false},
    {"host_channel_handle", Kind::Text, "@tovalin", 0, false},
    {"host_channel_url", Kind::Text, "https://tovalin.example/live", 0, false},
    {"connect_timeout_seconds", Kind::Integer, nullptr, 10, false},
    {"low_speed_limit_bytes", Kind::Integer, nullptr, 1, false},
    {"low_speed_time_seconds", Kind::Integer, nullptr, 30, false},
    {"video_prepare_timeout_seconds", Kind::Integer, nullptr, 10, false},
    {"purchase_sheet", Kind::Text, "ask", 0, false},
};

// A checked value. Only the member that matches the setting's kind means anything; the other stays
// empty or 0.
struct Value {
  std::string text;
  int number = 0;
};

// A key is present in a map only when that layer set it. `loaded` means a read was attempted, not
// that it succeeded.
struct Layers {
  bool loaded = false;
  std::map<std::string, Value, std::less<>> file;
  std::map<std::string, Value, std::less<>> commandLine;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
Layers& TheLayers() {
  static Layers layers;
  return layers;
}

const Setting* Find(std::string_view key) {
  for (const auto& s : kSettings) {
    if (key == s.key) return &s;
  }
  return nullptr;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is the two bytes C3 A9
// and counts as 1.
size_t CountCharacters(std::string_view text) {
  size_t n = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
  }
  return n;
}

// What a log line may show of a setting's value.
std::string Shown(const Setting& s, std::string_view value) {
  return s.secret ? std::string("(secret)") : "\"" + std::string(value) + "\"";
}

// Checks a text value for `s`; `source` names where it came from for the log.
std::optional<Value> CheckText(const Setting& s, std::string text, std::string_view source) {
  std::string key = s.key;
  if (key == "api_base_url") {
    if (text.empty()) {
      Log::Error("[ClientConfig] " + std::string(source) + ": api_base_url is empty; ignored");
      return std::nullopt;
    }
    constexpr std::string_view kSuffix = "/v1/";
    std::string_view view(text);
    if (view.size() >= 3 && view.substr(view.size() - 3) == "/v1") {
      text += '/';
    } else if (view.size() < kSuffix.size() || view.substr(view.size() - kSuffix.size()) != kSuffix) {
      Log::Warning("[ClientConfig] " + std::string(source) + ": api_base_url " + Shown(s, text) +
                   " does not end in /v1/; using it as is");
    }
  } else if (key == "purchase_sheet" && text != "ask" && text != "buy" && text != "cancel" && text != "decline") {
    Log::Error("[ClientConfig] " + std::string(source) + ": purchase_sheet must be ask, buy, cancel or decline; ignored");
    return std::nullopt;
  } else if (key == "easter_egg" && CountCharacters(text) != ClientConfig::kEasterEggLength) {
    Log::Error("[ClientConfig] " + std::string(source) + ": easter_egg must be exactly " +
               std::to_string(ClientConfig::kEasterEggLength) + " characters; ignored");
    return std::nullopt;
  }
  return Value{std::move(text), 0};
}

// Takes a long long so that a number too large for int is still seen whole and refused here, not
// cut down to one that looks valid.
std::optional<Value> CheckNumber(const Setting& s, long long number, std::string_view source) {
  if (number < 0 || number > INT_MAX) {
    Log::Error("[ClientConfig] " + std::string(source) + ": " + s.key + " must be an integer from 0 to " +
               std::to_string(INT_MAX) + "; ignored");
    return std::nullopt;
  }
  return Value{{}, static_cast<int>(number)};
}

std::optional<Value> FromJson(const Setting& s, const Json& json, std::string_view source) {
  if (s.kind == Kind::Text) {
    if (!json.is_string()) {
      Log::Error("[ClientConfig] " + std::string(source) + ": " + s.key + " must be a text, not a " +
                 json.type_name() + "; ignored");
      return std::nullopt;
    }
    return CheckText(s, json.get<std::string>(), source);
  }
  // Fractional notation is refused even for whole values: 10 passes, 10.0 does not.
  if (!json.is_number_integer()) {
    Log::Error("[ClientConfig] " + std::string(source) + ": " + s.key + " must be an integer, not a " +
               json.type_name() + "; ignored");
    return std::nullopt;
  }
  // An unsigned number may not fit in long long. Passing -1 instead sends it to the same range
  // error without converting it.
  if (json.is_number_unsigned() && json.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) {
    return CheckNumber(s, -1, source);
  }
  return CheckNumber(s, json.get<long long>(), source);
}

// The text counterpart of FromJson, ending in the same checks.
std::optional<Value> FromText(const Setting& s, std::string_view text, std::string_view source) {
  if (s.kind == Kind::Text) return CheckText(s, std::string(text), source);
  long long number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be consumed, so "10s", " 10" and "+10" are refused. "-5" parses and is
  // then refused by CheckNumber for its range.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    Log::Error("[ClientConfig] " + std::string(source) + ": " + s.key + " must be an integer; ignored");
    return std::nullopt;
  }
  return CheckNumber(s, number, source);
}

// Replaces the file layer only; command-line values survive a reload.
bool LoadFile(Layers& layers, const std::string& folder) {
  // Set before reading, so a missing or broken file is not read again, and its error not logged
  // again, on each lookup.
  layers.loaded = true;
  layers.file.clear();
  std::string path = folder + "/config.json";
  struct stat st;
  // Only a file that does not exist is silent. Other stat failures go on to Read, which reports
  // the reason.
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
  std::string text;
  std::string error;
  if (!AtomicFile::Read(path, &text, &error)) {
    Log::Error("[ClientConfig] Could not read " + path + ": " + error + "; using the defaults");
    return false;
  }
  // No parser message in the log: it quotes the file, and the file may hold the token.
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("[ClientConfig] " + path + " is not a JSON object; using the defaults");
    return false;
  }
  bool ok = true;
  // A bad entry does not stop the loop: the good ones around it are still stored, and false tells
  // the caller that something was skipped.
  for (const auto& [key, json] : doc.items()) {
    const Setting* s = Find(key);
    if (s == nullptr) {
      Log::Warning("[ClientConfig] " + path + ": unknown key \"" + key + "\" ignored");
      ok = false;
      continue;
    }
    auto value = FromJson(*s, json, path);
    if (!value) {
      ok = false;
      continue;
    }
    layers.file[key] = std::move(*value);
  }
  return ok;
}

// The result of LoadFile is dropped because the failure is already logged and lookups fall back to
// the defaults.
Layers& Loaded() {
  Layers& layers = TheLayers();
  if (!layers.loaded) LoadFile(layers, DataFolder::ConfigPath());
  return layers;
}

// Returns a copy, so the result stays valid after a later load clears the file map. If the file
// sets connect_timeout_seconds to 20 and the command line sets 5, this gives 5; with neither it
// gives 10.
Value Effective(const Setting& s) {
  Layers& layers = Loaded();
  if (auto it = layers.commandLine.find(s.key); it != layers.commandLine.end()) return it->second;
  if (auto it = layers.file.find(s.key); it != layers.file.end()) return it->second;
  return Value{s.text == nullptr ? std::string() : std::string(s.text), s.number};
}

std::string TextOf(const char* key) { return Effective(*Find(key)).text; }
int NumberOf(const char* key) { return Effective(*Find(key)).number; }

}  // namespace

bool ClientConfig::Load(const std::string& folder) { return LoadFile(TheLayers(), folder); }

bool ClientConfig::SetFromCommandLine(std::string_view key, std::string_view value) {
  const Setting* s = Find(key);
  if (s == nullptr) {
    Log::Warning("[ClientConfig] --set: unknown key \"" + std::string(key) + "\" ignored");
    return false;
  }
  auto parsed = FromText(*s, value, key == "api_base_url" ? "--backend" : "--set");
  if (!parsed) return false;
  // Stored without reading the file, so this can run before or after Load. Setting the same key
  // again replaces the earlier value.
  TheLayers().commandLine[s->key] = std::move(*parsed);
  return true;
}

bool ClientConfig::SetFromCommandLine(std::string_view keyEqualsValue) {
  const size_t eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    Log::Warning("[ClientConfig] --set needs key=value; option ignored");
    return false;
  }
  return SetFromCommandLine(keyEqualsValue.substr(0, eq), keyEqualsValue.substr(eq + 1));
}

bool ClientConfig::SetBackend(std::string_view url) { return SetFromCommandLine("api_base_url", url); }

void ClientConfig::ResetForTests(const std::string& folder) {
  Layers& layers = TheLayers();
  layers = Layers{};
  // Marks the file layer as done, so with an empty `folder` later lookups use the defaults and do
  // not read the real data folder.
  layers.loaded = true;
  if (!folder.empty()) LoadFile(layers, folder);
}

// Gives the value in force after all layers, not the one from the file alone. Secret settings come
// back in plain text, since masking happens only in Shown.
std::optional<std::string> ClientConfig::Get(std::string_view key) {
  const Setting* s = Find(key);
  if (s == nullptr) return std::nullopt;
  Value v = Effective(*s);
  return s->kind == Kind::Text ? v.text : std::to_string(v.number);
}

std::vector<std::string> ClientConfig::Keys() {
  std::vector<std::string> keys;
  for (const auto& s : kSettings) keys.emplace_back(s.key);
  return keys;
}

// The getters look the value up on each call, so a later Load or command-line change shows at the
// next call. Each must use the reader that matches its row's kind: TextOf on an integer row would
// give an empty string.
std::string ClientConfig::ApiBaseUrl() { return TextOf("api_base_url"); }
std::string ClientConfig::WebHost() { return TextOf("web_host"); }
std::string ClientConfig::DefaultAuthToken() { return TextOf("default_auth_token"); }
std::string ClientConfig::EasterEgg() { return TextOf("easter_egg"); }
std::string ClientConfig::TranslationApiUrl() { return TextOf("translation_api_url"); }
std::string ClientConfig::TranslationProjectId() { return TextOf("translation_project_id"); }
std::string ClientConfig::TranslationApiToken() { return TextOf("translation_api_token"); }
std::string ClientConfig::WebsiteUrl() { return TextOf("website_url"); }
std::string ClientConfig::DefaultPromoLink() { return TextOf("default_promo_link"); }
std::string ClientConfig::HostChannelHandle() { return TextOf("host_channel_handle"); }
std::string ClientConfig::HostChannelUrl() { return TextOf("host_channel_url"); }
int ClientConfig::ConnectTimeoutSeconds() { return NumberOf("connect_timeout_seconds"); }
int ClientConfig::LowSpeedLimitBytes() { return NumberOf("low_speed_limit_bytes"); }
int ClientConfig::LowSpeedTimeSeconds() { return NumberOf("low_speed_time_seconds"); }
int ClientConfig::VideoPrepareTimeoutSeconds() { return NumberOf("video_prepare_timeout_seconds"); }
std::string ClientConfig::PurchaseSheet() { return TextOf("purchase_sheet"); }

}  // namespace eng
