// Image GETs from a server on 127.0.0.1: through WebRequest with headless frames stepping
// (delivery at the start of the frame; the backend driven by the frame that waits, as in every
// exact run) against one reused curl handle fetching and decoding the same picture in a loop.
// Net_Get_EngineWorker is the same with the backend on its worker thread, as in windowed runs
// (two thread hand-offs a request, so its figure follows the machine's load).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/NetService.h"
#include "engine/net/WebRequest.h"
#include "tests/engine/net/LoopbackServer.h"

namespace {

constexpr int kGets = 200;

// About 16 KB of PNG: noise does not compress.
std::string NoisePng() {
  pt::Picture p = pt::image::Filled(64, 64, 0, 0, 0);
  uint32_t x = 12345;
  for (auto& byte : p.rgba) {
    x = x * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(x >> 24);
  }
  std::vector<uint8_t> bytes;
  std::string error;
  pt::image::EncodePng(p, bytes, error);
  return std::string(bytes.begin(), bytes.end());
}

void EngineGets(benchmark::State& state, bool worker) {
  pt::test::LoopbackServer server;
  server.Route("/icon.png", {200, NoisePng()});
  pt::EngineConfig config;
  config.headless = true;
  pt::Engine engine(config);
  if (worker)
    engine.GetService<pt::NetService>().SetBackend(
        pt::MakeDefaultNetBackend(pt::NetDriving::Worker));
  const std::string url = server.Url("/icon.png");
  for (auto _ : state) {
    for (int i = 0; i < kGets; ++i) {
      pt::WebRequest request = pt::WebRequest::GetImage(url);
      engine.Frame();
      if (request.Result() != pt::RequestResult::Success) state.SkipWithError("GET failed");
      benchmark::DoNotOptimize(request.Image());
    }
  }
  state.SetItemsProcessed(state.iterations() * kGets);
}

void Net_Get_Engine(benchmark::State& state) {
  EngineGets(state, false);
}
BENCHMARK(Net_Get_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);

void Net_Get_EngineWorker(benchmark::State& state) {
  EngineGets(state, true);
}
BENCHMARK(Net_Get_EngineWorker)->Unit(benchmark::kMillisecond)->Iterations(3);

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void Net_Get_Plain(benchmark::State& state) {
  pt::test::LoopbackServer server;
  server.Route("/icon.png", {200, NoisePng()});
  const std::string url = server.Url("/icon.png");
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    for (int i = 0; i < kGets; ++i) {
      body.clear();
      if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("GET failed");
      pt::Picture picture;
      std::string error;
      pt::image::Decode(reinterpret_cast<const uint8_t*>(body.data()), body.size(), picture, error);
      benchmark::DoNotOptimize(picture.rgba.data());
    }
  }
  curl_easy_cleanup(curl);
  state.SetItemsProcessed(state.iterations() * kGets);
}
BENCHMARK(Net_Get_Plain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
