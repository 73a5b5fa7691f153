#include "engine/audio/SoundLibrary.h"

namespace pt {

const std::vector<SoundLibrary::Entry>& SoundLibrary::Entries() {
  static const std::vector<Entry> entries = {
      {"Audio/Click", false, sounds::Click},
      {"Audio/Coins", false, sounds::Coins},
      {"Audio/LevelUp", false, sounds::LevelUp},
      {"Audio/Bark", false, sounds::Bark},
      {"Audio/Bite", false, sounds::Bite},
      {"Audio/Whoosh", false, sounds::Whoosh},
      {"Audio/Splash", false, sounds::Splash},
      {"Audio/Footstep", false, sounds::Footstep},
      {"Audio/BoatEngine", false, sounds::BoatEngine},
      {"Audio/Crash", false, sounds::Crash},
      {"Audio/Explosion", false, sounds::Explosion},
      {"Audio/Door", false, sounds::Door},
      {"Audio/PigeonsTakeOff", false, sounds::PigeonsTakeOff},
      {"Audio/BombTick", false, sounds::BombTick},
      {"Audio/Slide", false, sounds::Slide},
      {"Audio/Success", false, sounds::Success},
      {"Audio/TimeUp", false, sounds::TimeUp},
      {"Music/Menu", true, sounds::MenuMusic},
      {"Music/Town", true, sounds::TownMusic},
      {"Music/Puzzle", true, sounds::PuzzleMusic},
  };
  return entries;
}

const SoundLibrary::Entry* SoundLibrary::Find(const std::string& name) {
  for (const auto& e : Entries())
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace pt
