/*
 * Drives the game's audio managers in a headless engine on small fixture scenes and checks clips,
 * play positions, mute and volume on the audio sources themselves. The static AudioManager::main
 * is shared between tests, so it is cleared on both sides of each one. The tests on the Music
 * scene reach the manager through that pointer and step frames to move playback along. The puzzle
 * test works on the separate Jigsaw::AudioManager, which it finds by type instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PrefsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/state/AudioManager.h"
#include "game/state/JigsawAudioManager.h"
#include "tests/game/state/StateFixtures.h"

namespace {

using pt::test::LogCapture;

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { state_test::ResetGameStatics(); }
  // The engine member still exists here, since gtest destroys the fixture after TearDown; the
  // static is cleared before the manager it points at goes away with the engine.
  void TearDown() override { state_test::ResetGameStatics(); }

  // Needs a loaded scene whose manager has set the static pointer.
  AudioManager& Main() {
    EXPECT_TRUE(AudioManager::main);
    return *AudioManager::main;
  }
  // Loads through the engine's own audio system, so a test can compare the returned pointer with
  // what a source holds.
  pt::AudioClipPtr Clip(const std::string& name) {
    std::string error;
    pt::AudioClipPtr clip = engine.GetService<pt::AudioSystem>().LoadClip(name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }

  pt::Engine engine{state_test::FixtureConfig()};
};

TEST_F(AudioManagerTest, TheFirstManagerSurvivesAndLaterCopiesRemoveThemselves) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Music"));
  AudioManager* first = &Main();
  // Frames last 1/30 s, so this is one second of music; the 0.9 below leaves room for the frame in
  // which playback starts.
  engine.RunFrames(30);
  pt::AudioSource& music = *first->backgroundSource;
  ASSERT_TRUE(music.IsPlaying());
  float before = music.Time();
  EXPECT_GT(before, 0.9f);

  engine.Scenes().LoadScene("MoreMusic");
  // Half a second, which covers both the requested scene change and the extra play time expected
  // below.
  engine.RunFrames(15);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "MoreMusic");
  EXPECT_EQ(AudioManager::main.Get(), first);
  EXPECT_EQ(engine.FindObjectsOfType<AudioManager>().size(), 1u);
  // The music went on without a restart.
  ASSERT_TRUE(music.IsAlive());
  EXPECT_TRUE(music.IsPlaying());
  // A restarted track could have reached 0.5 s at most, while an uninterrupted one stands near 1.5
  // s. The tolerance is one and a half frames.
  EXPECT_NEAR(music.Time(), before + 0.5f, 0.05f);
}

TEST_F(AudioManagerTest, NamedSoundsPlayOverTheEffectChannelThenRestartItsClip) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Music"));
  engine.Frame();
  pt::AudioSource& effects = *Main().uiSource;

  // Before any clip of its own: only the level-up fanfare.
  Main().PlaySound(std::string("LevelUp"));
  EXPECT_FALSE(effects.clip);
  EXPECT_TRUE(effects.IsPlaying());

  pt::AudioClipPtr whoosh = Clip("Audio/Whoosh");
  Main().PlaySound(whoosh);
  engine.RunFrames(5);
  // The position has to be off zero first, or the zero expected after the next call would prove
  // nothing.
  EXPECT_GT(effects.Time(), 0.1f);
  Main().PlaySound(std::string("Gold"));
  EXPECT_EQ(effects.clip, whoosh);  // the coins play over it without replacing it
  EXPECT_EQ(effects.Time(), 0.0f);  // and its own clip starts again

  LogCapture log;
  // Moves the clip off zero again, so the last check shows that an unknown name is logged once and
  // still restarts the clip.
  engine.RunFrames(5);
  Main().PlaySound(std::string("Meow"));
  EXPECT_EQ(log.Count("No This AudioClip"), 1);
  EXPECT_EQ(effects.Time(), 0.0f);
}

// Each name plays its own clip, and two calls play two overlapping sounds.
TEST_F(AudioManagerTest, EachNamedSoundPlaysItsOwnClip) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Music"));
  engine.Frame();
  pt::AudioSource& effects = *Main().uiSource;
  pt::AudioClipPtr levelUp = Main().levelUpClip, coins = Main().coinsClip;
  ASSERT_TRUE(levelUp && coins);
  // With equal clips the lists below could not tell which name played which sound.
  ASSERT_NE(levelUp, coins);
  Main().PlaySound(std::string("LevelUp"));
  EXPECT_EQ(effects.OneShotClips(), std::vector<pt::AudioClipPtr>{levelUp});
  Main().PlaySound(std::string("Gold"));
  EXPECT_EQ(effects.OneShotClips(), (std::vector<pt::AudioClipPtr>{levelUp, coins}));
  Main().PlaySound(std::string("LevelUp"));
  // No frame runs between the calls, so no one-shot has ended; the list keeps call order and
  // repeats.
  EXPECT_EQ(effects.OneShotClips(), (std::vector<pt::AudioClipPtr>{levelUp, coins, levelUp}));
}

TEST_F(AudioManagerTest, WithoutAnEffectChannelNamedSoundsDoNothing) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Music"));
  Main().uiSource = nullptr;
  LogCapture log;
  // Even the unknown name logs nothing, so a missing channel ends the call before the name is
  // reported.
  Main().PlaySound(std::string("Meow"));
  Main().PlaySound(std::string("Gold"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerTest, ChannelsFollowMuteAndVolume) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Music"));
  AudioManager& audio = Main();
  audio.SetMusicMute(true);
  EXPECT_TRUE(audio.backgroundSource->mute);
  audio.SetMusicMute(false);
  audio.SetMusicValue(0.3f);
  EXPECT_FALSE(audio.backgroundSource->mute);
  EXPECT_EQ(audio.backgroundSource->volume, 0.3f);
  pt::AudioClipPtr tune = Clip("Audio/Splash");
  audio.PlayBackGroundMusic(tune);
  EXPECT_EQ(audio.backgroundSource->clip, tune);
  // No frame has run since the call, so a new track stands at its very beginning.
  EXPECT_EQ(audio.backgroundSource->Time(), 0.0f);
}

TEST_F(AudioManagerTest, ButtonsClickThroughTheManagerAndSkipItWhenThereIsNone) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Music"));
  engine.Frame();
  std::string why;
  auto& events = engine.GetService<pt::EventSystem>();
  ASSERT_TRUE(events.Click(*engine.FindObject("Button"), why)) << why;
  EXPECT_TRUE(Main().buttonSource->IsPlaying());

  // The manager gone: the click itself still works, silently.
  engine.Destroy(&Main().GetGameObject());
  // The destruction has to take effect before the click, or the manager could still answer it.
  engine.Frame();
  int clicks = 0;
  // Counts clicks apart from any sound, so the check holds with no manager in the scene.
  engine.FindObject("Button")->GetComponent<pt::Button>()->onClick.AddListener([&] { ++clicks; });
  ASSERT_TRUE(events.Click(*engine.FindObject("Button"), why)) << why;
  engine.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(AudioManagerTest, PuzzleMusicStartsAtTheStoredVolume) {
  pt::PrefsStore& store = engine.GetService<pt::PrefsService>().Store();
  // Must be stored before the scene loads: the manager has already read it when LoadSceneNow
  // returns, with no frame run.
  store.SetFloat("PuzzleMusicVolume", 0.25f);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Puzzle"));
  auto* puzzle = engine.FindObjectOfType<Jigsaw::AudioManager>();
  ASSERT_NE(puzzle, nullptr);
  EXPECT_EQ(puzzle->MusicVolume, 0.25f);
  EXPECT_EQ(puzzle->SFXVolume, 1.0f);  // absent: full
  pt::AudioSource& music = *puzzle->_musicPlaybackSource;
  pt::AudioSource& sfx = *puzzle->_sfxPlaybackSource;
  EXPECT_EQ(music.volume, 0.25f);
  EXPECT_EQ(sfx.volume, 1.0f);

  // A null clip is accepted and starts nothing on either source.
  puzzle->PlayMusic(nullptr);
  puzzle->PlaySFXSound(nullptr);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(sfx.IsPlaying());
  pt::AudioClipPtr tune = Clip("Audio/Door");
  puzzle->PlayMusic(tune);
  puzzle->PlaySFXSound(Clip("Audio/Success"));
  EXPECT_EQ(music.clip, tune);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(sfx.clip);  // effects are one-shots
  EXPECT_TRUE(sfx.IsPlaying());

  // The argument means "on", so false mutes; SetMusicMute in the other manager takes the opposite
  // sense.
  puzzle->ToggleMusic(false);
  puzzle->ToggleSFX(false);
  EXPECT_TRUE(music.mute);
  EXPECT_TRUE(sfx.mute);
  puzzle->ToggleMusic(true);
  EXPECT_FALSE(music.mute);
}

}  // namespace
