// Whole-file reads and crash-safe whole-file replacement for the small files
// the game keeps in its data folder (settings, device id).
#pragma once

#include <string>
#include <string_view>

namespace eng {

// Free functions; safe from any thread as long as two callers do not write
// the same path at once.
namespace AtomicFile {

// Replaces `path` with `contents`: writes a temporary file in the same folder
// with `mode`, fsyncs it, renames it over `path` and fsyncs the folder, so a
// crash leaves either the old or the new file, never a torn one. Returns false
// and sets `*error` (when given) to the system's reason; `path` is then
// untouched and no temporary file is left behind.
bool Write(const std::string& path, std::string_view contents, unsigned mode, std::string* error);

// Whether Read follows a symbolic link at `path`. The game's own stored files
// refuse them: a link there points at a file the game must not touch.
enum class Links { Follow, Refuse };

// Reads all of `path` into `*out`. Returns false and sets `*error` to the
// system's reason when the file cannot be opened or read (with
// Links::Refuse, also when `path` is a symbolic link or not a regular file).
bool Read(const std::string& path, std::string* out, std::string* error, Links links = Links::Follow);
// The same for a file already open; the caller keeps and closes `fd`.
bool ReadOpen(int fd, std::string* out, std::string* error);

}  // namespace AtomicFile
}  // namespace eng
