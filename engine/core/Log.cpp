/*
 * Sends each message to stderr and to the registered sinks. The three level methods go through
 * Write, which copies the sinks and the echo flag under one mutex, then prints and calls the sinks
 * with it released.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace pt {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool echo = true;
};

LogState& State() {
  // Built on first use, so logging works even while other static objects are being initialised.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "Warning: ";
    case LogLevel::Error:
      return "Error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& state = State();
  std::vector<Sink> sinks;
  bool echo;
  {
    std::lock_guard lock(state.mutex);
    // Calling copies outside the lock lets a sink log or change the sinks itself without deadlock.
    for (auto& [id, sink] : state.sinks) sinks.push_back(sink);
    echo = state.echo;
  }
  std::string line(message);
  // Only stderr gets the prefix; sinks receive the level and the bare text.
  if (echo) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
  for (auto& sink : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // An unknown id removes nothing.
  std::erase_if(state.sinks, [id](auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool echo) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.echo = echo;
}

}  // namespace pt
