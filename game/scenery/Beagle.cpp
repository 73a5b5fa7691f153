/*
 * Turns key presses into animator bools in three passes per frame: the mode keys, a clean-up
 * chosen by the current state of the first layer, then the key rows. The order matters, because
 * each pass can overwrite what the one before it left. The rows react to a key going down or up,
 * not to its being held, so a bool stays as set until another row or the clean-up changes it. The
 * modes live in five flags that the rows read and BeaglePreviewPanel shows.
 */
#include "game/scenery/Beagle.h"

#include <initializer_list>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

PT_REGISTER_COMPONENT(Beagle);

namespace {

using pt::Key;
using Names = std::initializer_list<const char*>;

// `off` only points at its names and doesn't own them. In kCleanUps they live as long as the
// table; a copy of a `Names` that outlives its list would dangle.
struct CleanUp {
  const char* state;
  Names off;
};

// Parameters cleared while the animator's first layer is in a state, in order.
const CleanUp kCleanUps[] = {
    {"idle",
     {"jump", "idletolay", "getup", "sleeptoidle", "laytosleep", "jumpinplace", "scratch", "growl",
      "eat", "drink", "walk", "run", "trot", "sneak", "swim", "bark"}},
    {"lay", {"idletolay", "getup", "laytosleep"}},
    {"run", {"jump", "attack2", "idle"}},
    {"sleep", {"sleeptoidle"}},
    {"growl",
     {"attack1", "attack2", "attack3", "idle", "run", "damageright", "walk", "damageleft",
      "damagefront"}},
    {"sneak", {"idle"}},
    {"backward", {"damagefront"}},
};

}  // namespace

// Built on the first call and kept for the whole run, so callers may hold the reference.
// BeaglePreviewPanel lists only the names found here, so a parameter newly driven in Update must
// be added for the panel to show it.
const std::vector<const char*>& Beagle::Parameters() {
  static const std::vector<const char*> names = {
      "idle",        "walk",        "walkleft",    "walkright", "trot",     "trotleft",
      "trotright",   "run",         "runleft",     "runright",  "sneak",    "sneakleft",
      "sneakright",  "swim",        "swimleft",    "swimright", "turnleft", "turnright",
      "jump",        "jumpinplace", "idletolay",   "lay",       "getup",    "laytosleep",
      "sleep",       "sleeptoidle", "scratch",     "growl",     "threat",   "attack1",
      "attack2",     "attack3",     "eat",         "drink",     "bark",     "backward",
      "damagefront", "damageleft",  "damageright", "deathleft"};
  return names;
}

void Beagle::Reflect(pt::TypeBuilder<Beagle>& t) {
  using C = Beagle;
  t.Field("beagle", &C::beagle)
      .Field("Speed1", &C::Speed1)
      .Field("Speed2", &C::Speed2)
      .Field("Speed3", &C::Speed3)
      .Field("Speed4", &C::Speed4)
      .Field("Speed5", &C::Speed5);
}

void Beagle::Start() {
  beagle = GetComponent<pt::Animator>();
}

void Beagle::Set(const char* name, bool value) {
  if (pt::Animator* a = beagle.Get()) a->SetBool(name, value);
}

void Beagle::Update() {
  // Without an animator the mode keys are ignored too, so the flags stay as they were.
  pt::Animator* anim = beagle.Get();
  if (!anim) return;
  const pt::Input& in = GetEngine().GetService<pt::Input>();
  auto down = [&](Key k) { return in.GetKeyDown(k); };
  auto up = [&](Key k) { return in.GetKeyUp(k); };
  // Names in `on` are set before those in `off` are cleared, so a name given in both would end up
  // false.
  auto row = [&](bool when, Names on, Names off) {
    if (!when) return;
    for (const char* n : on) Set(n, true);
    for (const char* n : off) Set(n, false);
  };

  // 1. Mode keys: a key toggles its own mode and clears the others.
  bool* modes[] = {&Speed1, &Speed2, &Speed3, &Speed4, &Speed5};
  const Key modeKeys[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5};
  for (int m = 0; m < 5; ++m) {
    if (!down(modeKeys[m])) continue;
    // Read before the loop clears all five flags, otherwise a second press could never turn the
    // mode off. With Speed1 on, key 1 leaves no mode on and key 3 leaves only Speed3. If two mode
    // keys go down in one frame, the higher digit is handled last and decides.
    const bool was = *modes[m];
    for (bool* f : modes) *f = false;
    *modes[m] = !was;
  }

  // 2. Clean-up of finished one-shots by the current state.
  const pt::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
  // Runs on every frame spent in the state, not just on entry. It comes before the key rows so
  // that it can't wipe a bool raised by a key in this same frame.
  for (const CleanUp& c : kCleanUps)
    if (state.IsName(c.state))
      for (const char* n : c.off) Set(n, false);

  // 3. Key rows, in order; later rows win.
  auto block = [&](bool mode, const char* p, const char* pl, const char* pr, Names extra) {
    // In walk mode, W clears "idle" and sets "walk"; A then swaps "walk" for "walkleft", and
    // releasing A swaps them back; releasing W clears "walk" and sets "idle". The names in `extra`
    // are cleared only when W goes down.
    if (!mode) return;
    if (down(Key::W)) {
      Set("idle", false);
      for (const char* n : extra) Set(n, false);
      Set(p, true);
    }
    row(up(Key::W), {"idle"}, {p});
    row(down(Key::A), {pl}, {p});
    row(up(Key::A), {p}, {pl});
    row(down(Key::D), {pr}, {p});
    row(up(Key::D), {p}, {pr});
  };
  // The turn rows don't depend on a mode: with walk mode on, A raises "turnleft" and "damageleft"
  // here and "walkleft" in the block below.
  row(down(Key::A), {"turnleft", "damageleft"}, {"idle", "growl"});
  row(up(Key::A), {"idle"}, {"turnleft"});
  row(down(Key::D), {"turnright", "damageright"}, {"idle"});
  row(up(Key::D), {"idle"}, {"turnright"});
  block(Speed1, "walk", "walkleft", "walkright", {});
  row(down(Key::Space), {"idletolay", "getup", "sleeptoidle"}, {"idle", "lay", "sleep"});
  block(Speed2, "trot", "trotleft", "trotright", {});
  block(Speed3, "run", "runleft", "runright", {"growl"});
  // In run mode one press of E raises "jump" here and "jumpinplace" further down; in the other
  // modes only the latter.
  row(down(Key::E) && Speed3, {"jump"}, {"run", "runleft", "runright"});
  // S has three rows for going down, the last one near the end. A single press raises
  // "laytosleep", "backward" and "damagefront", and clears "lay", "idle" and "growl". Releasing it
  // clears only "backward".
  row(down(Key::S), {"laytosleep"}, {"lay"});
  row(down(Key::S), {"backward"}, {"idle"});
  row(up(Key::S), {"idle"}, {"backward"});
  row(down(Key::E), {"jumpinplace"}, {"idle"});
  row(down(Key::R), {"scratch"}, {"idle"});
  row(down(Key::F), {"growl"}, {"idle"});
  row(down(Key::Keypad0), {"idle"}, {"growl"});
  // Placed after the F row, so W wins over F in the same frame and "growl" ends up off. Releasing
  // W in walk mode sets "growl" as well as the "idle" set by the walk block.
  row(down(Key::W) && Speed1, {"threat"}, {"growl"});
  row(up(Key::W) && Speed1, {"growl"}, {"threat"});
  row(down(Key::Keypad1), {"attack1"}, {"growl", "threat", "sneak"});
  row(down(Key::Keypad2), {"attack2"}, {"run", "runleft", "runright", "growl", "threat", "sneak"});
  row(down(Key::Keypad3), {"attack3"}, {"run", "runleft", "runright", "growl", "threat", "sneak"});
  row(down(Key::C), {"eat"}, {"idle"});
  row(down(Key::X), {"drink"}, {"idle"});
  block(Speed4, "sneak", "sneakleft", "sneakright", {"growl"});
  block(Speed5, "swim", "swimleft", "swimright", {"growl"});
  row(down(Key::S), {"damagefront"}, {"growl"});
  row(down(Key::K), {"deathleft"}, {"growl", "idle"});
  row(down(Key::B), {"bark"}, {"idle"});
}
