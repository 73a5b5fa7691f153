/*
 * Converts between encoded image bytes and Picture through the stb libraries. Loading reads a
 * whole file into memory and decodes it to four channels; saving checks the picture, encodes it
 * into a byte vector and only then writes the file. Functions that can fail return false and put
 * the reason in `error`, and the path-based ones put the path in front of decoding and encoding
 * errors.
 */
#include "engine/image/ImageCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/OutputFile.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace pt::image {

namespace {

// The encoders read width * height * 4 bytes without knowing the buffer's length, so a 2x3 picture
// must hold exactly 24. The sign test comes first because a negative size would turn huge when
// cast to size_t.
bool Valid(const Picture& p, std::string& error) {
  if (p.width <= 0 || p.height <= 0) {
    error = "picture is empty (" + std::to_string(p.width) + "x" + std::to_string(p.height) + ")";
    return false;
  }
  if (p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) {
    error = "picture holds " + std::to_string(p.rgba.size()) + " bytes, expected " +
            std::to_string(static_cast<size_t>(p.width) * p.height * 4);
    return false;
  }
  return true;
}

// Callback for stb's writers, which may deliver the output in several pieces; `context` is the
// destination vector.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  return WriteOutputFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace

// `out` is left untouched on failure. stb takes the length as an int, hence the INT_MAX limit.
bool Decode(const uint8_t* data, size_t size, Picture& out, std::string& error) {
  if (!data || size == 0) {
    error = "no image data";
    return false;
  }
  if (size > static_cast<size_t>(INT_MAX)) {
    error = "image data too large";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA whatever the file holds; `channels` receives the file's own count and
  // is not used.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    error = std::string("cannot decode image: ") + (reason ? reason : "unknown format");
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  // A picture that is decoded into again keeps its id, so caches keyed by it see the same picture
  // with a newer version.
  if (out.id == 0) out.id = Picture::NextId();
  ++out.version;
  return true;
}

// On success only the two sizes are set; no Picture is made and no id is used up.
bool ReadSize(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
    error = size == 0 ? "no image data" : "image data too large";
    return false;
  }
  int channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) {
    const char* reason = stbi_failure_reason();
    error = std::string("cannot decode image: ") + (reason ? reason : "unknown format");
    return false;
  }
  return true;
}

bool Decode(const std::vector<uint8_t>& data, Picture& out, std::string& error) {
  return Decode(data.data(), data.size(), out, error);
}

// An empty file opens normally and then fails in Decode with "no image data", prefixed by the
// path.
bool Load(const std::string& path, Picture& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open image '" + path + "'";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  if (!Decode(bytes, out, error)) {
    error = "'" + path + "': " + error;
    return false;
  }
  return true;
}

bool EncodePng(const Picture& picture, std::vector<uint8_t>& out, std::string& error) {
  if (!Valid(picture, error)) return false;
  // Cleared because Append adds to the end, and bytes left from an earlier call would corrupt the
  // result.
  out.clear();
  if (!stbi_write_png_to_func(Append, &out, picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4)) {
    error = "PNG encoding failed";
    return false;
  }
  return true;
}

bool EncodeJpeg(const Picture& picture, int quality, std::vector<uint8_t>& out,
                std::string& error) {
  if (!Valid(picture, error)) return false;
  // Out-of-range quality is clamped and not reported: 0 becomes 1, and 150 becomes 100.
  if (quality < 1) quality = 1;
  if (quality > 100) quality = 100;
  // RGB only: alpha would be ignored by viewers anyway, and three channels keep files smaller.
  std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
  // Copies three of every four bytes: pixel 2 is read from offset 8 and written to offset 6.
  for (size_t i = 0, n = static_cast<size_t>(picture.width) * picture.height; i < n; ++i)
    std::memcpy(&rgb[i * 3], &picture.rgba[i * 4], 3);
  out.clear();
  if (!stbi_write_jpg_to_func(Append, &out, picture.width, picture.height, 3, rgb.data(),
                              quality)) {
    error = "JPEG encoding failed";
    return false;
  }
  return true;
}

// Encoding finishes in memory first, so a picture that cannot be encoded leaves an existing file
// at the path alone.
bool SavePng(const Picture& picture, const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(picture, bytes, error)) {
    error = "'" + path + "': " + error;
    return false;
  }
  return WriteFile(path, bytes, error);
}

bool SaveJpeg(const Picture& picture, const std::string& path, int quality, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!EncodeJpeg(picture, quality, bytes, error)) {
    error = "'" + path + "': " + error;
    return false;
  }
  return WriteFile(path, bytes, error);
}

// Negative sizes become 0, which gives a picture with no pixels that still has an id but that the
// encoders refuse.
Picture Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Picture p;
  p.width = width > 0 ? width : 0;
  p.height = height > 0 ? height : 0;
  p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = r;
    p.rgba[i + 1] = g;
    p.rgba[i + 2] = b;
    p.rgba[i + 3] = a;
  }
  p.id = Picture::NextId();
  p.version = 1;
  return p;
}

}  // namespace pt::image
