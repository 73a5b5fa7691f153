#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace pt {

// Checks for JSON read from outside (data files, script lines, downloaded descriptors), shared
// by every loader so that bad data is reported the same way everywhere and never lets an
// exception out: a loader reports what is wrong with the file, the object's path and the field,
// and skips that object or field.

// The deepest nesting any JSON input may have; deeper input is refused when parsed, so no
// loader that walks the data recursively can run out of stack.
constexpr int kMaxJsonDepth = 256;

// Parses `text`; false with a reason ("not valid JSON: ...", "nests deeper than 256 levels").
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
// Parses the file at `path`; false with a reason naming the file.
bool ParseJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

// Reads a JSON number as `T`: false with `error` when it is not a number, when an integer type
// cannot hold it exactly (a fraction, or beyond the type's range), or when a float type would
// make it infinite. Nothing is ever wrapped or saturated.
template <class T>
bool JsonNumber(const nlohmann::json& j, T& out, std::string& error) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if (!j.is_number()) {
    error = "expected a number, got " + std::string(j.type_name());
    return false;
  }
  if constexpr (std::is_floating_point_v<T>) {
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      error = j.dump() + " is too large";
      return false;
    }
    out = static_cast<T>(d);
    return true;
  } else {
    using L = std::numeric_limits<T>;
    auto range = [&] {
      error = "expected a whole number from " + std::to_string(L::min()) + " to " +
              std::to_string(L::max()) + ", got " + j.dump();
      return false;
    };
    if (j.is_number_unsigned()) {
      uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(L::max())) return range();
      out = static_cast<T>(u);
      return true;
    }
    if (j.is_number_integer()) {
      int64_t i = j.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max())) return range();
      } else {
        if (i < static_cast<int64_t>(L::min()) || i > static_cast<int64_t>(L::max()))
          return range();
      }
      out = static_cast<T>(i);
      return true;
    }
    // A float written for an integer: only an exact whole number inside the range. The upper
    // test is against 2^digits, which a double holds exactly.
    double d = j.get<double>();
    const double above = std::ldexp(1.0, L::digits);
    if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(L::min()) || d >= above)
      return range();
    out = static_cast<T>(d);
    return true;
  }
}

// Quick tests: a number that a float holds without becoming infinite; an integer that an int
// holds exactly.
inline bool FitsFloat(const nlohmann::json& j) {
  float v;
  std::string error;
  return JsonNumber(j, v, error);
}
inline bool FitsInt(const nlohmann::json& j) {
  int v;
  std::string error;
  return j.is_number_integer() && JsonNumber(j, v, error);
}

// Where in a data file something is: the file and a path of keys and indexes inside it, as
// "scenes/Town.json: objects[2].components[0].fields.speed". Messages name it.
class JsonWhere {
 public:
  explicit JsonWhere(std::string file, std::string path = {})
      : file_(std::move(file)), path_(std::move(path)) {}
  JsonWhere operator[](std::string_view key) const;
  JsonWhere operator[](size_t index) const;
  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }
  // "file: path: message".
  std::string Message(const std::string& message) const;
  // Logs Message(message) as an error.
  void Error(const std::string& message) const;

  // Typed reads of `object[key]`. An absent key (or a non-object `object`) leaves `out` alone
  // and returns false quietly; a value of the wrong type is reported (with the field's path)
  // and returns false. A null `String` is an empty text.
  bool String(const nlohmann::json& object, const char* key, std::string& out) const;
  bool Bool(const nlohmann::json& object, const char* key, bool& out) const;
  template <class T>
  bool Number(const nlohmann::json& object, const char* key, T& out) const {
    const nlohmann::json* v = Find(object, key);
    if (!v) return false;
    std::string error;
    if (JsonNumber(*v, out, error)) return true;
    (*this)[key].Error(error);
    return false;
  }
  // The array or object at `object[key]`, or null (reported when present with another type).
  const nlohmann::json* Array(const nlohmann::json& object, const char* key) const;
  const nlohmann::json* Object(const nlohmann::json& object, const char* key) const;

 private:
  static const nlohmann::json* Find(const nlohmann::json& object, const char* key);
  std::string file_, path_;
};

}  // namespace pt
