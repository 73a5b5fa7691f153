// Quest message delivery: one post reaching the 10 listeners of its (message, parameter) pair
// while the message system holds 10 to 1,000 subscriptions in all, against the same 10
// listeners called directly with the same message.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "packages/quest/QuestMessages.h"

namespace {

constexpr int kMatching = 10;

int g_total = 0;

// What each listener does with a message: reads its first value.
__attribute__((noinline)) void Listen(const pt::QuestMessage& m) {
  g_total += m.FirstInt(1);
}

void QuestMessage_Engine(benchmark::State& state) {
  pt::Log::SetEcho(false);
  pt::Engine engine;
  pt::QuestMessages& messages = pt::QuestMessages::Of(engine);
  const int subscriptions = static_cast<int>(state.range(0));
  // The other subscriptions listen to other pairs, as the zones, items and quests of a scene do.
  for (int i = 0; i < subscriptions - kMatching; ++i)
    messages.Subscribe(nullptr, i % 2 ? "Visit" : "Item", "Spot" + std::to_string(i), Listen);
  for (int i = 0; i < kMatching; ++i) messages.Subscribe(nullptr, "Reward", "Coin", Listen);
  const pt::Value value(5);
  for (auto _ : state) {
    messages.Post(nullptr, "Reward", "Coin", value);
    benchmark::DoNotOptimize(g_total);
  }
  state.SetItemsProcessed(state.iterations() * kMatching);
}
BENCHMARK(QuestMessage_Engine)->Arg(10)->Arg(100)->Arg(1000);

void QuestMessage_Plain(benchmark::State& state) {
  const pt::Value value(5);
  for (auto _ : state) {
    const pt::QuestMessage m{nullptr, "Reward", "Coin", std::span<const pt::Value>(&value, 1)};
    for (int i = 0; i < kMatching; ++i) Listen(m);
    benchmark::DoNotOptimize(g_total);
  }
  state.SetItemsProcessed(state.iterations() * kMatching);
}
BENCHMARK(QuestMessage_Plain);

}  // namespace
