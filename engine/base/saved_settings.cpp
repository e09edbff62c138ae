// The saved-settings store: an in-memory JSON object written through to
// "settings.json" on every change.
#include "engine/base/saved_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/base/atomic_file.h"
#include "engine/base/data_folder.h"
#include "engine/base/log.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

// Keeps one process-wide JSON object of strings and ints, and rewrites the whole file when a
// change is made. Each public method takes the store's mutex and loads the file on first use from
// DataFolder::Path(), unless Open has already chosen a folder. LoadLocked, EnsureOpenLocked and
// WriteLocked expect the caller to hold that mutex; SetLocked takes it itself, so calling it with
// the lock held would deadlock. A failed write leaves the change in memory and sets `dirty`, which
// makes later calls try again.
constexpr const char* kFileName = "settings.json";
constexpr mode_t kPrivateFileMode = 0600;

struct Store {
  std::mutex mutex;
  bool open = false;
  std::string folder;
  std::string file;
  Json values = Json::object();
  // A change is in memory but not yet in the file.
  bool dirty = false;
  // The file on disk could neither be read nor moved aside; writing would
  // destroy it, so this run keeps the settings in memory only.
  bool diskBlocked = false;
};

// A function-local static is built on first use, so the store also works when called during the
// start-up of other static objects.
Store& TheStore() {
  static Store store;
  return store;
}

// Call it straight after the failing call, before anything else can change errno.
std::string Errno() { return std::strerror(errno); }

// Produces 16 characters with no ":" or "/", so the text can be part of a file name.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat rather than stat, so a dangling link also counts as a taken name.
  return lstat(path.c_str(), &st) == 0;
}

// Why `text` is not a valid settings file, or "" when it is. The reason names
// keys and kinds only, never a value.
std::string CheckContents(const std::string& text, Json* parsed) {
  // With exceptions off, bad syntax comes back as a discarded value.
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return "not JSON";
  if (!doc.is_object()) return std::string("not an object but ") + doc.type_name();
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) continue;
    if (value.is_number_integer()) {
      // The parser stores non-negative integers as unsigned, so those are compared unsigned; read
      // as signed, a huge one could turn negative and seem to fit. 3000000000 is rejected because
      // it exceeds 2147483647, while -5 takes the signed branch.
      bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                                             : value.get<long long>() >= INT_MIN &&
                                                   value.get<long long>() <= INT_MAX;
      if (fits) continue;
      return "key \"" + key + "\" holds an integer out of range";
    }
    // Floats, booleans, nulls, arrays and nested objects end up here. One such key rejects the
    // whole file, and *parsed stays untouched.
    return "key \"" + key + "\" holds a " + value.type_name();
  }
  *parsed = std::move(doc);
  return {};
}

// Moves a bad file out of the way under a name that is not taken yet.
bool MoveAside(const std::string& file, std::string* movedTo) {
  std::string base = file + ".corrupt-" + UtcStamp();
  std::string target = base;
  // rename replaces an existing target, so "-1", "-2" and so on are tried until a name is free; an
  // earlier set-aside file is not overwritten.
  for (int n = 1; Exists(target); ++n) target = base + "-" + std::to_string(n);
  if (rename(file.c_str(), target.c_str()) != 0) return false;
  *movedTo = target;
  return true;
}

// Drops whatever the store held, so pending changes must be written before the call. The store
// counts as open even when this returns false: callers go on with empty settings. True means a
// valid file was loaded or none existed yet.
bool LoadLocked(Store& s, const std::string& folder) {
  s.open = true;
  s.folder = folder;
  s.file = folder + "/" + kFileName;
  s.values = Json::object();
  s.dirty = false;
  s.diskBlocked = false;
  DataFolder::CreateFolder(folder);

  // The file is looked at and opened without following a link: a link here
  // points at a file that is not the game's to read, make private or replace.
  struct stat st;
  if (lstat(s.file.c_str(), &st) != 0) {
    // No file yet is the normal first run, not an error.
    if (errno == ENOENT) return true;
    Log::Error("[SavedSettings] Could not check " + s.file + ": " + Errno() +
               "; keeping settings in memory only");
    s.diskBlocked = true;
    return false;
  }

  std::string text;
  std::string reason;
  if (S_ISLNK(st.st_mode)) {
    Log::Error("[SavedSettings] " + s.file + " is a symbolic link; not following it");
    reason = "a symbolic link";
  } else if (!S_ISREG(st.st_mode)) {
    reason = "not a regular file";
  } else {
    // The path may have changed since lstat. O_NOFOLLOW refuses a link put there meanwhile,
    // O_NONBLOCK keeps the open from hanging on a pipe, and fstat checks the kind again on the
    // descriptor itself.
    const int fd = open(s.file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened;
    std::string error;
    bool read = fd >= 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    if (!read) error = fd < 0 ? Errno() : "it is no longer a regular file";
    // 077 covers the group and other permission bits: mode 0644 leaves 044 and is tightened to
    // 0600. A failed change is logged but doesn't stop the load.
    if (read && (opened.st_mode & 077) != 0) {
      // Made private through the open file, never by its name.
      if (fchmod(fd, kPrivateFileMode) == 0) {
        Log::Warning("[SavedSettings] " + s.file + " was open to other users; made it private");
      } else {
        Log::Error("[SavedSettings] Could not make " + s.file + " private: " + Errno());
      }
    }
    read = read && AtomicFile::ReadOpen(fd, &text, &error);
    if (fd >= 0) close(fd);
    // A file that can't be read may still hold good settings, so it stays in place and writing is
    // blocked. Only contents that were read and rejected, or a path that isn't a regular file,
    // lead to the move below.
    if (!read) {
      Log::Error("[SavedSettings] Could not read " + s.file + ": " + error + "; keeping settings in memory only");
      s.diskBlocked = true;
      return false;
    }
    Json parsed;
    reason = CheckContents(text, &parsed);
    if (reason.empty()) {
      s.values = std::move(parsed);
      return true;
    }
  }

  std::string movedTo;
  // Once moved, the path is free and the next write creates a fresh file. The result is still
  // false, because the old settings were not loaded.
  if (MoveAside(s.file, &movedTo)) {
    Log::Error("[SavedSettings] " + s.file + " is corrupt (" + reason + "); moved it to " + movedTo +
               " and started with empty settings");
  } else {
    Log::Error("[SavedSettings] " + s.file + " is corrupt (" + reason + ") and could not be moved aside: " +
               Errno() + "; keeping settings in memory only");
    s.diskBlocked = true;
  }
  return false;
}

void EnsureOpenLocked(Store& s) {
  // The result is ignored on purpose: after a failed load the store still works from memory.
  if (!s.open) LoadLocked(s, DataFolder::Path());
}

bool WriteLocked(Store& s) {
  // Marking the store dirty records that memory and disk differ, though no write succeeds until a
  // new load clears diskBlocked.
  if (s.diskBlocked) {
    s.dirty = true;
    Log::Error("[SavedSettings] Not writing " + s.file + ": the file on disk could not be read and is left as it is");
    return false;
  }
  std::string text;
  try {
    // dump throws on a string that isn't valid UTF-8.
    text = s.values.dump(2);
  } catch (const std::exception&) {
    s.dirty = true;
    Log::Error("[SavedSettings] Could not encode the settings");
    return false;
  }
  text += '\n';

  // Repeated from the load, as the folder may have been removed since.
  DataFolder::CreateFolder(s.folder);
  std::string error;
  if (!AtomicFile::Write(s.file, text, kPrivateFileMode, &error)) {
    s.dirty = true;
    Log::Error("[SavedSettings] Could not write " + s.file + ": " + error);
    return false;
  }
  s.dirty = false;
  return true;
}

// Tries the same encoding a write uses. Setters call it first because one bad string in the store
// would make every later dump of the whole object fail.
bool IsEncodable(std::string_view value) {
  try {
    (void)Json(std::string(value)).dump();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

template <typename T>
bool SetLocked(std::string_view key, T value) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  EnsureOpenLocked(s);
  std::string k(key);
  auto it = s.values.find(k);
  // An unchanged value costs no disk write, unless an earlier write failed; then setting the same
  // value again retries it.
  if (it != s.values.end() && *it == Json(value) && !s.dirty) return true;
  // Also replaces a value of the other kind. The new value stays readable in memory even if the
  // write below fails.
  s.values[k] = value;
  return WriteLocked(s);
}

}  // namespace

bool SavedSettings::Open(const std::string& folder) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  // Last attempt to save pending changes to the old folder, since loading replaces the values and
  // the path.
  if (s.open && s.dirty) WriteLocked(s);
  return LoadLocked(s, folder);
}

bool SavedSettings::ResetForTests(const std::string& folder) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  // Unlike Open, this discards pending changes without trying to write them.
  return LoadLocked(s, folder);
}

std::string SavedSettings::GetString(std::string_view key, std::string_view fallback) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  EnsureOpenLocked(s);
  auto it = s.values.find(std::string(key));
  // Kinds are not converted: an int stored under this key gives the fallback, not its digits.
  if (it == s.values.end() || !it->is_string()) return std::string(fallback);
  return it->get<std::string>();
}

int SavedSettings::GetInt(std::string_view key, int fallback) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  EnsureOpenLocked(s);
  auto it = s.values.find(std::string(key));
  if (it == s.values.end() || !it->is_number_integer()) return fallback;
  // Can't overflow, because CheckContents admits only integers in int range and SetInt stores an
  // int.
  return it->get<int>();
}

bool SavedSettings::SetString(std::string_view key, std::string_view value) {
  if (!IsEncodable(key) || !IsEncodable(value)) {
    Log::Error("[SavedSettings] Refused to save a key or value that is not valid UTF-8");
    return false;
  }
  return SetLocked(key, std::string(value));
}

bool SavedSettings::SetInt(std::string_view key, int value) {
  if (!IsEncodable(key)) {
    Log::Error("[SavedSettings] Refused to save a key that is not valid UTF-8");
    return false;
  }
  return SetLocked(key, value);
}

bool SavedSettings::HasKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  EnsureOpenLocked(s);
  // True for either kind, so GetInt may still return its fallback for a key that exists as a
  // string.
  return s.values.contains(std::string(key));
}

bool SavedSettings::DeleteKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  EnsureOpenLocked(s);
  // Deleting a missing key succeeds without touching the file, unless an earlier change is still
  // waiting to be written.
  if (s.values.erase(std::string(key)) == 0 && !s.dirty) return true;
  return WriteLocked(s);
}

bool SavedSettings::DeleteAll() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  EnsureOpenLocked(s);
  s.values = Json::object();
  return WriteLocked(s);
}

bool SavedSettings::Save() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  EnsureOpenLocked(s);
  // With nothing pending, the settings are on disk unless it is blocked; they then exist in memory
  // only, and the answer is false.
  if (!s.dirty) return !s.diskBlocked;
  return WriteLocked(s);
}

std::string SavedSettings::FilePath() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  // The path is empty until a load sets it, so asking for it opens the store.
  EnsureOpenLocked(s);
  return s.file;
}

}  // namespace eng
