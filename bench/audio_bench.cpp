// Mixing N looping sources into one frame's block (1/30 s, 1600 stereo frames): the engine's
// voice mixer against a plain loop over every voice's samples that wraps once per run; a whole
// headless engine frame with N playing sources, and with N idle ones (a town full of props that
// only sound when bumped); and a library sound read from the sound cache against rendering it
// again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioLimiter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/SoundLibrary.h"

namespace {

constexpr size_t kBlock = 1600;

std::vector<pt::AudioClipPtr> Clips(int count) {
  std::vector<pt::AudioClipPtr> clips;
  for (int i = 0; i < count; ++i) {
    std::vector<float> samples(48000 + i * 331);  // different lengths, so the wraps differ
    for (size_t s = 0; s < samples.size(); ++s)
      samples[s] = static_cast<float>((s * (i + 3)) % 200) / 400.0f - 0.25f;
    clips.push_back(pt::AudioClip::Create("Bench", std::move(samples)));
  }
  return clips;
}

void BM_MixVoices(benchmark::State& state) {
  auto clips = Clips(static_cast<int>(state.range(0)));
  std::vector<pt::AudioVoice> voices(clips.size());
  for (size_t i = 0; i < clips.size(); ++i) {
    voices[i].clip = clips[i];
    voices[i].loop = true;
  }
  std::vector<float> block(kBlock * 2);
  for (auto _ : state) {
    std::fill(block.begin(), block.end(), 0.0f);
    for (auto& v : voices) pt::MixVoice(v, block.data(), kBlock, 0.5f, 0.4f);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kBlock);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32);

// The plain alternative: the same samples and gains, each voice's block mixed in runs that end
// at the clip's end, so it wraps once per run and tests nothing per sample.
void BM_MixPlainLoop(benchmark::State& state) {
  auto clips = Clips(static_cast<int>(state.range(0)));
  std::vector<size_t> positions(clips.size(), 0);
  std::vector<float> block(kBlock * 2);
  constexpr float k = pt::AudioClip::kSampleScale;
  for (auto _ : state) {
    std::fill(block.begin(), block.end(), 0.0f);
    for (size_t v = 0; v < clips.size(); ++v) {
      const auto& data = clips[v]->Data();
      size_t pos = positions[v], done = 0;
      while (done < kBlock) {
        size_t run = std::min(kBlock - done, data.size() - pos);
        float* o = block.data() + done * 2;
        for (size_t f = 0; f < run; ++f) {
          float s = static_cast<float>(data[pos + f]) * k;
          o[2 * f] += s * 0.5f;
          o[2 * f + 1] += s * 0.4f;
        }
        pos += run;
        if (pos == data.size()) pos = 0;
        done += run;
      }
      positions[v] = pos;
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kBlock);
}
BENCHMARK(BM_MixPlainLoop)->Arg(1)->Arg(8)->Arg(32);

// The final limiter over one frame's block that overloads now and then, against the plain
// clamp it replaces.
std::vector<float> LoudBlock() {
  std::vector<float> block(kBlock * 2);
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<float>((i * 37) % 300) / 120.0f - 1.25f;  // -1.25 .. 1.25
  return block;
}

void BM_Limiter(benchmark::State& state) {
  const std::vector<float> loud = LoudBlock();
  std::vector<float> block;
  pt::AudioLimiter limiter(48000);
  for (auto _ : state) {
    block = loud;
    limiter.Process(block.data(), kBlock);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_Limiter);

void BM_PlainClamp(benchmark::State& state) {
  const std::vector<float> loud = LoudBlock();
  std::vector<float> block;
  for (auto _ : state) {
    block = loud;
    for (float& x : block) x = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_PlainClamp);

// A headless engine frame with N looping sources (0: the frame without any sound).
void BM_EngineFrameWithSources(benchmark::State& state) {
  pt::EngineConfig config;
  config.headless = true;
  pt::Engine engine(config);
  engine.GetService<pt::AudioSystem>();
  auto clips = Clips(static_cast<int>(state.range(0)));
  for (const auto& clip : clips) {
    auto* source = engine.CreateObject("Speaker")->AddComponent<pt::AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->spatialBlend = 0.5f;
    source->Play();
  }
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EngineFrameWithSources)->Arg(0)->Arg(8)->Arg(32);

// The same frame with N sources that have a clip but are not playing.
void BM_EngineFrameWithIdleSources(benchmark::State& state) {
  pt::EngineConfig config;
  config.headless = true;
  pt::Engine engine(config);
  engine.GetService<pt::AudioSystem>();
  auto clips = Clips(1);
  for (int i = 0; i < state.range(0); ++i) {
    auto* object = engine.CreateObject("Prop");
    object->GetTransform().SetPosition(pt::Vec3(static_cast<float>(i), 0, 5));
    auto* source = object->AddComponent<pt::AudioSource>();
    source->playOnAwake = false;
    source->clip = clips[0];
    source->spatialBlend = 1;
  }
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EngineFrameWithIdleSources)->Arg(0)->Arg(200);

// A sound as a scene load gets it from the data folder's cache (decoding the 16-bit file)...
void BM_SoundFromCache(benchmark::State& state, const char* name) {
  const pt::SoundLibrary::Entry* entry = pt::SoundLibrary::Find(name);
  std::string file = (std::filesystem::temp_directory_path() /
                      ("pawtown-bench-" + std::to_string(getpid()) + ".wav"))
                         .string();
  std::string error;
  if (!pt::WriteWav16File(file, entry->render(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    pt::PcmData pcm;
    pcm.prefer16 = true;  // as the game reads its cache
    pt::DecodeAudioFile(file, pcm, error);
    benchmark::DoNotOptimize(pcm.samples16.data());
  }
  std::filesystem::remove(file);
}
BENCHMARK_CAPTURE(BM_SoundFromCache, LevelUp, "Audio/LevelUp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoundFromCache, TownMusic, "Music/Town")->Unit(benchmark::kMillisecond);

// ...against the plain alternative of synthesizing it every time it is loaded.
void BM_SoundRendered(benchmark::State& state, const char* name) {
  const pt::SoundLibrary::Entry* entry = pt::SoundLibrary::Find(name);
  for (auto _ : state) {
    pt::PcmData pcm = entry->render();
    benchmark::DoNotOptimize(pcm.samples.data());
  }
}
BENCHMARK_CAPTURE(BM_SoundRendered, LevelUp, "Audio/LevelUp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoundRendered, TownMusic, "Music/Town")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
