// Keeps credentials out of the log: every payload, reply or settings text
// that the game logs goes through RedactCredentials first.
#pragma once

#include <string>
#include <string_view>

// The text with the values of "token", "auth_token", "verification_code" and
// "Authorization" replaced by "***" wherever they sit: in nested objects and
// arrays, and inside JSON texts carried in string values (the backend wraps
// its payload that way under "result"). A JSON text comes back as compact
// JSON; any other text is scanned for quoted key/value pairs instead. On top,
// the saved player token, auth token and verification code are masked
// wherever they occur. Main thread only (reads the saved settings).
std::string RedactCredentials(std::string_view text);

// True for the keys whose values never reach the log.
bool IsCredentialKey(std::string_view key);

// What a masked value reads as in the log.
inline constexpr const char* kRedactedValue = "***";
