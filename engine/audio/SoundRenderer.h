#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundLibrary.h"

namespace pt {

// Renders a library sound and writes it to `file` (the sound cache) as a 16-bit WAV; `out`
// gets the file's own samples, so a first run plays exactly what later runs read back. An
// unwritable cache only fills `warning`. False with `error` when the render cannot be read.
bool RenderSoundToCache(const SoundLibrary::Entry& entry, const std::string& file, PcmData& out,
                        std::string& warning, std::string& error);

// Renders library sounds on a thread of its own, one at a time in the order asked, so a first
// start shows its loading screen and menu while the music is made; each clip is filled (and
// starts sounding, in time with the game's clock) when its render is done.
class SoundRenderer {
 public:
  SoundRenderer() = default;
  ~SoundRenderer();  // waits for the render in progress; the rest are dropped
  SoundRenderer(const SoundRenderer&) = delete;
  SoundRenderer& operator=(const SoundRenderer&) = delete;

  void Queue(std::shared_ptr<AudioClip> clip, const SoundLibrary::Entry& entry, std::string file);
  // Blocks until everything asked for is rendered (ending a hold).
  void Wait();
  // While held, renders not begun wait (tests use it to see a clip before it is made).
  void Hold(bool on);
  // Warnings and errors of finished renders, for the main thread's log.
  std::vector<std::string> TakeMessages();

 private:
  struct Job {
    std::shared_ptr<AudioClip> clip;
    const SoundLibrary::Entry* entry;
    std::string file;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<std::string> messages_;
  bool busy_ = false, stop_ = false, held_ = false;
  std::thread thread_;
};

}  // namespace pt
