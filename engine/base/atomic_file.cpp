// Temporary file, fsync, rename: the one way the game replaces a file it must not lose.
#include "engine/base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::AtomicFile {
namespace {

// Replaces whole files through a temporary sibling and reads whole files into a string. Write
// flushes the data before the rename and the folder after it; the order is what keeps a crash from
// exposing a half-written file. Error codes are taken from errno right after the failing call,
// before cleanup can overwrite them.
void SetError(std::string* error, int code) {
  if (error != nullptr) *error = std::strerror(code);
}

// One write may take only part of the text, so the loop goes on from `done`; a call interrupted by
// a signal is repeated.
bool WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// "/data/a.json" gives "/data", "/a.json" gives "/", and "a.json" gives ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool Write(const std::string& path, std::string_view contents, unsigned mode, std::string* error) {
  std::string temp = path + ".XXXXXX";
  // mkstemp fills in the X's in place, so `temp` then holds the real name that rename and unlink
  // need.
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    SetError(error, errno);
    return false;
  }
  // The chain stops at the first failure, which leaves that step's errno for the next line.
  bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, contents) && fsync(fd) == 0;
  int code = ok ? 0 : errno;
  // Runs even after a failure so the descriptor is not leaked; its own error counts only when
  // nothing failed earlier.
  if (close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    SetError(error, code);
    return false;
  }
  // The rename must reach the disk too, or a crash can bring back the old file.
  int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so a folder that cannot be opened does not turn the
  // result into a failure.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

// Reads from the descriptor's current position; after an error `*out` keeps the part read so far.
bool ReadOpen(int fd, std::string* out, std::string* error) {
  out->clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, errno);
      return false;
    }
    if (n == 0) return true;
    out->append(buffer, static_cast<size_t>(n));
  }
}

bool Read(const std::string& path, std::string* out, std::string* error, Links links) {
  // O_NOFOLLOW makes open fail with ELOOP on a link, and O_NONBLOCK keeps it from waiting on a
  // FIFO that has no writer.
  const int flags = O_RDONLY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW | O_NONBLOCK : 0);
  int fd = open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ELOOP && links == Links::Refuse) {
      if (error) *error = "it is a symbolic link, which is not followed";
    } else {
      SetError(error, errno);
    }
    return false;
  }
  if (links == Links::Refuse) {
    struct stat st;
    // Checks the open descriptor rather than the path, so the file tested is the file read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      if (error) *error = "it is not a regular file";
      return false;
    }
  }
  const bool ok = ReadOpen(fd, out, error);
  close(fd);
  return ok;
}

}  // namespace eng::AtomicFile
