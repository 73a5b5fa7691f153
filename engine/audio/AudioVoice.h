#pragma once
#include <cstddef>

#include "engine/audio/AudioClip.h"

namespace pt {

// One clip being played: where it is and the gains it was last mixed with. Gains move to their
// new values across a block, so level and pan changes never step (no zipper clicks).
struct AudioVoice {
  AudioClipPtr clip;
  size_t position = 0;  // next clip frame to mix
  bool loop = false;
  float scale = 1;  // one-shot volume scale
  float gainLeft = 0, gainRight = 0;
  bool mixed = false;  // false until the first block: that one starts at its gains directly

  // A voice of a clip still being made goes on (silently) until the clip is there.
  bool Ended() const { return !clip || (!loop && clip->Ready() && position >= clip->Frames()); }
};

// Adds `frames` frames of `voice` to the interleaved stereo `out`, its gains ramping from the
// last block's to `left` and `right`. A looping voice wraps; a plain one stops at its end.
// Silent voices only advance. Returns false once the voice has ended.
bool MixVoice(AudioVoice& voice, float* out, size_t frames, float left, float right);

// Advances without mixing (muted or inaudible sources keep their place).
bool AdvanceVoice(AudioVoice& voice, size_t frames);

}  // namespace pt
