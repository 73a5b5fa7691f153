/*
 * Queues scene changes and carries them out at one point of the frame, so the running scene is not
 * replaced under the code that asked. A plain load only records its target, while a background
 * load starts a worker that reads and parses the file. ProcessPending advances the background
 * loads, runs the recorded plain load, then activates at most one ready background load. These
 * paths and LoadSceneNow meet in Switch, which replaces the scenes and builds the new one.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"

namespace pt {

namespace {
// Headless background loads report progress by this much a frame, so runs repeat exactly.
constexpr float kHeadlessProgressStep = 0.3f;
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  // Destroying a std::thread that is still joinable ends the program, and the workers hold raw
  // pointers to the operations and the engine's resources, so they are waited for here.
  for (auto& op : async_)
    if (op->worker_.joinable()) op->worker_.join();
}

bool SceneManager::SceneExists(const std::string& name) const {
  return engine_.GetSettings().SceneIndex(name) >= 0;
}

const std::string& SceneManager::ActiveSceneName() const {
  static const std::string none;
  Scene* s = engine_.ActiveScene();
  return s ? s->Name() : none;
}

bool SceneManager::LoadScene(const std::string& name) {
  int index = engine_.GetSettings().SceneIndex(name);
  if (index < 0) {
    Log::Error("LoadScene: no scene named '" + name + "' in the build scene list");
    return false;
  }
  return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
  const auto& scenes = engine_.GetSettings().Scenes();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // There is one slot, so a second request before the next ProcessPending replaces the first.
  pending_ = true;
  pendingIndex_ = buildIndex;
  pendingName_ = scenes[buildIndex].name;
  return true;
}

void SceneManager::ReloadActiveScene() {
  if (!LoadScene(ActiveSceneName()))
    Log::Error("ReloadActiveScene: the active scene is not in the build scene list");
}

bool SceneManager::HasPending() const {
  return pending_ || !async_.empty();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  int index = engine_.GetSettings().SceneIndex(name);
  if (index < 0) {
    Log::Error("LoadSceneAsync: no scene named '" + name + "' in the build scene list");
    return nullptr;
  }
  return StartAsync(name, index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const auto& scenes = engine_.GetSettings().Scenes();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return nullptr;
  }
  return StartAsync(scenes[buildIndex].name, buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(const std::string& name, int index) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->buildIndex_ = index;
  std::string path = engine_.GetSettings().Scenes()[index].path;
  Resources* resources = &engine_.GetResources();
  // The worker gets a raw pointer because async_ keeps the operation alive until its thread is
  // joined. A shared pointer could make the worker the last owner, destroying its own thread
  // object.
  AsyncOperation* raw = op.get();
  // Reading and parsing happen on a worker; objects are made on the main thread at the switch.
  op->worker_ = std::thread([raw, resources, path] {
    std::string error;
    raw->data_ = resources->LoadJson(path, error);
    raw->error_ = error;
    // Set last, because the main thread takes this atomic flag as the sign that data_ and error_
    // are complete.
    raw->parsed_ = true;
  });
  async_.push_back(op);
  return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  int index = engine_.GetSettings().SceneIndex(name);
  if (index < 0) {
    Log::Error("LoadScene: no scene named '" + name + "' in the build scene list");
    return false;
  }
  std::string error;
  // Read before anything is replaced, so an unreadable file leaves the current scene running.
  auto data = engine_.GetResources().LoadJson(engine_.GetSettings().Scenes()[index].path, error);
  if (!data) {
    Log::Error("LoadScene: scene '" + name + "' cannot be read: " + error);
    return false;
  }
  return Switch(name, index, data);
}

bool SceneManager::Switch(const std::string& name, int buildIndex,
                          std::shared_ptr<const nlohmann::json> data) {
  // The old scenes go first, since the loader builds into whatever ActiveScene returns.
  engine_.ReplaceScenes(std::make_unique<Scene>(name, buildIndex));
  SceneLoader loader(engine_);
  std::string file =
      engine_.GetResources().AssetsPath() + "/" + engine_.GetSettings().Scenes()[buildIndex].path;
  bool ok = loader.BuildScene(*data, file, *engine_.ActiveScene());
  Log::Info("Scene '" + name + "' loaded");
  return ok;
}

void SceneManager::ProcessPending() {
  // Background loads first: their progress moves every frame.
  for (auto& op : async_) {
    if (op->done_) continue;
    if (engine_.ExactFrames()) {
      // Progress goes 0.3, 0.6, 0.9 in three calls and the join below then waits for the parse, so
      // the activation frame does not depend on disk speed.
      op->progress_ = std::min(0.9f, op->progress_ + kHeadlessProgressStep);
      if (op->progress_ >= 0.9f && op->worker_.joinable()) op->worker_.join();
    } else if (op->parsed_) {
      if (op->worker_.joinable()) op->worker_.join();
      op->progress_ = 0.9f;
    } else {
      // Capped below 0.9, so a load still being parsed cannot pass the activation test further
      // down.
      op->progress_ = std::min(0.85f, op->progress_ + 0.05f);
    }
  }
  if (pending_) {
    // Cleared before the switch, so a LoadScene call from a creation hook is kept for the next
    // ProcessPending.
    pending_ = false;
    std::string error;
    const auto& scene = engine_.GetSettings().Scenes()[pendingIndex_];
    auto data = engine_.GetResources().LoadJson(scene.path, error);
    if (!data)
      Log::Error("LoadScene: scene '" + scene.name + "' cannot be read: " + error);
    else
      Switch(pendingName_, pendingIndex_, data);
  }
  for (size_t i = 0; i < async_.size(); ++i) {
    auto op = async_[i];
    if (op->done_ || op->progress_ < 0.9f || !op->allow_) continue;
    if (op->worker_.joinable()) op->worker_.join();
    op->done_ = true;
    op->progress_ = 1.0f;
    // A failed read also counts as done, so callers need Failed() to tell the two endings apart.
    // No switch happened, so the loop may still activate a later load.
    if (!op->data_) {
      op->failed_ = true;
      Log::Error("LoadSceneAsync: scene '" + op->scene_ + "' cannot be read: " + op->error_);
      continue;
    }
    // Other background loads are dropped by the switch, as the scenes they targeted are gone.
    Switch(op->scene_, op->buildIndex_, op->data_);
    break;
  }
  std::erase_if(async_, [](const std::shared_ptr<AsyncOperation>& op) {
    if (op->done_ && op->worker_.joinable()) op->worker_.join();
    return op->done_;
  });
}

}  // namespace pt
