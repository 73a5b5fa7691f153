#pragma once
#include <string>
#include <string_view>

namespace pt {

// Files a run is asked to write (state dumps, screenshots, sound files, caches).
//
// A regular file, or a name not taken yet, is written atomically: the bytes go to a temporary
// file in the same folder, which is flushed and then renamed over the target, so a reader sees
// the old content or the new, never a part, and a failed write leaves neither a changed target
// nor a temporary file behind. A symbolic link is followed and its final target written the
// same way, so the link stays a link. A FIFO or a device is written through (opened as it is,
// never replaced by a regular file). A folder, or anything else, is refused.

enum class OutputKind {
  File,     // a regular file or a new name: written atomically
  Special,  // a FIFO or a character device: written through
  Refused,  // a folder, a socket, a block device, or a folder that does not exist
};

// What `path` names once links are followed: the path to write (its final target) and how to
// write it. `why` tells a refusal.
OutputKind ResolveOutput(const std::string& path, std::string& target, std::string& why);
// For the command line, before a run: false with a message naming `path` when it would be
// refused at the end.
bool CheckOutputTarget(const std::string& path, std::string& error);
// Writes `bytes` to `path` as described above; false with a reason in `error`.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error);
// Writes a regular file at `path` (no link following) atomically; `mode` is its permissions.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         unsigned mode = 0644);

}  // namespace pt
