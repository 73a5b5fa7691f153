#pragma once
#include <cstdint>
#include <string>

namespace pt {

// Local calendar date and time of day.
struct DateTime {
  int year = 2026, month = 1, day = 1, hour = 12, minute = 0, second = 0, millisecond = 0;
  // 100-nanosecond ticks since 0001-01-01 00:00:00 (the form stored by the game's caches).
  int64_t Ticks() const;
  static DateTime FromTicks(int64_t ticks);
  // "03/18/2022 7:00:00 PM"
  std::string ToText() const;
  // Reads the ToText form back: month/day/year (one or two digits for month and day), a
  // 12-hour clock with AM or PM. False when the text is not of that form or not a real moment.
  static bool ParseText(const std::string& text, DateTime& out);
  // "03/18/2022"
  std::string DateText() const;
  int DayOfYear() const;
  int DayOfWeek() const;  // 0 = Sunday
  // "YYYY-MM-DD HH:MM:SS"; false when the text is not of that form or not a real date.
  static bool Parse(const std::string& text, DateTime& out);
};

// The wall clock: starts at a fixed moment (from --now, or the headless default) or the real
// local time, and advances with unscaled game time.
class WallClock {
 public:
  void SetFixedStart(const DateTime& start) {
    start_ = start;
    fixed_ = true;
  }
  void UseRealTime() { fixed_ = false; }
  bool IsFixed() const { return fixed_; }
  // `elapsed` is the unscaled game time since start.
  DateTime Now(double elapsed) const;

 private:
  DateTime start_;
  bool fixed_ = true;
};

}  // namespace pt
