/*
 * Makes library sounds on a background thread and stores them as WAV files. Queue adds a job and
 * starts the thread on first use; Run takes jobs from the front, renders without the lock and
 * fills the clip. One mutex guards the job list, flags and messages; wake_ tells the thread to
 * look again, idle_ tells Wait that all is done.
 */
#include "engine/audio/SoundRenderer.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace pt {
namespace {

namespace fs = std::filesystem;

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // A name of this writer's own: two games sharing a data folder may render the same sound at
  // once, and each must rename a whole file into place.
  static std::atomic<unsigned> serial{0};
  std::string temp = path + "." + std::to_string(static_cast<long>(getpid())) + "-" +
                     std::to_string(serial.fetch_add(1)) + ".part";
  {
    // The inner scope closes the file before the rename, and the flush makes a full disk show up
    // as a failure here.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) return false;
  }
  // On POSIX a rename replaces the target in one step, so a reader sees the old file or the
  // complete new one.
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

bool RenderSoundToCache(const SoundLibrary::Entry& entry, const std::string& file, PcmData& out,
                        std::string& warning, std::string& error) {
  std::vector<uint8_t> bytes = EncodeWav16(entry.render());
  if (!WriteBytes(file, bytes))
    warning = "Sound cache: cannot write " + file + "; the sound is made again next run";
  out = {};
  // Must follow the reset above, which clears it, and precede decoding, which reads it.
  out.prefer16 = true;
  if (!DecodeWav(bytes.data(), bytes.size(), out, error)) {
    error = "sound \"" + entry.name + "\": " + error;
    return false;
  }
  return true;
}

SoundRenderer::~SoundRenderer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    // Renders not begun stay unmade: their clips are empty, so nothing waits on them.
    for (Job& job : jobs_) job.clip->Fill(PcmData{});
    jobs_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SoundRenderer::Queue(std::shared_ptr<AudioClip> clip, const SoundLibrary::Entry& entry,
                          std::string file) {
  {
    std::lock_guard lock(mutex_);
    // The job keeps the entry's address, so the entry must outlive the render; those of the static
    // table do.
    jobs_.push_back({std::move(clip), &entry, std::move(file)});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void SoundRenderer::Hold(bool on) {
  {
    std::lock_guard lock(mutex_);
    held_ = on;
  }
  wake_.notify_all();
}

void SoundRenderer::Wait() {
  // Comes before locking because Hold takes the same non-recursive mutex. A hold left on would
  // keep the queue from ever emptying.
  Hold(false);
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::string> SoundRenderer::TakeMessages() {
  std::lock_guard lock(mutex_);
  return std::exchange(messages_, {});
}

void SoundRenderer::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || (!held_ && !jobs_.empty()); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The job has left the queue but is unfinished; without this flag Wait would return too early.
    busy_ = true;
    lock.unlock();
    PcmData pcm;
    std::string warning, error;
    bool ok = RenderSoundToCache(*job.entry, job.file, pcm, warning, error);
    // A failed render leaves the clip empty, never waiting.
    job.clip->Fill(ok ? std::move(pcm) : PcmData{});
    job.clip.reset();
    lock.lock();
    if (!warning.empty()) messages_.push_back(warning);
    if (!ok) messages_.push_back(error);
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace pt
