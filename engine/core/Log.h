#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace pt {

enum class LogLevel { Info, Warning, Error };

// Plain-text log lines. By default they go to stderr; tests and tools can add a sink to see them.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  using Sink = std::function<void(LogLevel, const std::string&)>;
  // Returns an id for RemoveSink. Sinks are called on the thread that logs.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Whether lines are also echoed to stderr (on by default).
  static void SetEcho(bool echo);
};

}  // namespace pt
