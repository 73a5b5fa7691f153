#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/PcmData.h"

namespace pt {

// The game's own sounds, made by code on request: effects ("Audio/Coins") and music loops
// ("Music/Town"). Names and what each sounds like: docs/audio.md.
class SoundLibrary {
 public:
  struct Entry {
    std::string name;
    bool music;
    bool loop;  // made to repeat seamlessly
    std::function<PcmData()> render;
  };

  static const std::vector<Entry>& Entries();
  static const Entry* Find(const std::string& name);
  // Bumped whenever a sound changes, so cached renders are made again.
  static constexpr int kVersion = 5;
  // Peak levels the library renders to: effects a little under full scale, music lower so
  // effects stay clear over it.
  static constexpr float kEffectPeak = 0.8f;
  static constexpr float kMusicPeak = 0.5f;
};

namespace sounds {
PcmData Click();
PcmData Coins();
PcmData LevelUp();
PcmData Bark();
PcmData Bite();
PcmData Whoosh();
PcmData WhooshHigh();
PcmData Swish();
PcmData Rim();
PcmData Bounce();
PcmData Cheer();
PcmData Whirr();
PcmData Splash();
PcmData Footstep();
PcmData Knock();
PcmData Thud();
PcmData Roll();
PcmData Chime();
PcmData Hiss();
PcmData Pitch();
PcmData Squeak();
PcmData Yip();
PcmData Grunt();
PcmData Baa();
PcmData BoatEngine();
PcmData Crash();
PcmData CrashMetal();
PcmData CarBreak();
PcmData Thunk();
PcmData Explosion();
PcmData Door();
PcmData PigeonsTakeOff();
PcmData BombTick();
PcmData Slide();
PcmData Success();
PcmData PuzzleCheer();
PcmData TimeUp();
PcmData QuestNew();
PcmData QuestDone();
PcmData MenuMusic();
PcmData TownMusic();
PcmData PuzzleMusic();
PcmData FarmMusic();
PcmData BeachMusic();
PcmData SnowMusic();
PcmData MeadowMusic();
PcmData GardenMusic();
PcmData AmbienceFountain();
PcmData AmbienceBirds();
PcmData AmbienceTraffic();
PcmData AmbienceFair();
PcmData AmbienceWind();
PcmData AmbienceNight();
PcmData AmbienceChirp();
PcmData AmbienceHorn();
PcmData AmbienceOwl();
PcmData AmbienceChime();
}  // namespace sounds

}  // namespace pt
