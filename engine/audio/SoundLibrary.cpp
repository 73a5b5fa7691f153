/*
 * Holds the fixed table that ties a sound's name to the function that makes it, and looks names up
 * in it. Building the table renders nothing: a sound is computed when somebody calls its entry's
 * render function. The table is built once and not changed afterwards, so a pointer from the
 * lookup can be kept, as the render queue does with its jobs.
 */
#include "engine/audio/SoundLibrary.h"

namespace pt {

// The function-local static is built on the first call, and C++ makes that safe when several
// threads arrive together. Later calls return the same vector.
const std::vector<SoundLibrary::Entry>& SoundLibrary::Entries() {
  // Columns are name, music, loop, render. The two flags are independent: the Music rows set both,
  // while Audio/Hiss, Audio/BoatEngine and the first six Ambience rows loop without being music.
  static const std::vector<Entry> entries = {
      {"Audio/Click", false, false, sounds::Click},
      {"Audio/Coins", false, false, sounds::Coins},
      {"Audio/LevelUp", false, false, sounds::LevelUp},
      {"Audio/Bark", false, false, sounds::Bark},
      {"Audio/Bite", false, false, sounds::Bite},
      {"Audio/Whoosh", false, false, sounds::Whoosh},
      {"Audio/WhooshHigh", false, false, sounds::WhooshHigh},
      {"Audio/Swish", false, false, sounds::Swish},
      {"Audio/Rim", false, false, sounds::Rim},
      {"Audio/Bounce", false, false, sounds::Bounce},
      {"Audio/Cheer", false, false, sounds::Cheer},
      {"Audio/Whirr", false, false, sounds::Whirr},
      {"Audio/Splash", false, false, sounds::Splash},
      {"Audio/Footstep", false, false, sounds::Footstep},
      {"Audio/Knock", false, false, sounds::Knock},
      {"Audio/Thud", false, false, sounds::Thud},
      {"Audio/Roll", false, false, sounds::Roll},
      {"Audio/Chime", false, false, sounds::Chime},
      {"Audio/Hiss", false, true, sounds::Hiss},
      {"Audio/Pitch", false, false, sounds::Pitch},
      {"Audio/Squeak", false, false, sounds::Squeak},
      {"Audio/Yip", false, false, sounds::Yip},
      {"Audio/Grunt", false, false, sounds::Grunt},
      {"Audio/Baa", false, false, sounds::Baa},
      {"Audio/BoatEngine", false, true, sounds::BoatEngine},
      {"Audio/Crash", false, false, sounds::Crash},
      {"Audio/CrashMetal", false, false, sounds::CrashMetal},
      {"Audio/CarBreak", false, false, sounds::CarBreak},
      {"Audio/Thunk", false, false, sounds::Thunk},
      {"Audio/Explosion", false, false, sounds::Explosion},
      {"Audio/Door", false, false, sounds::Door},
      {"Audio/PigeonsTakeOff", false, false, sounds::PigeonsTakeOff},
      {"Audio/BombTick", false, false, sounds::BombTick},
      {"Audio/Slide", false, false, sounds::Slide},
      {"Audio/Success", false, false, sounds::Success},
      {"Audio/PuzzleCheer", false, false, sounds::PuzzleCheer},
      {"Audio/TimeUp", false, false, sounds::TimeUp},
      {"Audio/QuestNew", false, false, sounds::QuestNew},
      {"Audio/QuestDone", false, false, sounds::QuestDone},
      {"Music/Menu", true, true, sounds::MenuMusic},
      {"Music/Town", true, true, sounds::TownMusic},
      {"Music/Puzzle", true, true, sounds::PuzzleMusic},
      {"Music/Farm", true, true, sounds::FarmMusic},
      {"Music/Beach", true, true, sounds::BeachMusic},
      {"Music/Snowfield", true, true, sounds::SnowMusic},
      {"Music/Meadow", true, true, sounds::MeadowMusic},
      {"Music/Garden", true, true, sounds::GardenMusic},
      {"Ambience/Fountain", false, true, sounds::AmbienceFountain},
      {"Ambience/Birds", false, true, sounds::AmbienceBirds},
      {"Ambience/Traffic", false, true, sounds::AmbienceTraffic},
      {"Ambience/Fair", false, true, sounds::AmbienceFair},
      {"Ambience/Wind", false, true, sounds::AmbienceWind},
      {"Ambience/Night", false, true, sounds::AmbienceNight},
      {"Ambience/Chirp", false, false, sounds::AmbienceChirp},
      {"Ambience/Horn", false, false, sounds::AmbienceHorn},
      {"Ambience/Owl", false, false, sounds::AmbienceOwl},
      {"Ambience/Chime", false, false, sounds::AmbienceChime},
  };
  return entries;
}

// Matches the full name exactly, case and folder prefix included: "Audio/Chime" and
// "Ambience/Chime" are different sounds, and plain "Chime" finds neither.
const SoundLibrary::Entry* SoundLibrary::Find(const std::string& name) {
  // Iterating by reference matters, since the address of the element itself is returned; a copy
  // would be gone after the loop.
  for (const auto& e : Entries())
    if (e.name == name) return &e;
  // An unknown name is an ordinary result, so callers must check for null before using the entry.
  return nullptr;
}

}  // namespace pt
