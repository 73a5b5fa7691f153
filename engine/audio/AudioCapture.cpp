/*
 * Streams stereo float frames into a 16-bit PCM WAV through one stdio handle, whose presence also
 * marks the capture as active. Start resolves the target, opens it directly or opens a temporary
 * file in the same folder, and writes a first header. Write converts and appends blocks while
 * counting frames, and Finish rewrites the header with that count before renaming the temporary
 * file into place. A FIFO or device gets neither the rewrite nor the rename.
 */
#include "engine/audio/AudioCapture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"

namespace pt {
namespace {

// Stored byte by byte so the file is little-endian on any host: 0x1234 becomes 34 12.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// WAV sizes are 32-bit: a capture stops growing at the largest whole frame count that fits.
constexpr uint64_t kMaxFrames = (0xFFFFFFFFull - 36) / 4;

}  // namespace

// Ends a capture that was never finished; with no caller to return the error to, it goes to the
// log.
AudioCapture::~AudioCapture() {
  std::string error;
  if (Active() && !Finish(error)) Log::Error(error);
}

bool AudioCapture::Start(const std::string& path, int sampleRate, std::string& error) {
  if (Active()) {
    error = "sound capture already writes " + path_;
    return false;
  }
  if (path.empty()) {
    error = "sound capture needs a file name";
    return false;
  }
  path_ = path;
  rate_ = sampleRate;
  frames_ = 0;
  failed_ = false;
  std::string why;
  OutputKind kind = ResolveOutput(path, target_, why);
  if (kind == OutputKind::Refused) {
    error = "cannot write the sound file: " + why;
    return false;
  }
  // A FIFO or a device is written through as the sound is made; a file is written beside its
  // target and moved there when finished.
  direct_ = kind == OutputKind::Special;
  int fd = -1;
  if (direct_) {
    temp_.clear();
    fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } else {
    // The temporary file shares the target's folder because rename() cannot cross file systems.
    std::filesystem::path folder = std::filesystem::path(target_).parent_path();
    temp_ = (folder.empty() ? std::string(".") : folder.string()) + "/.write-XXXXXX";
    // Replaces the X's inside temp_ itself, so later rename and unlink calls use the real name.
    fd = ::mkostemp(temp_.data(), O_CLOEXEC);
    // mkostemp creates the file readable by its owner only; the finished sound should be readable
    // by others too.
    if (fd >= 0) ::fchmod(fd, 0644);
  }
  file_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!file_) {
    error = "cannot write the sound file " + path + ": " + std::strerror(errno);
    // When fdopen fails the descriptor still belongs to this function; once it succeeds, fclose
    // closes both.
    if (fd >= 0) ::close(fd);
    if (!temp_.empty()) ::unlink(temp_.c_str());
    return false;
  }
  if (!WriteHeader()) {
    std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    error = "cannot write the sound file " + path;
    return false;
  }
  return true;
}

bool AudioCapture::WriteHeader() {
  uint8_t h[44];
  // Written through to a FIFO, the header goes first and cannot be rewritten: it announces the
  // largest size, as streamed WAV files do.
  uint32_t dataBytes = static_cast<uint32_t>((direct_ && frames_ == 0 ? kMaxFrames : frames_) * 4);
  // The RIFF size counts everything after its own 8 bytes: 48000 frames give 192000 data bytes and
  // a size of 192036.
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // integer PCM
  Put16(h + 22, 2);
  Put32(h + 24, static_cast<uint32_t>(rate_));
  Put32(h + 28, static_cast<uint32_t>(rate_) * 4);
  Put16(h + 32, 4);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
  // Seeking to the start lets Start and Finish share this method; after the first header the
  // position is 44, where samples begin.
  if (!direct_ && std::fseek(file_, 0, SEEK_SET) != 0) return false;
  return std::fwrite(h, 1, sizeof h, file_) == sizeof h;
}

void AudioCapture::Write(const float* frames, size_t count) {
  if (!file_ || failed_) return;
  // Frames past the WAV limit are dropped without an error, and frames_ can never exceed
  // kMaxFrames, so the subtraction cannot wrap.
  count = static_cast<size_t>(std::min<uint64_t>(count, kMaxFrames - frames_));
  std::vector<uint8_t> bytes(count * 4);
  for (size_t i = 0; i < count * 2; ++i) {
    float s = frames[i];
    // Non-numbers become silence before lround, which has no defined result for them; 1.0 maps to
    // 32767 and -1.0 to -32767.
    s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    Put16(&bytes[i * 2], static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    Log::Error("Sound capture: cannot write " + path_ +
               " (disk full?); the rest of the run is not recorded");
    return;
  }
  frames_ += count;
}

bool AudioCapture::Finish(std::string& error) {
  if (!file_) {
    error = "no sound capture is running";
    return false;
  }
  // The final header must reach the disk before the rename, so the target name never refers to
  // unsynced contents.
  bool ok = (direct_ || WriteHeader()) && std::fflush(file_) == 0;
  if (ok && !direct_) ok = ::fsync(::fileno(file_)) == 0;
  // fclose stands first in the condition so the handle is released even when an earlier step
  // failed.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (ok && !direct_) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    error = "cannot write the sound file " + path_ + ": " + std::strerror(errno);
    if (!direct_) ::unlink(temp_.c_str());
    return false;
  }
  if (failed_) {
    error = "the sound file " + path_ + " is incomplete: writing failed during the run";
    return false;
  }
  return true;
}

}  // namespace pt
