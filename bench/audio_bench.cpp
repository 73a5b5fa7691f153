// Mixing N looping sources into one frame's block (1/30 s, 1600 stereo frames): the engine's
// voice mixer against the plain per-sample loop over every voice, and a whole headless engine
// frame with N playing sources.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"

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

// The plain alternative: every sample of every voice, wrapping by a modulo per sample.
void BM_MixPlainLoop(benchmark::State& state) {
  auto clips = Clips(static_cast<int>(state.range(0)));
  std::vector<size_t> positions(clips.size(), 0);
  std::vector<float> block(kBlock * 2);
  for (auto _ : state) {
    std::fill(block.begin(), block.end(), 0.0f);
    for (size_t v = 0; v < clips.size(); ++v) {
      const auto& data = clips[v]->Data();
      for (size_t f = 0; f < kBlock; ++f) {
        float s = data[(positions[v] + f) % data.size()];
        block[2 * f] += s * 0.5f;
        block[2 * f + 1] += s * 0.4f;
      }
      positions[v] = (positions[v] + kBlock) % data.size();
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kBlock);
}
BENCHMARK(BM_MixPlainLoop)->Arg(1)->Arg(8)->Arg(32);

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

}  // namespace
