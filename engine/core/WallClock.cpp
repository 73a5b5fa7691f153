/*
 * Converts between calendar dates, tick counts and text, and gives the current time. Calendar
 * arithmetic goes through a count of days since 0001-01-01, to which ticks add the time of day.
 * The parsers fill a temporary and write the result only after all checks pass. The clock either
 * advances a fixed start by the elapsed seconds or reads the system's local time.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace pt {
namespace {

bool IsLeap(int y) {
  // 2024 and 2000 are leap years, 1900 is not.
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
  // The month indexes the table directly, so it must be 1 to 12.
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
// Days since 0001-01-01 of the given civil date.
int64_t DaysFromCivil(int y, int m, int d) {
  int64_t days = 0;
  int64_t py = y - 1;
  // Counts the full years before y and their leap days. For 2001 that is 2000 * 365 + 500 - 20 + 5
  // = 730485.
  days = py * 365 + py / 4 - py / 100 + py / 400;
  for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
  return days + d - 1;
}
// One tick is 100 nanoseconds, so a millisecond is 10,000 ticks.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

}  // namespace

int64_t DateTime::Ticks() const {
  int64_t days = DaysFromCivil(year, month, day);
  int64_t seconds = hour * 3600 + minute * 60 + second;
  return days * kTicksPerDay + seconds * kTicksPerSecond + millisecond * 10'000;
}

// Expects zero or more ticks, since a negative remainder would give negative time parts.
DateTime DateTime::FromTicks(int64_t ticks) {
  DateTime t;
  int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  // Walk years from a 400-year cycle estimate.
  int y = static_cast<int>(days / 365.2425) + 1;
  while (DaysFromCivil(y, 1, 1) > days) --y;
  while (DaysFromCivil(y + 1, 1, 1) <= days) ++y;
  // Moves on while the next month has already begun by that day.
  int m = 1;
  while (m < 12 && DaysFromCivil(y, m + 1, 1) <= days) ++m;
  t.year = y;
  t.month = m;
  t.day = static_cast<int>(days - DaysFromCivil(y, m, 1)) + 1;
  int64_t seconds = rest / kTicksPerSecond;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  // Ticks below a full millisecond are dropped.
  t.millisecond = static_cast<int>(rest % kTicksPerSecond / 10'000);
  return t;
}

std::string DateTime::ToText() const {
  // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
  int h12 = hour % 12 == 0 ? 12 : hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %d:%02d:%02d %s", month, day, year, h12, minute,
                second, hour < 12 ? "AM" : "PM");
  return buf;
}

std::string DateTime::DateText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month, day, year);
  return buf;
}

int DateTime::DayOfYear() const {
  // January 1 is day 1; March 1 is day 60, or 61 in a leap year.
  return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

// Sunday is 0: the first Monday has day count 0 and gives 1, and the Sunday six days later gives 7
// % 7 = 0.
int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((DaysFromCivil(year, month, day) + 1) % 7);
}

bool DateTime::Parse(const std::string& text, DateTime& out) {
  DateTime t;
  char tail;
  // The final %c catches trailing text: one extra character makes the count 7, so only exactly 6
  // passes.
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour,
                  &t.minute, &t.second, &tail) != 6)
    return false;
  // The month test must stand before DaysInMonth, which would otherwise index outside its table.
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59)
    return false;
  out = t;
  return true;
}

bool DateTime::ParseText(const std::string& text, DateTime& out) {
  DateTime t;
  int hour12 = 0, used = 0;
  char half[3] = {};
  // %n stores how many characters were read and does not add to the count of 7. Comparing it with
  // the size rejects trailing text.
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d %2[APM]%n", &t.month, &t.day, &t.year,
                  &hour12, &t.minute, &t.second, half, &used) != 7 ||
      static_cast<size_t>(used) != text.size())
    return false;
  bool pm = std::string(half) == "PM";
  // The scan set also lets through "MA" or a lone "P", so the exact word is checked.
  if (!pm && std::string(half) != "AM") return false;
  if (hour12 < 1 || hour12 > 12) return false;
  // 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
  t.hour = hour12 % 12 + (pm ? 12 : 0);
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59)
    return false;
  out = t;
  return true;
}

DateTime WallClock::Now(double elapsed) const {
  if (fixed_) {
    // Depends only on the start and the elapsed time, so equal inputs give equal dates. 1.5
    // seconds adds 15,000,000 ticks.
    int64_t ticks = start_.Ticks() + static_cast<int64_t>(std::llround(elapsed * kTicksPerSecond));
    return DateTime::FromTicks(ticks);
  }
  auto now = std::chrono::system_clock::now();
  std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&tt, &local);
  DateTime t;
  // std::tm counts years from 1900 and months from 0.
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  // std::tm has no milliseconds; they come from the same reading of the clock, so they belong to
  // the second above.
  t.millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}

}  // namespace pt
