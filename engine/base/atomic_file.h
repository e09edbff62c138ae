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

// Reads all of `path` into `*out`. Returns false and sets `*error` to the
// system's reason when the file cannot be opened or read.
bool Read(const std::string& path, std::string* out, std::string* error);

}  // namespace AtomicFile
}  // namespace eng
