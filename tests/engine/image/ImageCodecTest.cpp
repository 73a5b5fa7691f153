/*
 * Encodes small generated pictures, decodes them again and compares the pixels: PNG must match
 * byte for byte, in memory and through a file, while JPEG may be slightly off. Calls that fail
 * return false and put the reason in an error string, which the last test searches for the path or
 * size at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image/ImageCodec.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

// Width and height must be at least 2, as each ramp divides by the size minus 1. Red runs from 0
// to 255 along x and green along y. Alpha alternates between 128 and 255, so a lost alpha channel
// shows.
Picture Gradient(int w, int h) {
  Picture p = image::Filled(w, h, 0, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
      px[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      px[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      px[2] = 90;
      px[3] = static_cast<uint8_t>((x + y) % 2 ? 255 : 128);
    }
  return p;
}

TEST(ImageCodec, PngRoundTripIsExactThroughMemoryAndFile) {
  Picture original = Gradient(17, 9);  // odd sizes catch row-stride mistakes
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(image::EncodePng(original, bytes, error)) << error;
  Picture decoded;
  ASSERT_TRUE(image::Decode(bytes, decoded, error)) << error;
  EXPECT_EQ(decoded.width, 17);
  EXPECT_EQ(decoded.height, 9);
  EXPECT_EQ(decoded.rgba, original.rgba);
  EXPECT_NE(decoded.id, 0u);

  std::string path = test::TempFolder() + "/shot.png";
  ASSERT_TRUE(image::SavePng(original, path, error)) << error;
  Picture fromFile;
  ASSERT_TRUE(image::Load(path, fromFile, error)) << error;
  EXPECT_EQ(fromFile.rgba, original.rgba);
}

TEST(ImageCodec, JpegRoundTripIsClose) {
  // One flat colour keeps the JPEG loss small enough for a tolerance of 4 on the first pixel.
  Picture original = image::Filled(32, 16, 200, 120, 40);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(image::EncodeJpeg(original, 90, bytes, error)) << error;
  ASSERT_GT(bytes.size(), 2u);
  // A JPEG stream starts with the marker FF D8.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  Picture decoded;
  ASSERT_TRUE(image::Decode(bytes, decoded, error)) << error;
  ASSERT_EQ(decoded.width, 32);
  ASSERT_EQ(decoded.height, 16);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(decoded.rgba[c], original.rgba[c], 4);
  // JPEG stores no alpha, so decoding fills in 255.
  EXPECT_EQ(decoded.rgba[3], 255);
}

TEST(ImageCodec, BadInputGivesClearErrors) {
  std::string error;
  Picture out;
  std::vector<uint8_t> junk{1, 2, 3, 4, 5};
  EXPECT_FALSE(image::Decode(junk, out, error));
  EXPECT_NE(error.find("cannot decode"), std::string::npos);
  EXPECT_FALSE(image::Load("/nonexistent/pic.png", out, error));
  EXPECT_NE(error.find("/nonexistent/pic.png"), std::string::npos);

  Picture broken;
  broken.width = 4;
  broken.height = 4;
  // A 4 by 4 picture needs 4 * 4 * 4 = 64 bytes; with 10 the encoder has to refuse instead of
  // reading past the end.
  broken.rgba.resize(10);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(image::EncodePng(broken, bytes, error));
  EXPECT_NE(error.find("expected 64"), std::string::npos);
  EXPECT_FALSE(image::SavePng(image::Filled(2, 2, 1, 2, 3), "/nonexistent/dir/x.png", error));
  EXPECT_NE(error.find("/nonexistent/dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace pt
