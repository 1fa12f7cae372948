/*
 * Reads a whole regular file into a string or a byte vector and reports the outcome as a
 * FileReadResult instead of throwing for file errors. Both ReadWholeFile overloads go through
 * ReadInto, which empties the buffer first and leaves it empty on failure.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// One loop for both buffer kinds: fstat the opened file (not the path, so that what is read is
// what was checked), then read until the end.
template <class Buffer>
FileReadResult ReadInto(const std::filesystem::path& path, Buffer& out) {
  out.clear();
  FileReadResult result;
  // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the regular-file
  // check below then turns the pipe away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Saved at once, since later library calls may overwrite errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      result.status = FileReadStatus::Missing;
    } else if (error == EISDIR) {
      result.status = FileReadStatus::NotAFile;
    } else {
      result.status = FileReadStatus::Unreadable;
      result.reason = std::strerror(error);
    }
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.status = FileReadStatus::Unreadable;
    result.reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.status = FileReadStatus::NotAFile;
  } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
    result.status = FileReadStatus::TooLarge;
  } else {
    // The reported size is only a first guess. For a 100-byte file, one read usually fills the
    // buffer, it grows to 4196, the next read returns 0 and the buffer is cut back to 100. Without
    // the growth, a zero-length read would look like the end of the file.
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
      if (filled == out.size()) out.resize(out.size() + 4096);  // the file grew while being read
      const ssize_t got = ::read(fd, out.data() + filled, out.size() - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        result.status = FileReadStatus::Unreadable;
        result.reason = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
      // The limit is checked again because the file may have grown past it since fstat.
      if (filled > kMaxFileBytes) {
        result.status = FileReadStatus::TooLarge;
        break;
      }
    }
    out.resize(result ? filled : 0);
  }
  ::close(fd);
  return result;
}

}  // namespace

std::string FileReadResult::Describe() const {
  switch (status) {
    case FileReadStatus::Ok:
      return "was read";
    case FileReadStatus::Missing:
      return "not found";
    case FileReadStatus::NotAFile:
      return "is a folder or a device, not a file";
    case FileReadStatus::TooLarge:
      return "is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB, too large to read";
    case FileReadStatus::Unreadable:
      return "cannot be read: " + reason;
  }
  return "cannot be read";
}

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out) {
  return ReadInto(path, out);
}

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  return ReadInto(path, out);
}

}  // namespace engine
