// The device's saved settings: the player's tokens, name, language, ad
// counters and purchases awaiting confirmation, kept across launches.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// One store of string and integer values by key, kept in "settings.json" in
// the data folder. Strings and integers are separate kinds: reading a key as
// the other kind gives the caller's default. Every change is written through
// to disk at once (atomically, file mode 0600), so a crash loses nothing that
// a call reported as saved. Values are never logged: they hold tokens.
// All calls are serialised by one lock and may come from any thread.
//
// The store opens itself from DataFolder::Path() on first use; Open() picks
// another folder. A file that cannot be read as a flat object of strings and
// integers is moved aside to "settings.json.corrupt-<UTC time>" with an error
// logged, and the store starts empty.
class SavedSettings {
 public:
  SavedSettings() = delete;

  // Loads the store from `folder` (created if needed), replacing what was
  // loaded before; unsaved changes of the previous store are saved first.
  // Returns false when the file could not be read or had to be moved aside
  // (the store is then empty, or, when the file could be neither read nor
  // moved, empty and kept in memory only so the file is not overwritten).
  static bool Open(const std::string& folder);

  // Drops the in-memory store without saving (as a crash would) and opens
  // `folder` afresh: a restart in tests.
  static bool ResetForTests(const std::string& folder);

  // The value saved under `key` as a string, or `fallback` when the key is
  // absent or holds an integer.
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  // The value saved under `key` as an integer, or `fallback` when the key is
  // absent or holds a string.
  static int GetInt(std::string_view key, int fallback = 0);

  // Store a value (replacing one of either kind) and write the file. Return
  // false after an error log when the file could not be written; the value is
  // then kept in memory and written by the next successful save. A string
  // that is not valid UTF-8 cannot be saved in the file and is refused.
  static bool SetString(std::string_view key, std::string_view value);
  static bool SetInt(std::string_view key, int value);

  // True when `key` holds a value of either kind.
  static bool HasKey(std::string_view key);
  // Remove one key / every key and write the file. Same result as SetString.
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();

  // Writes the file if a change has not reached it yet. Returns true when the
  // file holds the store afterwards.
  static bool Save();

  // The file of the open store ("<folder>/settings.json").
  static std::string FilePath();
};

}  // namespace eng
