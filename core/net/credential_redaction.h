// Keeps credentials out of the log: every payload, reply or settings text
// that the game logs goes through RedactCredentials first.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/json.h"

// The text with the values of "token", "auth_token", "verification_code" and
// "Authorization" replaced by "***" wherever they sit: in nested objects and
// arrays, inside JSON texts carried in string values (the backend wraps its
// payload that way under "result"), and as loose pairs inside any other
// string. A JSON text comes back as compact JSON; any other text is scanned
// for key/value pairs instead (RedactLoosePairs). On top, the saved player
// token, auth token and verification code are masked wherever they occur.
// Runs in time linear in the text (apart from the JSON reader's own work), so
// a hostile reply cannot make it recurse or backtrack. Main thread only
// (reads the saved settings).
std::string RedactCredentials(std::string_view text);
// The same for a value that is already parsed: its compact JSON text with
// the credentials masked, without reading the text a second time.
std::string RedactJsonCredentials(const eng::Json& value);
// The same without looking up the saved values, for lines the log masks
// them in anyway (the game registers them with it when it saves them): the
// cheap form for every member of every payload.
std::string RedactJsonCredentialKeys(const eng::Json& value);

// For a text known not to be JSON (a failure text, a key): the loose scan
// below plus the saved values, without trying to read it as JSON first.
std::string RedactCredentialsInText(std::string_view text);

// The scan for texts that are not JSON: a credential key as a whole word,
// bare, quoted or escape-quoted (at any depth of escaping), then ":" or "=",
// then a quoted value up to its closing quote (or the end of the line when it
// is not closed) or a bare value up to a space, ",", "}" or "]". Saved values
// are not looked at. Safe from any thread.
std::string RedactLoosePairs(std::string_view text);

// A JSON reader's failure text without the piece of input it quotes ("last
// read: '...'"), which may be the start of a credential.
std::string RedactParseError(std::string_view why);

// True for the keys whose values never reach the log.
bool IsCredentialKey(std::string_view key);

// What a masked value reads as in the log.
inline constexpr const char* kRedactedValue = "***";
