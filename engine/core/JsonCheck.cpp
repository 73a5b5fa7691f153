/*
 * Turns outside JSON into checked values and readable messages. Text enters through ParseJson,
 * which ParseJsonFile also uses once it has read a whole file, and a parse failure comes back as
 * false with a reason. Loaders then walk the result with a JsonWhere, whose typed reads look a key
 * up through Find, check its type and log a mismatch under the path extended by that key. False or
 * null therefore means either absent or wrong type, and only the second leaves a log line.
 */
#include "engine/core/JsonCheck.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace pt {

using Json = nlohmann::json;

namespace {

// A value as shown in a message: long texts and arrays only by their start.
std::string Brief(const Json& j) {
  std::string text = j.dump();
  constexpr size_t kMax = 60;
  // A dump of 100 bytes shows as its first 60 and three dots.
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error) {
  int deepest = 0;
  // The parser itself keeps its own stack; the depth is checked so that readers walking the
  // result recursively never meet more than kMaxJsonDepth levels.
  Json::parser_callback_t track = [&deepest](int depth, Json::parse_event_t, Json&) {
    // For "[[]]" the inner array reports depth 1, which the check below counts as two levels.
    if (depth > deepest) deepest = depth;
    // Returning false here would drop the value from the result.
    return true;
  };
  try {
    // The last argument makes the parser throw on bad input, which the catch below turns into a
    // reason.
    out = Json::parse(text, track, true);
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." reads better
    // without its prefix.
    size_t close = what.find("] ");
    error = "not valid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
    out = Json();
    return false;
  }
  // The callback counts from 0 at the outermost container, so "[]" is one level.
  if (deepest + 1 > kMaxJsonDepth) {
    error = "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    // The parse itself succeeded here, so the whole deep tree has to be dropped before returning.
    out = Json();
    return false;
  }
  return true;
}

bool ParseJsonFile(const std::string& path, Json& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  // An empty file inserts nothing, so the text stays empty and ParseJson refuses it.
  text << in.rdbuf();
  if (!ParseJson(text.str(), out, error)) {
    error = path + " " + error;
    return false;
  }
  return true;
}

JsonWhere JsonWhere::operator[](std::string_view key) const {
  // The first key gets no leading dot: "objects", then index 2, then "name" gives
  // "objects[2].name".
  return JsonWhere(file_, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

JsonWhere JsonWhere::operator[](size_t index) const {
  return JsonWhere(file_, path_ + "[" + std::to_string(index) + "]");
}

std::string JsonWhere::Message(const std::string& message) const {
  return file_ + ": " + (path_.empty() ? "" : path_ + ": ") + message;
}

void JsonWhere::Error(const std::string& message) const {
  Log::Error(Message(message));
}

// The result points into `object`, so it is valid only while that value lives and is not changed.
const Json* JsonWhere::Find(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

bool JsonWhere::String(const Json& object, const char* key, std::string& out) const {
  const Json* v = Find(object, key);
  if (!v) return false;
  if (v->is_null()) {
    // Null counts as present: it overwrites a default in `out` with empty text, unlike an absent
    // key.
    out.clear();
    return true;
  }
  if (!v->is_string()) {
    (*this)[key].Error("expected a text, got " + Brief(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool JsonWhere::Bool(const Json& object, const char* key, bool& out) const {
  const Json* v = Find(object, key);
  if (!v) return false;
  if (!v->is_boolean()) {
    (*this)[key].Error("expected true or false, got " + Brief(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

const Json* JsonWhere::Array(const Json& object, const char* key) const {
  const Json* v = Find(object, key);
  if (!v) return nullptr;
  if (!v->is_array()) {
    (*this)[key].Error("expected an array, got " + std::string(v->type_name()));
    return nullptr;
  }
  return v;
}

const Json* JsonWhere::Object(const Json& object, const char* key) const {
  const Json* v = Find(object, key);
  if (!v) return nullptr;
  if (!v->is_object()) {
    (*this)[key].Error("expected an object, got " + std::string(v->type_name()));
    return nullptr;
  }
  return v;
}

}  // namespace pt
