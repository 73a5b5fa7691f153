#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/image/ImageCodec.h"
#include "engine/image/Picture.h"

namespace {

// A ninth of the picture as 8 x 6 mean colours.
std::vector<float> Ninth(const pt::Picture& p, int cx, int cy) {
  const int gx = 8, gy = 6;
  const int w = p.width / 3, h = p.height / 3;
  std::vector<float> out;
  for (int by = 0; by < gy; ++by)
    for (int bx = 0; bx < gx; ++bx) {
      float sum[3] = {0, 0, 0};
      int n = 0;
      for (int y = cy * h + by * h / gy; y < cy * h + (by + 1) * h / gy; ++y)
        for (int x = cx * w + bx * w / gx; x < cx * w + (bx + 1) * w / gx; ++x) {
          const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
          for (int k = 0; k < 3; ++k) sum[k] += px[k];
          ++n;
        }
      for (float s : sum) out.push_back(s / static_cast<float>(n));
    }
  return out;
}

float Difference(const std::vector<float>& a, const std::vector<float>& b) {
  float d = 0;
  for (size_t i = 0; i < a.size(); ++i) d += std::fabs(a[i] - b[i]);
  return d / static_cast<float>(a.size());
}

// Every picture and its thumbnail decode at their sizes, and no two ninths of a picture look
// alike (mean difference of their coarse colours at least 8 of 255), so each can be solved.
TEST(PuzzlePictures, ThirtyPicturesWithADifferentNinthEach) {
  const std::string assets = PAWTOWN_SOURCE_DIR "/assets/";
  for (int n = 1; n <= 30; ++n) {
    std::string name = std::to_string(n);
    pt::Picture picture, thumb;
    std::string error;
    ASSERT_TRUE(pt::image::Load(assets + "textures/PuzzleTexture/" + name + ".jpg", picture, error))
        << error;
    EXPECT_EQ(picture.width, 1024) << name;
    EXPECT_EQ(picture.height, 768) << name;
    ASSERT_TRUE(pt::image::Load(assets + "sprites/PuzzleThumb/" + name + ".jpg", thumb, error))
        << error;
    EXPECT_EQ(thumb.width, 256) << name;
    EXPECT_EQ(thumb.height, 192) << name;
    std::vector<std::vector<float>> ninths;
    for (int cy = 0; cy < 3; ++cy)
      for (int cx = 0; cx < 3; ++cx) ninths.push_back(Ninth(picture, cx, cy));
    for (size_t i = 0; i < ninths.size(); ++i)
      for (size_t j = i + 1; j < ninths.size(); ++j)
        EXPECT_GE(Difference(ninths[i], ninths[j]), 8.0f)
            << "picture " << name << ": ninths " << i << " and " << j << " look alike";
  }
}

}  // namespace
