// Long seeded random play through the whole game: from the boot scene on, the stick, the action
// buttons, taps on whatever buttons are on the screen, and pauses, for as long as asked. Every
// 1,000 frames: no transform is NaN or infinite, the dog is inside the town and not under its
// ground, the number of live objects stays bounded, and after the first 10,000 frames the
// process's resident memory grows by less than 5 %.
//
// ctest runs a short soak (PAWTOWN_SOAK_GAME_FRAMES, default 2,000; 300 under the sanitizers);
// tools/soak runs 100,000 frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/town/RandomRun.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

#ifdef PAWTOWN_SANITIZED
// The sanitizers keep freed memory back for a while, so resident memory says nothing there.
constexpr bool kCheckMemory = false;
#else
constexpr bool kCheckMemory = true;
#endif

int FramesAsked() {
  if (const char* v = std::getenv("PAWTOWN_SOAK_GAME_FRAMES"); v && std::atoi(v) > 0)
    return std::atoi(v);
#ifdef PAWTOWN_SANITIZED
  return 300;
#else
  return 2000;
#endif
}

// Resident memory of this process in bytes.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

class GameSoak {
 public:
  GameSoak(Engine& engine, unsigned seed) : engine_(engine), random_(seed) {}

  // One frame of a restless player: now and then a new stick, a button press or release, a
  // tap on a button on the screen, or a short trip to the background.
  void Frame() {
    auto& device = InputDevice::Active(engine_);
    if (pausedFor_ > 0 && --pausedFor_ == 0) {
      engine_.SendPause(false);
      engine_.SendFocus(true);
    }
    if (pausedFor_ == 0 && Chance(200)) {
      engine_.SendFocus(false);
      engine_.SendPause(true);
      pausedFor_ = 5 + Below(40);
    }
    if (Chance(30))
      device.SetScriptStick(Vec2(Pick({-1, -0.5f, 0, 0, 0.5f, 1}), Pick({-1, 0, 0.5f, 1, 1})));
    if (Chance(20)) {
      int button = 1 + Below(4);
      held_[button] = !held_[button];
      device.SetScriptButton(button, held_[button]);
    }
    if (Chance(45)) TapAButton();
    engine_.Frame();
  }

  // Every active, interactable button of the loaded scenes, in creation order.
  std::vector<GameObject*> Buttons() const {
    std::vector<GameObject*> out;
    for (Button* b : engine_.FindObjectsOfType<Button>())
      if (b->IsInteractable()) out.push_back(&b->GetGameObject());
    return out;
  }

  int taps = 0;

 private:
  bool Chance(int oneIn) { return random_() % static_cast<unsigned>(oneIn) == 0; }
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  float Pick(std::initializer_list<float> values) {
    return *(values.begin() + Below(static_cast<int>(values.size())));
  }
  void TapAButton() {
    std::vector<GameObject*> buttons = Buttons();
    if (buttons.empty()) return;
    std::string why;
    if (engine_.GetService<EventSystem>().Click(*buttons[Below(static_cast<int>(buttons.size()))],
                                                why))
      ++taps;
  }

  Engine& engine_;
  std::mt19937 random_;
  std::map<int, bool> held_;
  int pausedFor_ = 0;
};

TEST(GameSoakTest, RandomPlayThroughEveryScreenStaysSoundAndBounded) {
  // Content warnings are other tests' business; keep the output short (and keep no lines: a
  // growing list of them would read as a leak).
  Log::SetEcho(false);
  EngineConfig config = HeadlessConfig();
  const unsigned seed =
      std::getenv("PAWTOWN_SOAK_GAME_SEED")
          ? static_cast<unsigned>(std::atoi(std::getenv("PAWTOWN_SOAK_GAME_SEED")))
          : 27u;
  config.seed = seed;
  Engine engine(config);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Boot"));
  GameSoak soak(engine, seed);
  const int frames = FramesAsked();
  std::map<std::string, size_t> firstCount;  // live objects when a scene was first checked
  std::map<std::string, int> framesIn;
  [[maybe_unused]] long baseline = 0, peak = 0;  // only read outside sanitized builds
  for (int frame = 1; frame <= frames; ++frame) {
    soak.Frame();
    const std::string scene = engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
    ++framesIn[scene];
    if (frame % 1000 != 0) continue;
    const std::string at =
        "frame " + std::to_string(frame) + " in " + scene + " (seed " + std::to_string(seed) + ")";

    std::vector<GameObject*> objects = engine.AllObjects();
    for (GameObject* o : objects) {
      const Transform& t = o->GetTransform();
      ASSERT_TRUE(Finite(t.Position()) && Finite(t.Rotation()) && Finite(t.LossyScale()))
          << o->Path() << " has a NaN or infinite transform at " << at;
    }
    size_t& first = firstCount.emplace(scene, objects.size()).first->second;
    ASSERT_LE(objects.size(), first * 2 + 500) << "live objects pile up: " << at;

    if (auto* dog = engine.FindObjectOfType<PlayerMoveController>(); dog && scene == "Town") {
      const Vec3 p = dog->GetTransform().Position();
      EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 114.0f) << "the dog left the town: " << at;
      EXPECT_GT(p.y, -2.0f) << "the dog fell out of the town: " << at;
      EXPECT_LE(town_run::DepthUnderGround(*dog), 0.05f) << "the dog is in the ground: " << at;
    }

    const long rss = ResidentBytes();
    if (frame % 10000 == 0)
      std::printf("frame %d: %s, %zu live objects, resident %ld KB\n", frame, scene.c_str(),
                  objects.size(), rss / 1024);
    if (frame == 10000) baseline = rss;
    peak = std::max(peak, rss);
  }
  std::string visited;
  for (const auto& [name, count] : framesIn) visited += " " + name + ":" + std::to_string(count);
  std::printf("%d frames, %d taps; frames per scene:%s\n", frames, soak.taps, visited.c_str());
  if (frames >= 2000) {
    EXPECT_GE(framesIn.size(), 3u) << "the random player got stuck:" << visited;
  }
  Log::SetEcho(true);
  if (kCheckMemory && baseline > 0) {
    std::printf("resident memory at frame 10,000: %ld KB, highest after: %ld KB\n", baseline / 1024,
                peak / 1024);
    EXPECT_LT(static_cast<double>(peak), baseline * 1.05) << "memory grows";
  }
}

}  // namespace
}  // namespace pt::test
