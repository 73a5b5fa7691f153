#pragma once
#include "engine/core/Math.h"

// The one look of every screen: palette, type scale and control sizes. Sizes are UI units of a
// canvas scaled from the reference resolution below, so controls keep their size on any phone.
namespace pt::theme {

constexpr Vec4 Hex(unsigned rgb, float alpha = 1.0f) {
  return Vec4(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
              alpha);
}

// Palette (sRGB).
inline constexpr Vec4 kPanel = Hex(0xFFF8EC);
inline constexpr Vec4 kPanelShade = Hex(0xF1E6D2);  // pressed panels, track backgrounds
inline constexpr Vec4 kText = Hex(0x3A3F58);
inline constexpr Vec4 kTextMuted = Hex(0x3A3F58, 0.6f);
inline constexpr Vec4 kAccent = Hex(0xFF8A3D);
inline constexpr Vec4 kAccentText = Hex(0xFFF8EC);  // text on accent buttons
inline constexpr Vec4 kCoin = Hex(0xFFC93C);
inline constexpr Vec4 kGood = Hex(0x7BC35B);   // health, success (the grass green)
inline constexpr Vec4 kWater = Hex(0x4FA9D9);  // information, secondary buttons
inline constexpr Vec4 kDanger = Hex(0xD9534F);
inline constexpr Vec4 kScrim = Hex(0x3A3F58, 0.45f);  // behind pop-ups
inline constexpr Vec4 kDisabledTint = Vec4(0.78f, 0.78f, 0.78f, 0.5f);
inline constexpr Vec4 kPressedTint = Vec4(0.85f, 0.85f, 0.85f, 1.0f);
inline constexpr Vec4 kHoverTint = Vec4(0.96f, 0.96f, 0.96f, 1.0f);

// Type scale (font pixel sizes at the reference resolution).
inline constexpr int kCaption = 22;
inline constexpr int kBody = 28;
inline constexpr int kButtonLabel = 32;
inline constexpr int kTitle = 44;
inline constexpr int kHeadline = 64;
inline constexpr const char* kFont = "DejaVuSans";
inline constexpr const char* kFontBold = "DejaVuSans-Bold";

// Shapes and sizes.
inline constexpr float kCornerRadius = 18;
inline constexpr float kSmallRadius = 10;
inline constexpr float kTouchTarget = 96;  // smallest side of anything a finger presses
inline constexpr float kSpacing = 16;
inline constexpr float kPadding = 24;
inline constexpr Vec2 kButtonSize{280, kTouchTarget};
inline constexpr Vec2 kReferenceResolution{1280, 720};
inline constexpr float kReferenceMatch = 0.5f;

// On-screen input device.
inline constexpr float kStickSize = 260;
inline constexpr float kStickKnob = 120;
inline constexpr float kActionButton = 128;

}  // namespace pt::theme
