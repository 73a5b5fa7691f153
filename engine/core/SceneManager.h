#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace pt {

class Engine;
class Scene;

// A background scene load: progress stops at 0.9 until activation is allowed, then the scene
// switches at the start of a frame and the operation is done.
class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool AllowSceneActivation() const { return allow_; }
  void SetAllowSceneActivation(bool allow) { allow_ = allow; }
  const std::string& SceneName() const { return scene_; }
  bool Failed() const { return failed_; }

 private:
  friend class SceneManager;
  std::string scene_;
  int buildIndex_ = -1;
  float progress_ = 0;
  bool done_ = false, allow_ = true, failed_ = false;
  std::atomic<bool> parsed_{false};
  std::shared_ptr<const nlohmann::json> data_;
  std::string error_;
  std::thread worker_;
};

// Scene loading by name or build index, plain (at the next frame's start) or in the background.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // False (and an error line) when no build scene has that name or index.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  void ReloadActiveScene();
  bool SceneExists(const std::string& name) const;
  const std::string& ActiveSceneName() const;

  // Builds a scene right now (start-up and tests): false with an error when it cannot load.
  bool LoadSceneNow(const std::string& name);
  // Frame step 2: pending plain loads and ready, allowed background loads switch here.
  void ProcessPending();
  bool HasPending() const;

 private:
  bool Switch(const std::string& name, int buildIndex, std::shared_ptr<const nlohmann::json> data);
  std::shared_ptr<AsyncOperation> StartAsync(const std::string& name, int index);

  Engine& engine_;
  std::string pendingName_;
  int pendingIndex_ = -1;
  bool pending_ = false;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
};

}  // namespace pt
