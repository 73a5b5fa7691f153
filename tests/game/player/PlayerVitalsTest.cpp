#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/PrefsStore.h"
#include "game/state/AudioManager.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

class PlayerVitalsTest : public DogWorld {
 protected:
  // A dog with stored progress, and optionally a HUD in the scene.
  Player& Spawn(int level, float exp, bool hud = true) {
    PlayerPrefsKey::PlayerLevel(level);
    PlayerPrefsKey::PlayerCurrentExp(exp);
    if (hud) this->hud = engine.CreateObject("HUD")->AddComponent<RecordingHud>();
    Ground();
    GameObject* dog = Dog();
    Frames(1);
    player = dog->GetComponent<Player>();
    return *player;
  }
  // An audio manager with an effect channel, so level-up sounds can be counted.
  pt::AudioSource& Sounds() {
    if (!AudioManager::main) {
      GameObject* go = engine.CreateObject("AudioManager");
      auto* source = go->AddComponent<AudioSource>();
      auto* manager = go->AddComponent<AudioManager>();
      manager->uiSource = source;
      std::string error;
      manager->levelUpClip = engine.GetService<AudioSystem>().LoadClip("Audio/LevelUp", error);
      manager->coinsClip = engine.GetService<AudioSystem>().LoadClip("Audio/Coins", error);
    }
    return *AudioManager::main->uiSource;
  }
  int LevelUpSounds() {
    int n = 0;
    for (const auto& clip : Sounds().OneShotClips()) n += clip == AudioManager::main->levelUpClip;
    return n;
  }
  ~PlayerVitalsTest() override { AudioManager::main.Reset(); }
  RecordingHud* hud = nullptr;
  Player* player = nullptr;
};

TEST_F(PlayerVitalsTest, ExperienceClimbsLevelsAndCarriesTheSurplus) {
  struct Case {
    int level;
    float exp, gain;
    int levelAfter;
    float expAfter;
    int tips;
  };
  const std::vector<Case> cases = {
      {1, 1.0f, 79.0f, 2, 0.0f, 1},    // exactly the need of 80
      {1, 0.0f, 300.0f, 3, 60.0f, 2},  // 300 - 80 - 160
      {1, 0.0f, 50.0f, 1, 50.0f, 0},
      {49, 0.0f, 12000.0f, 50, 200.0f, 1},  // 11800 for level 49, the rest kept at the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    Player& p = Spawn(c.level, c.exp);
    EXPECT_EQ(p.CurrentHealth, PlayerPrefsKey::MaxHealth());
    Sounds().Stop();
    engine.Frame();
    ASSERT_EQ(LevelUpSounds(), 0);
    p.AddLevelExp(c.gain);
    EXPECT_EQ(LevelUpSounds(), c.tips);  // one fanfare per level-up, overlapping
    EXPECT_EQ(p.CurrentLevel, c.levelAfter);
    EXPECT_EQ(PlayerPrefsKey::PlayerLevel(), c.levelAfter);
    EXPECT_FLOAT_EQ(p.CurrentExp, c.expAfter);
    EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), c.expAfter);
    EXPECT_EQ(hud->tips, c.tips);
    EXPECT_EQ(p.CurrentHealth, 15 * c.levelAfter + 85);
    ASSERT_NE(hud->Last("LevelExp"), nullptr);
    EXPECT_FLOAT_EQ(hud->Last("LevelExp")->max, PlayerPrefsKey::MaxExp());
    engine.Destroy(&p.GetGameObject());
    engine.Destroy(&hud->GetGameObject());
    Frames(1);
  }
}

// The first update shows the saved progress on the HUD: level, experience against the level's
// need, and full health.
TEST_F(PlayerVitalsTest, TheFirstUpdateShowsTheSavedProgress) {
  Spawn(7, 333.5f);
  ASSERT_EQ(hud->data.size(), 3u);
  EXPECT_EQ(hud->data[0].name, "Level");
  EXPECT_EQ(hud->data[0].value, 7.0f);
  EXPECT_EQ(hud->data[0].max, 50.0f);
  EXPECT_EQ(hud->data[1].name, "LevelExp");
  EXPECT_EQ(hud->data[1].value, 333.5f);
  EXPECT_EQ(hud->data[1].max, 1200.0f);  // the need of level 7
  EXPECT_EQ(hud->data[2].name, "Health");
  EXPECT_EQ(hud->data[2].value, 190.0f);
  EXPECT_EQ(hud->data[2].max, 190.0f);
}

TEST_F(PlayerVitalsTest, TopLevelDropsExperience) {
  Player& p = Spawn(50, 7.0f);
  const size_t shown = hud->data.size();
  p.AddLevelExp(500);
  EXPECT_EQ(p.CurrentLevel, 50);
  EXPECT_FLOAT_EQ(p.CurrentExp, 7.0f);
  EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), 7.0f);
  EXPECT_EQ(hud->data.size(), shown);  // nothing shown either
}

TEST_F(PlayerVitalsTest, HitsTruncateAndHalfASecondOfInvulnerabilityFollows) {
  Player& p = Spawn(1, 0);
  p.GetDamaged(30.9f);
  EXPECT_EQ(p.CurrentHealth, 70);
  EXPECT_EQ(hud->Last("Health")->value, 70.0f);
  EXPECT_TRUE(p.isTakingDamage);
  Frames(14);  // 0.47 s: a fatal hit would still be ignored
  p.GetDamaged(500);
  EXPECT_EQ(p.CurrentHealth, 70);
  Frames(2);  // past 0.5 s
  EXPECT_FALSE(p.isTakingDamage);
  p.GetDamaged(10);
  EXPECT_EQ(p.CurrentHealth, 60);
}

TEST_F(PlayerVitalsTest, DeathAndARevivalToWhatTheHitLeft) {
  Player& p = Spawn(1, 0);
  p.CurrentHealth = 10;
  p.GetDamaged(60);
  EXPECT_EQ(p.CurrentHealth, -50);
  EXPECT_TRUE(p.death);
  EXPECT_TRUE(move->isDeath);
  EXPECT_EQ(hud->deaths, 1);
  EXPECT_FALSE(p.isTakingDamage);
  p.GetDamaged(5);  // the dead take no hits
  EXPECT_EQ(p.CurrentHealth, -50);
  p.Revive();
  EXPECT_EQ(p.CurrentHealth, 0);
  EXPECT_FALSE(p.death);
  EXPECT_FALSE(move->isDeath);
  EXPECT_EQ(hud->Last("Health")->value, 0.0f);
  p.GetDamaged(1);  // an empty bar: the next hit kills
  EXPECT_TRUE(p.death);
  EXPECT_EQ(hud->deaths, 2);
}

TEST_F(PlayerVitalsTest, WithoutAHudEverythingStillWorksAndStaticsClearOnDestroy) {
  LogCapture log;
  Player& p = Spawn(1, 0, false);
  EXPECT_EQ(Player::Instance.Get(), &p);
  p.AddLevelExp(100);
  p.GetDamaged(500);
  p.Revive();
  EXPECT_EQ(p.CurrentLevel, 2);
  EXPECT_TRUE(log.Errors().empty());

  // A HUD that goes away is not called again.
  auto* gone = engine.CreateObject("HUD")->AddComponent<RecordingHud>();
  engine.Destroy(&gone->GetGameObject());
  Frames(1);
  EXPECT_FALSE(PlayerHud::main);
  p.AddLevelExp(1);

  // A second player in a later scene owns the static; the first one's end leaves it alone.
  GameObject* other = Dog();
  Player* second = other->GetComponent<Player>();
  EXPECT_EQ(Player::Instance.Get(), second);
  engine.Destroy(&p.GetGameObject());
  Frames(1);
  EXPECT_EQ(Player::Instance.Get(), second);
  engine.Destroy(other);
  Frames(1);
  EXPECT_FALSE(Player::Instance);
}

// Saved progress is there from creation: a gain in the same frame as the dog's creation, before
// its first update, starts from the stored level and experience instead of overwriting them.
TEST_F(PlayerVitalsTest, AGainBeforeTheFirstUpdateWorksFromTheSavedProgress) {
  PlayerPrefsKey::PlayerLevel(10);
  PlayerPrefsKey::PlayerCurrentExp(501.0f);
  Ground();
  Player* p = Dog()->GetComponent<Player>();
  p->AddLevelExp(100);  // no frame has run yet
  EXPECT_EQ(PlayerPrefsKey::PlayerLevel(), 10);
  EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), 601.0f);
  Frames(1);
  EXPECT_EQ(p->CurrentLevel, 10);
  EXPECT_FLOAT_EQ(p->CurrentExp, 601.0f);
  EXPECT_EQ(p->CurrentHealth, 15 * 10 + 85);
}

// Amounts from any caller stay finite and within what health and experience can hold.
TEST_F(PlayerVitalsTest, OutlandishAmountsAreClampedOrRefused) {
  struct Case {
    const char* name;
    float damage;
    int healthAfter;  // from 100
    bool hit;         // counted as a hit (animation, invulnerability or death)
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> hits = {
      {"3e9", 3e9f, 100 - static_cast<int>(Player::kMaxDamage), true},
      {"-2147483648", -2147483648.0f, 100, true},
      {"-inf", -inf, 100, true},
      {"inf", inf, 100 - static_cast<int>(Player::kMaxDamage), true},
      {"nan", std::numeric_limits<float>::quiet_NaN(), 100, false},
  };
  for (const Case& c : hits) {
    SCOPED_TRACE(c.name);
    Player& p = Spawn(1, 0);
    p.GetDamaged(c.damage);
    EXPECT_EQ(p.CurrentHealth, c.healthAfter);
    EXPECT_EQ(p.isTakingDamage || p.death, c.hit);
    engine.Destroy(&p.GetGameObject());
    engine.Destroy(&hud->GetGameObject());
    Frames(1);
  }

  struct Gain {
    const char* name;
    float gain;
    int levelAfter;
  };
  const std::vector<Gain> gains = {
      {"1e308 as float", inf, 1},  // not finite: refused
      {"nan", std::numeric_limits<float>::quiet_NaN(), 1},
      {"-500", -500.0f, 1},
      {"3e38", 3e38f, 50},  // clamped: the top level with finite experience
  };
  for (const Gain& g : gains) {
    SCOPED_TRACE(g.name);
    Player& p = Spawn(1, 10.0f);
    p.AddLevelExp(g.gain);
    EXPECT_EQ(PlayerPrefsKey::PlayerLevel(), g.levelAfter);
    EXPECT_TRUE(std::isfinite(PlayerPrefsKey::PlayerCurrentExp()));
    EXPECT_GE(PlayerPrefsKey::PlayerCurrentExp(), 0.0f);
    if (g.levelAfter == 1) {
      EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), 10.0f);
    }
    engine.Destroy(&p.GetGameObject());
    engine.Destroy(&hud->GetGameObject());
    Frames(1);
  }
}

// A level-up writes the level and the experience as one commit: a second connection on the same
// file never sees the new level with the old experience.
TEST_F(PlayerVitalsTest, ALevelUpIsOneCommit) {
  Player& p = Spawn(1, 70.0f);
  PrefsStore other(engine.App().PersistentDataPath());
  std::vector<std::pair<int, float>> seen;
  hud->onData = [&] {
    seen.emplace_back(other.GetInt(PlayerPrefsKey::kPlayerLevel, 1),
                      other.GetFloat(PlayerPrefsKey::kPlayerCurrentExp, 1.0f));
  };
  p.AddLevelExp(20);  // 90: level 2 with 10
  hud->onData = nullptr;
  ASSERT_FALSE(seen.empty());
  for (const auto& [level, exp] : seen) {
    EXPECT_EQ(level, 1);  // nothing of the group is visible before it is committed
    EXPECT_FLOAT_EQ(exp, 70.0f);
  }
  EXPECT_EQ(other.GetInt(PlayerPrefsKey::kPlayerLevel, 1), 2);
  EXPECT_FLOAT_EQ(other.GetFloat(PlayerPrefsKey::kPlayerCurrentExp, 1.0f), 10.0f);
}

}  // namespace
}  // namespace pt::test
