#include "engine/audio/AudioVoice.h"

#include <algorithm>

namespace pt {

bool AdvanceVoice(AudioVoice& voice, size_t frames) {
  if (voice.Ended()) return false;
  if (!voice.clip->Ready()) {
    // Its clip is still being made: it keeps the game's clock and sounds once it is ready,
    // where it would be by then.
    voice.position += frames;
    return true;
  }
  size_t length = voice.clip->Frames();
  if (length == 0) return false;
  voice.position += frames;
  if (voice.loop)
    voice.position %= length;
  else if (voice.position >= length)
    voice.position = length;
  return !voice.Ended();
}

bool MixVoice(AudioVoice& voice, float* out, size_t frames, float left, float right) {
  if (voice.Ended()) return false;
  if (!voice.clip->Ready()) {
    // Its clip is still being made: it keeps the game's clock and sounds once it is ready,
    // where it would be by then.
    voice.position += frames;
    return true;
  }
  const AudioClip& clip = *voice.clip;
  const size_t length = clip.Frames();
  if (length == 0) return false;
  if (voice.loop && voice.position >= length) voice.position %= length;
  left *= voice.scale;
  right *= voice.scale;
  if (!voice.mixed) {
    voice.gainLeft = left;
    voice.gainRight = right;
    voice.mixed = true;
  }
  if (left == 0 && right == 0 && voice.gainLeft == 0 && voice.gainRight == 0)
    return AdvanceVoice(voice, frames);

  const float fromLeft = voice.gainLeft, fromRight = voice.gainRight;
  const bool ramp = fromLeft != left || fromRight != right;
  const float stepLeft = (left - fromLeft) / static_cast<float>(frames);
  const float stepRight = (right - fromRight) / static_cast<float>(frames);
  const int16_t* data = clip.Data().data();
  // Stored samples are whole numbers: the gains take the scale to -1..1 (a power of two, so
  // the products are the very same as from float samples).
  constexpr float k = AudioClip::kSampleScale;
  const bool stereo = clip.Channels() == 2;
  size_t done = 0;
  // Runs up to the clip's end, so the inner loops have no wrap test. While the gains move,
  // frame k of the block gets from + step × (k + 1): the last frame lands on the new gains.
  while (done < frames) {
    if (voice.position >= length) {
      if (!voice.loop) break;
      voice.position = 0;
    }
    size_t run = std::min(frames - done, length - voice.position);
    float* o = out + done * 2;
    const int16_t* s = data + voice.position * (stereo ? 2 : 1);
    const size_t step = stereo ? 2 : 1, right1 = stereo ? 1 : 0;
    if (!ramp) {
      const float l = left * k, r = right * k;
      for (size_t i = 0; i < run; ++i) {
        o[2 * i] += static_cast<float>(s[i * step]) * l;
        o[2 * i + 1] += static_cast<float>(s[i * step + right1]) * r;
      }
    } else {
      for (size_t i = 0; i < run; ++i) {
        auto f = static_cast<float>(done + i + 1);
        o[2 * i] += static_cast<float>(s[i * step]) * k * (fromLeft + stepLeft * f);
        o[2 * i + 1] += static_cast<float>(s[i * step + right1]) * k * (fromRight + stepRight * f);
      }
    }
    voice.position += run;
    done += run;
  }
  voice.gainLeft = left;
  voice.gainRight = right;
  if (voice.loop && voice.position >= length) voice.position = 0;
  return !voice.Ended();
}

}  // namespace pt
