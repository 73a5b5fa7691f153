/*
 * Sets up small world props by hand in the dog's test world and checks how they react when opened,
 * entered, hit or told of a change. A test builds a block or object, adds the prop's component,
 * fills its public fields with child objects, clips or a speaker, and then drives it by direct
 * calls or by moving bodies and running frames. Results are read from active flags, the speaker's
 * one-shot list and `sent`, the count of "Item" quest messages. `sent` and the one-shot list run
 * on through a test, so expected numbers are totals so far unless the speaker is stopped in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/CornController.h"
#include "game/world/ParticleDestory.h"
#include "game/world/SceneBathShowerItem.h"
#include "game/world/SceneBoneItem.h"
#include "game/world/SceneFireHydrantAction.h"
#include "game/world/SceneHitItem.h"
#include "game/world/SceneLampPost.h"
#include "game/world/ScenePitchingMachineAction.h"
#include "game/world/ScenePortalItem.h"
#include "game/world/SceneTriggerItem.h"
#include "game/world/SprinklersControl.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "packages/sky/SkySystem.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

AudioClipPtr Clip(const std::string& name) {
  // A tenth of `kSampleRate` in samples, all at a constant 0.2, so the clip is short but not
  // empty.
  return AudioClip::Create(name, std::vector<float>(AudioClip::kSampleRate / 10, 0.2f));
}

// The constructor subscribes before a test adds its props, so a message sent while a component
// starts up would be counted as well.
class SceneItemTest : public DogWorld {
 protected:
  SceneItemTest() {
    QuestMessages::Of(engine).Subscribe(nullptr, "Item", "",
                                        [this](const QuestMessage&) { ++sent; });
  }
  // The flag is set before the caller adds components, so the portal test's particle system is
  // added to a child that is already switched off.
  GameObject* Child(GameObject* parent, const std::string& name, bool active) {
    GameObject* o = engine.CreateObject(name, &parent->GetTransform());
    o->SetActive(active);
    return o;
  }
  // The topic must be the one the constructor subscribes to, or `sent` would stay at 0 whatever
  // the prop does.
  void Sender(GameObject* o) {
    o->AddComponent<QuestMessageSender>()->messages = {{"Item", "", Value()}};
  }
  AudioSource* Speaker(GameObject* o) { return o->AddComponent<AudioSource>(); }
  // The list grows with each one-shot and `Stop()` empties it, which the hit test relies on to
  // begin its cases at 0. The cast avoids a signed/unsigned comparison with the int literals in
  // the checks.
  int OneShots(const AudioSource& s) { return static_cast<int>(s.OneShotClips().size()); }

  // Starts at 0 in each test, since googletest builds a new fixture for each TEST_F, and is not
  // reset within a test here.
  int sent = 0;
};

TEST_F(SceneItemTest, BoneVanishesShowsItsEffectsAndSendsItsQuestEntryOnEveryOpening) {
  GameObject* g = Block("Bone", Vec3(0, 0.2f, 0), Vec3(0.5f), "Reward");
  g->AddComponent<MeshRenderer>();
  auto* bone = g->AddComponent<SceneBoneItem>();
  bone->audioSource = Speaker(g);
  bone->rewardClip = Clip("Chime");
  bone->pickParticle = Child(g, "Pick", false);
  bone->IdleParticle = Child(g, "Idle", true);
  Sender(g);
  Frames(1);

  bone->GetReward();  // a bone's reward is its opening: nothing on its own
  EXPECT_EQ(OneShots(*bone->audioSource), 0);
  bone->OpenBox();
  // The speaker sits on the bone itself and the pick effect is its child, so the object has to
  // stay active. It disappears by having its renderer and collider switched off instead.
  EXPECT_FALSE(g->GetComponent<MeshRenderer>()->IsEnabled());
  EXPECT_FALSE(g->GetComponent<Collider>()->IsEnabled());
  EXPECT_TRUE(g->ActiveSelf());
  EXPECT_TRUE(bone->pickParticle->ActiveSelf());
  EXPECT_FALSE(bone->IdleParticle->ActiveSelf());
  EXPECT_EQ(OneShots(*bone->audioSource), 1);
  EXPECT_EQ(sent, 1);
  bone->OpenBox();  // only a direct call can open it again: all of it once more
  EXPECT_EQ(OneShots(*bone->audioSource), 2);
  EXPECT_EQ(sent, 2);

  // Without sound, idle effect or sender: the rest still happens.
  GameObject* bare = Block("Bare", Vec3(3, 0.2f, 0), Vec3(0.5f), "Reward");
  auto* plain = bare->AddComponent<SceneBoneItem>();
  plain->pickParticle = Child(bare, "Pick", false);
  // No frame runs between adding this component and opening it, so OpenBox must already work right
  // after AddComponent, with `audioSource` and `IdleParticle` left unset.
  plain->OpenBox();
  EXPECT_TRUE(plain->pickParticle->ActiveSelf());
  EXPECT_FALSE(bare->GetComponent<Collider>()->IsEnabled());
  EXPECT_EQ(sent, 2);
}

TEST_F(SceneItemTest, DogBumpingItemsOpensThemHydrantOnceChestOncePerStep) {
  Dog(Vec3(0, 0.1f, 0));
  // The near face is at z = 1.2 - 0.25 = 0.95, so the dog has to walk there; the collision opens
  // the hydrant, not a call from the test.
  GameObject* h = Block("Hydrant", Vec3(0, 0.5f, 1.2f), Vec3(0.5f, 1, 0.5f), "Firehydrant");
  auto* hydrant = h->AddComponent<SceneFireHydrantAction>();
  hydrant->waterFX = Child(h, "Spray", false);
  Frames(2);
  Stick(Vec2(0, 1));  // the dog faces +z: walk into the hydrant
  Frames(20);
  Stick(Vec2(0));
  EXPECT_TRUE(hydrant->waterFX->ActiveSelf());
  Frames(20);
  EXPECT_TRUE(hydrant->waterFX->ActiveSelf());  // never switched off

  // The chest flips its lid once per opening: an even number leaves it as it was.
  GameObject* c = Block("Chest", Vec3(5, 0.5f, 0), Vec3(1), "Reward");
  auto* chest = c->AddComponent<SceneTriggerItem>();
  chest->audioSource = Speaker(c);
  chest->rewardClip = Clip("Creak");
  chest->childObj = Child(c, "Open", false);
  Frames(1);
  // The first opening shows the child, the second hides it, the third shows it and the fourth
  // hides it again. The sound does not alternate: four openings give four one-shots.
  for (int i = 1; i <= 4; ++i) {
    chest->OpenBox();
    EXPECT_EQ(chest->childObj->ActiveSelf(), i % 2 == 1);
  }
  EXPECT_EQ(OneShots(*chest->audioSource), 4);
  chest->GetReward();  // its reward is its opening
  EXPECT_EQ(OneShots(*chest->audioSource), 4);
}

TEST_F(SceneItemTest, SprinklerSendsOnlyOnItsFirstEntryShowerOnEveryEntry) {
  // The two triggers cover x from -2 to 2 and from 18 to 22. The dog's waiting place at x = 10 is
  // 8 m from both, so a move there is an exit from whichever one it stood in.
  GameObject* s = Block("Sprinkler", Vec3(0, 1, 0), Vec3(4, 2, 4), "Default", true);
  auto* sprinkler = s->AddComponent<SprinklersControl>();
  sprinkler->ParticleSmall = Child(s, "Small", true);
  sprinkler->ParticleBig = Child(s, "Big", false);
  Sender(s);
  GameObject* w = Block("Shower", Vec3(20, 1, 0), Vec3(4, 2, 4), "Default", true);
  auto* shower = w->AddComponent<SceneBathShowerItem>();
  shower->showerParticle = Child(w, "Water", false);
  Sender(w);
  Dog(Vec3(10, 0.1f, 0));
  Frames(2);
  // Sets the position directly instead of walking. Enter and exit are raised by the engine while
  // it runs, so the frames must follow before anything is checked.
  auto at = [&](float x) {
    move->GetTransform().SetPosition(Vec3(x, 0.1f, 0));
    Frames(2);
  };

  // The totals run 1 (sprinkler) and 2 (shower) on the first visit. On the second the sprinkler
  // adds nothing, so it stays at 2 and the shower makes it 3.
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    at(0);
    EXPECT_FALSE(sprinkler->ParticleSmall->ActiveSelf());
    EXPECT_TRUE(sprinkler->ParticleBig->ActiveSelf());
    EXPECT_EQ(sent, visit == 1 ? 1 : 2);  // the second run through sends nothing
    at(10);
    EXPECT_TRUE(sprinkler->ParticleBig->ActiveSelf());  // nothing switches it back

    at(20);
    EXPECT_TRUE(shower->showerParticle->ActiveSelf());
    EXPECT_EQ(sent, visit == 1 ? 2 : 3);  // one message per entry, however many colliders
    at(10);
    EXPECT_FALSE(shower->showerParticle->ActiveSelf());
  }

  // Something that is not the dog neither starts the sprinkler nor the shower.
  GameObject* ball = Block("Ball", Vec3(20, 0.5f, 0), Vec3(0.4f));
  // Without gravity the ball stays at its starting height inside the shower's trigger for both
  // frames.
  ball->AddComponent<Rigidbody>()->SetUseGravity(false);
  Frames(2);
  EXPECT_FALSE(shower->showerParticle->ActiveSelf());
  EXPECT_EQ(sent, 3);
}

TEST_F(SceneItemTest, HitItemSoundsStartOnlyAboveOneAndTheRollStopsOnlyBelowOne) {
  // The ball floats at the origin without gravity and the other blocks stand 3 m lower, so the
  // contacts under test are the ones made by hand below.
  GameObject* g = engine.CreateObject("Ball");
  g->AddComponent<SphereCollider>();
  auto* item = g->AddComponent<SceneHitItem>();
  item->audioSource = Speaker(g);
  item->hitClip = Clip("Knock");
  item->dropClip = Clip("Thud");
  item->rollClip = Clip("Roll");
  item->rigid = g->AddComponent<Rigidbody>();
  item->rigid->SetUseGravity(false);
  GameObject* floor = Block("Floor", Vec3(0, -3, 0), Vec3(1));
  floor->SetTag("Floor");
  GameObject* dog = Block("Dog", Vec3(3, -3, 0), Vec3(1));
  dog->SetTag("Player");
  GameObject* wall = Block("Wall", Vec3(-3, -3, 0), Vec3(1));
  Frames(1);
  // Calls the handlers directly. The Collision carries just the other object and its collider,
  // with no speed in it, so the speed that matters is the one set on the item's own body
  // beforehand.
  auto contact = [&](GameObject* other, float speed, bool enter) {
    item->rigid->SetVelocity(Vec3(speed, 0, 0));
    Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<Collider>();
    if (enter)
      item->OnCollisionEnter(c);
    else
      item->OnCollisionStay(c);
  };

  struct Case {
    GameObject* other;
    float speed;
    int oneShots;
  };
  // At exactly 1 neither the floor nor the dog makes a sound. At 1.5 the floor gives two one-shots
  // and the dog one, while an untagged wall stays silent even at 5.
  for (const Case& c : {Case{floor, 1.0f, 0}, Case{floor, 1.5f, 2}, Case{dog, 1.0f, 0},
                        Case{dog, 1.5f, 1}, Case{wall, 5.0f, 0}}) {
    SCOPED_TRACE(c.other->Name() + " " + std::to_string(c.speed));
    // Without this the one-shots of the case before would be counted again: the dog at speed 1
    // would show 2 instead of 0.
    item->audioSource->Stop();
    contact(c.other, c.speed, true);
    EXPECT_EQ(OneShots(*item->audioSource), c.oneShots);
  }

  // Rolling: starts above 1 on the floor only, keeps looping at exactly 1, stops below it.
  item->audioSource->Stop();
  // Speed 1 is tried both from rest and while rolling. It neither starts nor ends the roll, so a
  // ball hovering around that speed does not flip the loop at the limit itself.
  contact(floor, 1.0f, false);
  contact(dog, 3.0f, false);
  EXPECT_FALSE(item->isRolling);
  contact(floor, 1.2f, false);
  EXPECT_TRUE(item->isRolling);
  EXPECT_EQ(item->audioSource->clip, item->rollClip);
  EXPECT_TRUE(item->audioSource->IsPlaying());
  EXPECT_TRUE(item->audioSource->loop);
  contact(floor, 1.0f, false);
  EXPECT_TRUE(item->isRolling);
  EXPECT_TRUE(item->audioSource->loop);
  contact(wall, 0.5f, false);  // slowing down against anything ends the loop
  EXPECT_FALSE(item->isRolling);
  EXPECT_FALSE(item->audioSource->loop);
  EXPECT_TRUE(item->audioSource->IsPlaying());  // the current pass plays out

  // Without a roll clip the steps of contact do nothing.
  item->rollClip.reset();
  contact(floor, 3.0f, false);
  EXPECT_FALSE(item->isRolling);
}

TEST_F(SceneItemTest, LampStartsByTheSkysHourAndFollowsItsEventsOnlyOnAChange) {
  struct Case {
    float hour;
    bool bright;
  };
  // The hours pin down both limits: the lamp turns dark somewhere after 6 and no later than 7, and
  // bright again after 19.9 and no later than 20.
  for (const Case& c :
       {Case{6, true}, Case{7, false}, Case{12.5f, false}, Case{19.9f, false}, Case{20, true}}) {
    SCOPED_TRACE(c.hour);
    GameObject* skyObject = engine.CreateObject("Sky");
    auto* sky = skyObject->AddComponent<SkySystem>();
    sky->hour = c.hour;
    sky->dayLengthMinutes = 0;
    GameObject* g = engine.CreateObject("LampPost");
    auto* lamp = g->AddComponent<SceneLampPost>();
    lamp->caelorSky = sky;
    // The beams are added after the lamp component and `lampPosts` is not filled here, so the lamp
    // has to gather them from its children by the end of the first frame.
    for (const char* name : {"BeamLeft", "BeamRight"})
      engine.CreateObject(name, &g->GetTransform())->AddComponent<LightBeam>();
    Frames(1);
    // An ASSERT, because the code below indexes `lampPosts[0]` and would read out of range on an
    // empty list.
    ASSERT_EQ(lamp->lampPosts.size(), 2u);
    EXPECT_EQ(lamp->isBright, c.bright);
    for (auto& beam : lamp->lampPosts) EXPECT_EQ(beam->IsOn(), c.bright);

    // An event that changes nothing: the beams keep what they have even if switched by hand.
    lamp->lampPosts[0]->SetEnabled(!c.bright);
    if (c.bright)
      lamp->OnNightActions();
    else
      lamp->OnDayActions();
    EXPECT_EQ(lamp->lampPosts[0]->IsOn(), !c.bright);
    // Back in step before the real change. Left as it was, this beam would already have the
    // expected value and would pass even if the handler skipped it.
    lamp->lampPosts[0]->SetEnabled(c.bright);

    if (c.bright)
      lamp->OnDayActions();
    else
      lamp->OnNightActions();
    EXPECT_EQ(lamp->isBright, !c.bright);
    for (auto& beam : lamp->lampPosts) EXPECT_EQ(beam->IsOn(), !c.bright);
    // Each case makes its own sky and lamp, so both go before the next one is built, and the frame
    // gives the engine a turn to drop them.
    engine.Destroy(g);
    engine.Destroy(skyObject);
    Frames(1);
  }
}

TEST_F(SceneItemTest, PortalTakesOnlyTheDogToScene6ThroughTheLoadingScreen) {
  GameObject* g = Block("Portal", Vec3(0, 1, 0), Vec3(2, 2, 2), "Default", true);
  auto* portal = g->AddComponent<ScenePortalItem>();
  GameObject* effect = Child(g, "Swirl", false);
  portal->particleObj = effect->AddComponent<ParticleSystem>();
  // The ball lies well inside the portal's box, which reaches from -1 to 1 in x and z and from 0
  // to 2 in y, so position alone cannot be why nothing happens.
  GameObject* ball = Block("Ball", Vec3(0, 0.5f, 0), Vec3(0.4f));
  ball->AddComponent<Rigidbody>()->SetUseGravity(false);
  Frames(2);
  EXPECT_FALSE(effect->ActiveSelf());
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "GameScene");

  // The dog appears inside the trigger, half a metre off the portal's centre. With a tolerance of
  // 0.1, the z check below can then tell the dog's position from the portal's.
  Dog(Vec3(0, 0.1f, 0.5f));
  // One frame must be enough for the effect and both scene names. The active scene is still the
  // one being left, which is why `_previousScene` can be compared with it.
  engine.Frame();
  EXPECT_TRUE(effect->ActiveSelf());
  EXPECT_TRUE(portal->particleObj->IsPlaying());
  const Vec3 at = effect->GetTransform().Position();  // at the dog's root, not its mouth
  EXPECT_NEAR(at.x, 0, 0.1f);
  EXPECT_NEAR(at.z, 0.5f, 0.1f);
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Scene6");
  EXPECT_EQ(PlayerPrefsKey::_previousScene, engine.Scenes().ActiveSceneName());
}

TEST_F(SceneItemTest, PitchedBallLeavesAMetreAheadAt200OverItsMassAndEffectsRemoveThemselves) {
  GameObject* g = engine.CreateObject("Machine");
  g->GetTransform().SetPosition(Vec3(0, 1, 0));
  g->GetTransform().SetRotation(math::Euler(0, 90, 0));  // barrel towards +x
  auto* machine = g->AddComponent<ScenePitchingMachineAction>();
  machine->projectile = "Town/PitchBall";
  Frames(1);
  machine->Pitch();
  // The projectile carries a SceneHitItem and nothing else in this test does, so the search finds
  // the pitched ball.
  auto* ball = engine.FindObjectOfType<SceneHitItem>();
  ASSERT_NE(ball, nullptr);
  const Vec3 start = ball->GetTransform().Position();
  EXPECT_NEAR(start.x, 1, 1e-4f);
  EXPECT_NEAR(start.y, 1, 1e-4f);
  const float mass = ball->rigid->mass;
  // The push becomes a velocity once physics has run. It works out as 200 / mass forward and 100 /
  // mass upward, so a mass of 2 would give 100 and 50.
  Frames(1);
  const Vec3 v = ball->rigid->Velocity();
  EXPECT_NEAR(v.x, 200 / mass, 0.05f);
  EXPECT_NEAR(v.y, 100 / mass, 0.5f);  // less up to two steps of gravity
  EXPECT_NEAR(v.z, 0, 1e-3f);

  // The ball goes by itself; a one-shot without `isDestory` stays.
  auto* stays = engine.CreateObject("Stays")->AddComponent<ParticleDestory>();
  stays->life_time = 0.1f;
  // 240 frames are 8 seconds at 30 frames a second, 80 times the `life_time` of the object that
  // must stay.
  Frames(8 * 30);
  EXPECT_EQ(engine.FindObjectOfType<SceneHitItem>(), nullptr);
  EXPECT_TRUE(stays->IsAlive());
}

TEST_F(SceneItemTest, DroppedToyGoesBackUnderItsParentNeverBelowItsGround) {
  GameObject* shelf = engine.CreateObject("Shelf");
  shelf->GetTransform().SetPosition(Vec3(0, 2, 0));
  GameObject* toyObject = engine.CreateObject("Toy", &shelf->GetTransform());
  toyObject->GetTransform().SetLocalPosition(Vec3(1, 0.5f, 0));
  toyObject->AddComponent<SphereCollider>()->radius = 0.1f;
  toyObject->AddComponent<Rigidbody>();
  auto* toy = toyObject->AddComponent<CornController>();
  GameObject* pose = engine.CreateObject("Pose");
  // The pose holds the grip as a local offset. SetMouseOn puts the toy at that offset under the
  // mouth, so the world position becomes (3, 1, 4) + (0, 0, 0.2).
  pose->GetTransform().SetLocalPosition(Vec3(0, 0, 0.2f));
  toy->mouseTran = &pose->GetTransform();
  GameObject* mouth = engine.CreateObject("Mouth");
  mouth->GetTransform().SetPosition(Vec3(3, 1, 4));
  // The toy remembers its parent by the end of this frame. It has to happen before the pick-up,
  // which replaces the parent that SetMouseDown later returns to.
  Frames(1);
  EXPECT_EQ(toy->parent.Get(), &shelf->GetTransform());

  toy->SetMouseOn(&mouth->GetTransform(), false);
  EXPECT_EQ(toyObject->GetTransform().Parent(), &mouth->GetTransform());
  EXPECT_EQ(toyObject->GetTransform().LocalPosition(), Vec3(0, 0, 0.2f));
  EXPECT_FALSE(toy->coll->IsEnabled());
  EXPECT_TRUE(toy->rigid->isKinematic);
  Frames(3);
  EXPECT_EQ(toyObject->GetTransform().Position(), Vec3(3, 1, 4.2f));  // held, not falling

  // Seen from the shelf at (0, 2, 0) the held toy is at (3, -1, 4.2). The negative y is raised to
  // 0, which puts it at world height 2.
  toy->SetMouseDown();  // a metre below the shelf: lifted to its level, x and z kept
  EXPECT_EQ(toyObject->GetTransform().Parent(), &shelf->GetTransform());
  EXPECT_EQ(toyObject->GetTransform().LocalPosition(), Vec3(3, 0, 4.2f));
  EXPECT_TRUE(toy->coll->IsEnabled());
  EXPECT_FALSE(toy->rigid->isKinematic);
  EXPECT_TRUE(toy->rigid->useGravity);

  // Picked up with its collider kept (`_coll` set): only the pose changes.
  toy->SetMouseOn(&mouth->GetTransform(), true);
  EXPECT_TRUE(toy->coll->IsEnabled());
  EXPECT_FALSE(toy->rigid->isKinematic);
}

}  // namespace
}  // namespace pt::test
