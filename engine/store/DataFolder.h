#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pt {

// Files directly inside the persistent data folder (downloaded descriptors, cached pictures).
// Every call takes a plain file name, never a path: names come from downloaded data, so a name
// with a separator, "." or "..", a NUL, or one that is empty is refused with an error line, and
// so are the names of the preferences database and its side files.
//
// Writes are atomic: the bytes go to a temporary file in the same folder, which is flushed to
// disk and then renamed over the target, so a reader sees the old content or the new, never a
// part.
class DataFolder {
 public:
  explicit DataFolder(std::string folder);

  const std::string& Folder() const { return folder_; }

  // Whether `name` may name a file here (no error line; for callers that check first).
  static bool IsPlainFileName(std::string_view name);
  // The full path of `name` in the folder, or nothing (and an error line) for a refused name.
  std::optional<std::string> PathOf(std::string_view name) const;

  bool Exists(std::string_view name) const;
  // The whole content; nothing when the file is absent (no error) or cannot be read (an error).
  std::optional<std::string> Read(std::string_view name) const;
  // Replaces the file with `bytes`; false (and an error line) when that failed, in which case
  // the old content is still there.
  bool Write(std::string_view name, std::string_view bytes) const;
  // Removes the file; true when it is gone afterwards (also when it never existed).
  bool Delete(std::string_view name) const;

 private:
  std::string folder_;
};

}  // namespace pt
