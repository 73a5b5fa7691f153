#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Picture.h"

namespace pt {

// PNG and JPEG in and out. Decoded pictures are RGBA with rows top first, as Picture holds them;
// every failure names the file (or "memory") and the reason.
namespace image {

bool Decode(const uint8_t* data, size_t size, Picture& out, std::string& error);
bool Decode(const std::vector<uint8_t>& data, Picture& out, std::string& error);
bool Load(const std::string& path, Picture& out, std::string& error);
// The width and height a PNG or JPEG declares, read from its header without decoding pixels.
bool ReadSize(const uint8_t* data, size_t size, int& width, int& height, std::string& error);

bool EncodePng(const Picture& picture, std::vector<uint8_t>& out, std::string& error);
// Quality 1..100; JPEG has no alpha, so it is dropped.
bool EncodeJpeg(const Picture& picture, int quality, std::vector<uint8_t>& out, std::string& error);
bool SavePng(const Picture& picture, const std::string& path, std::string& error);
bool SaveJpeg(const Picture& picture, const std::string& path, int quality, std::string& error);

// A fresh picture of the given size filled with one colour.
Picture Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

}  // namespace image
}  // namespace pt
