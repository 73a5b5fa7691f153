/*
 * Reads, writes and deletes whole files directly inside one folder, addressed by bare name. Every
 * operation first goes through PathOf, which refuses unsuitable names and an unset folder with a
 * log line, so the system calls see only paths it has built. Failures come back as false or
 * nullopt, not as exceptions raised here.
 */
#include "engine/store/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/store/PersistentStorage.h"
#include "engine/store/PrefsStore.h"

namespace pt {

namespace {

// Makes a refused name fit for a log line: cut to 80 bytes, with NUL written as \0 so it cannot
// end the text early.
std::string Quoted(std::string_view name) {
  std::string shown;
  for (char c : name.substr(0, 80)) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  if (name.size() > 80) shown += "...";
  return "\"" + shown + "\"";
}

std::string ErrnoText() {
  return std::strerror(errno);
}

}  // namespace

DataFolder::DataFolder(std::string folder) : folder_(std::move(folder)) {}

bool DataFolder::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // The preferences database and its log, shared memory and kept bad copies.
  if (name.starts_with(PrefsStore::kFileName)) return false;
  return true;
}

std::optional<std::string> DataFolder::PathOf(std::string_view name) const {
  if (!IsPlainFileName(name)) {
    Log::Error("data folder: refused file name " + Quoted(name) +
               " (a plain file name is needed: no '/', NUL, \".\" or \"..\", not empty, not the "
               "preferences database)");
    return std::nullopt;
  }
  if (folder_.empty()) {
    Log::Error("data folder: no persistent data folder is set; cannot use " + Quoted(name));
    return std::nullopt;
  }
  std::string path = folder_;
  // back() needs a non-empty string, which the folder check above guarantees.
  if (path.back() != '/') path += '/';
  path.append(name);
  return path;
}

bool DataFolder::Exists(std::string_view name) const {
  std::optional<std::string> path = PathOf(name);
  if (!path) return false;
  struct stat st {};
  return ::stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty file gives an empty string, while nullopt means refused, absent or unreadable.
std::optional<std::string> DataFolder::Read(std::string_view name) const {
  std::optional<std::string> path = PathOf(name);
  if (!path) return std::nullopt;
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A file that does not exist is an ordinary answer and is not logged.
    if (errno != ENOENT) Log::Error("data folder: cannot read " + *path + ": " + ErrnoText());
    return std::nullopt;
  }
  std::string content;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the read before any data came; trying again loses nothing.
      if (errno == EINTR) continue;
      // The message is built before close, which may overwrite errno.
      Log::Error("data folder: cannot read " + *path + ": " + ErrnoText());
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

bool DataFolder::Write(std::string_view name, std::string_view bytes) const {
  std::optional<std::string> path = PathOf(name);
  if (!path) return false;
  std::error_code ec;
  // The error code is not checked: if the folder cannot be made, the write below fails and reports
  // it.
  std::filesystem::create_directories(folder_, ec);

  std::string error;
  if (!WriteFileAtomically(*path, bytes, error)) {
    Log::Error("data folder: " + error);
    return false;
  }
  // Reached only once the write has succeeded.
  PersistentStorage::Changed();
  return true;
}

bool DataFolder::Delete(std::string_view name) const {
  std::optional<std::string> path = PathOf(name);
  if (!path) return false;
  // A file already gone counts as deleted, so repeating a delete succeeds.
  if (::unlink(path->c_str()) != 0 && errno != ENOENT) {
    Log::Error("data folder: cannot delete " + *path + ": " + ErrnoText());
    return false;
  }
  return true;
}

}  // namespace pt
