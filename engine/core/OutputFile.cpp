#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pt {

namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

// write() may take fewer bytes than asked, and may be interrupted by a signal.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

}  // namespace

OutputKind ResolveOutput(const std::string& path, std::string& target, std::string& why) {
  std::error_code ec;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    // The kernel followed every link. A FIFO or a device is opened by the name given (which
    // may be a link like /dev/stdout that only the kernel can follow); a file is replaced at
    // its real place, so a link to it stays a link.
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
      target = path;
      return OutputKind::Special;
    }
    if (S_ISREG(st.st_mode)) {
      fs::path real = fs::canonical(path, ec);
      target = ec ? path : real.string();
      return OutputKind::File;
    }
    why = "'" + path + "' cannot be written: it is " +
          (S_ISDIR(st.st_mode) ? "a folder" : "not a file, a FIFO or a character device");
    return OutputKind::Refused;
  }
  if (errno != ENOENT) {
    why = "'" + path + "' cannot be used: " + ErrnoText();
    return OutputKind::Refused;
  }
  // A name not taken yet, or a link to one: the links are followed by hand to the name the
  // file will get.
  fs::path resolved = path;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(resolved, ec)); ++hops) {
    fs::path next = fs::read_symlink(resolved, ec);
    if (ec) break;
    resolved = next.is_absolute() ? next : resolved.parent_path() / next;
  }
  target = resolved.string();
  struct stat folder {};
  std::string dir = FolderOf(target);
  if (::stat(dir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    why = "'" + path + "' cannot be written: the folder " + dir + " does not exist";
    return OutputKind::Refused;
  }
  return OutputKind::File;
}

bool CheckOutputTarget(const std::string& path, std::string& error) {
  std::string target;
  return ResolveOutput(path, target, error) != OutputKind::Refused;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         unsigned mode) {
  std::string folder = FolderOf(path);
  // The temporary name comes from a pattern, not from the target's name, so a long name cannot
  // make it too long; it starts with a dot so a crash's leftover never looks like the file.
  std::string temp = folder + "/.write-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + path + ": " + ErrnoText();
    return false;
  }
  auto fail = [&](const char* what) {
    error = "cannot write " + path + " (" + what + "): " + ErrnoText();
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  // mkstemp makes the file private; these are ordinary files of the user.
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("permissions");
  if (!WriteAll(fd, bytes)) return fail("write");
  if (::fsync(fd) != 0) return fail("flush");
  if (::close(fd) != 0) {
    error = "cannot write " + path + " (close): " + ErrnoText();
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + " (rename): " + ErrnoText();
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself lives in the folder's entry list: flush that too.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error) {
  std::string target;
  switch (ResolveOutput(path, target, error)) {
    case OutputKind::Refused:
      return false;
    case OutputKind::File:
      return WriteFileAtomically(target, bytes, error);
    case OutputKind::Special:
      break;
  }
  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot write " + path + ": " + ErrnoText();
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok) error = "cannot write " + path + ": " + ErrnoText();
  if (::close(fd) != 0 && ok) {
    error = "cannot write " + path + " (close): " + ErrnoText();
    ok = false;
  }
  return ok;
}

}  // namespace pt
