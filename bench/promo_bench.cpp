// The promotion page rebuilt from a warm cache: 100 apps whose icons are cached JPEG files,
// through MoreAppsHandler::updateUI (read, decode, sprite, a list entry each, the old entries
// cleared, one frame for their removal) against decoding the same files into sprites in a loop.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/image/ImageCodec.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PrefsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/MoreAppsHandler.h"
#include "game/ads/MoreAppsList.h"
#include "game/ads/Promo.h"

namespace {

// Both benchmarks have FillCache write the same 100 icons into a headless engine's data folder
// before timing starts, then turn all of them into sprites on each iteration. The engine side runs
// a coroutine on the handler, which fills the list from an entry template, while the plain side
// opens the files itself and skips handler, list and frame. Each counts kApps items per iteration,
// so the item rates compare directly.
constexpr int kApps = 100;

// The cache of a page of 100 apps: the descriptor and a 96x96 JPEG icon each.
void FillCache(pt::Engine& engine) {
  pt::DataFolder& files = engine.GetService<pt::PrefsService>().Files();
  nlohmann::json games = nlohmann::json::array();
  for (int i = 0; i < kApps; ++i) {
    const std::string icon = "icon" + std::to_string(i);
    games.push_back({{"name", "App " + std::to_string(i)},
                     {"pkg", "com.pawtown.app" + std::to_string(i)},
                     {"icon", icon}});
    // The third argument runs from 0 to 198 at i = 99, so it fits a byte and gives each icon a
    // different fill.
    pt::Picture p = pt::image::Filled(96, 96, static_cast<uint8_t>(i * 2), 120, 80);
    Promo::WriteJpeg(files, MoreAppsHandler::Utils::GetImagePath(icon), p);
  }
  files.Write("adsMore.json", nlohmann::json{{"Version", 1}, {"games", games}}.dump());
}

void PromoPage_Engine(benchmark::State& state) {
  pt::EngineConfig config;
  config.headless = true;
  pt::Engine engine(config);
  FillCache(engine);
  // The handler's state is static and outlives an engine, so it is reset here and again after the
  // loop. The flag below must be set after this reset, not before it.
  MoreAppsHandler::ResetRunTimeFields();
  MoreAppsHandler::_updatesChecked = true;  // no download: only the cache is read
  pt::GameObject* root = engine.CreateObject("MoreApps");
  auto* list = root->AddComponent<MoreAppsList>();
  pt::GameObject* entry = engine.CreateObject("Entry", &root->GetTransform());
  entry->AddComponent<pt::RectTransform>();
  entry->AddComponent<pt::Image>();
  entry->AddComponent<pt::Button>();
  engine.CreateObject("Icon", &entry->GetTransform())->AddComponent<pt::Image>();
  engine.CreateObject("Name", &entry->GetTransform())->AddComponent<pt::Text>();
  // The template sits beside Content rather than in it and is switched off, so it does not show as
  // an extra entry.
  entry->SetActive(false);
  list->entryTemplate = entry;
  list->content =
      engine.CreateObject("Content", &root->GetTransform())->AddComponent<pt::RectTransform>();
  auto* handler = root->AddComponent<MoreAppsHandler>();
  handler->loadConfig();
  for (auto _ : state) {
    handler->StartCoroutine(handler->updateUI(false));
    engine.Frame();
    if (list->Count() != kApps) state.SkipWithError("the page was not rebuilt");
  }
  MoreAppsHandler::ResetRunTimeFields();
  state.SetItemsProcessed(state.iterations() * kApps);
}
BENCHMARK(PromoPage_Engine)->Unit(benchmark::kMillisecond);

void PromoPage_Plain(benchmark::State& state) {
  pt::EngineConfig config;
  config.headless = true;
  pt::Engine engine(config);
  FillCache(engine);
  const std::string folder = engine.GetService<pt::PrefsService>().Files().Folder();
  for (auto _ : state) {
    for (int i = 0; i < kApps; ++i) {
      // The path must equal the one FillCache got from GetImagePath. The contents are JPEG in
      // spite of the ending.
      std::ifstream in(folder + "/icon" + std::to_string(i) + ".png", std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      auto picture = std::make_shared<pt::Picture>();
      std::string error;
      pt::image::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *picture,
                        error);
      // Without DoNotOptimize the compiler could drop work whose result is not used.
      benchmark::DoNotOptimize(pt::Sprite::FromPicture(picture));
    }
  }
  state.SetItemsProcessed(state.iterations() * kApps);
}
BENCHMARK(PromoPage_Plain)->Unit(benchmark::kMillisecond);

}  // namespace
