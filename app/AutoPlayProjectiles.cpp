/*
 * Sorts a weapon controller into one of four shooting kinds by casting it, and answers with that
 * kind's hold time or readiness test; for another controller, or null, HoldFor and Ready return
 * false and leave their output argument as it was. Shot adds to one shared tally. Projectiles are
 * not tracked one by one: whenever a report is logged, Count walks the active scene again and
 * sorts what it finds by place. LevelShown does its reporting before it equips the next weapon of
 * the list, and its first call notes the live-object count for later reports instead of logging
 * one.
 */
#include "app/AutoPlayProjectiles.h"

#include <map>

#include "characters/AlienProfile.h"
#include "characters/RagDoll.h"
#include "characters/DamageReceiverRagDoll.h"
#include "core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tweens/Tweens.h"
#include "weapons/ArrowThrowController.h"
#include "weapons/CanonController.h"
#include "weapons/KnifeThrowController.h"
#include "weapons/SlingShotController.h"
#include "weapons/projectiles/DamagingMarbleProjectile.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Components::AlienProfile;
using Components::CanonProjectile;
using Components::DamagingMarbleProjectile;
using Components::DamagingProjectile;
using Components::KnifeProjectile;
using Enums::PunchType;
using Systems::Controllers::ControllerBase;
using Systems::Controllers::ArrowThrowController;
using Systems::Controllers::CanonController;
using Systems::Controllers::KnifeThrowController;
using Systems::Controllers::SlingShotController;

namespace {

// Seconds to wait after a release before the next press, so a shot can land first.
constexpr double kWatchArrow = 0.7, kWatchOther = 0.35;
// One cannon shot in this many waits for the full charge.
constexpr int kChargedEvery = 4;

// Nothing here clears the tallies, so they add up over all levels; SetWeapons replaces just the
// weapon list and the position in it.
struct State {
  long shots = 0;
  std::map<std::string, long> byWeapon;
  long charged = 0;
  bool haveStart = false;
  size_t objectsAtStart = 0;
  std::vector<PunchType> weapons;
  size_t nextWeapon = 0;
};

State& S() {
  static State s;
  return s;
}

template <class T>
T* As(ControllerBase* c) {
  return c ? engine::SceneObject::Cast<T>(c) : nullptr;
}

// Characters, placeholder figures and the ragdolls those turn into.
bool InCharacter(const engine::SceneObject* o) {
  return o->GetComponentInParent<AlienProfile>() || o->GetComponentInParent<Components::RagDoll>() ||
         o->GetComponentInParent<Components::DamageReceiverRagDoll>();
}

// On its way out with the level it belongs to (removed at the end of this frame).
bool Leaving(const engine::SceneObject* o) {
  // The mark may sit on a parent, such as the level's root, and not on the projectile itself, so
  // the whole chain upwards is looked at.
  for (; o; o = o->parent())
    if (o->isDestroyPending()) return true;
  return false;
}

struct Census {
  int loaded = 0, flying = 0, inCharacters = 0, elsewhere = 0;
  int Total() const { return loaded + flying + inCharacters + elsewhere; }
};

// Every projectile of the scene, by where it is.
Census Count() {
  Census c;
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return c;
  // The order of the tests decides where a projectile counts, and each lands in one place at most.
  // A launched one that still moves is flying even if it already hangs under a character; it
  // counts as stuck there once it stops. One that is being removed with its level counts nowhere,
  // or it would show up as left over.
  auto place = [&c](engine::Component* p, bool launched, bool flying) {
    if (Leaving(p->sceneObject())) return;
    if (!launched) {
      ++c.loaded;
    } else if (flying) {
      ++c.flying;
    } else if (InCharacter(p->sceneObject())) {
      ++c.inCharacters;
    } else {
      ++c.elsewhere;
    }
  };
  for (engine::SceneObject* root : scene->GetRootObjects()) {
    for (auto* p : root->GetComponentsInChildren<DamagingProjectile>(true))
      place(p, p->_isThrown, p->bezierCurve && p->bezierCurve->_toMove);
    for (auto* p : root->GetComponentsInChildren<DamagingMarbleProjectile>(true))
      place(p, p->_isThrown, p->bezierCurve && p->bezierCurve->_toMove);
    for (auto* p : root->GetComponentsInChildren<KnifeProjectile>(true)) place(p, p->_thrown, p->_flying);
    // a cannon ball rolls until its lifetime ends: launched ones count as flying
    for (auto* p : root->GetComponentsInChildren<CanonProjectile>(true)) place(p, p->_isThrown, p->_isThrown);
  }
  return c;
}

std::string Describe(const Census& c) {
  return std::to_string(c.inCharacters) + " stuck in characters, " + std::to_string(c.flying) + " in flight, " +
         std::to_string(c.elsewhere) + " elsewhere, " + std::to_string(c.loaded) + " loaded";
}

void Equip(PunchType type) {
  Managers::GameEvents::SelectPunchEvent.Send(static_cast<int>(type), type);
}

}  // namespace

bool AutoPlayProjectiles::HoldFor(ControllerBase* c, float& seconds) {
  if (As<KnifeThrowController>(c)) {
    seconds = 0.03f;
  } else if (As<ArrowThrowController>(c) || As<SlingShotController>(c)) {
    seconds = engine::Random::Range(0.25f, 0.45f);
  } else if (auto* canon = As<CanonController>(c)) {
    const bool charge = engine::Random::Range(0, kChargedEvery) == 0;
    // With a scalingDelay of 1 s a charged hold lasts 1.15 s, just past the full charge, and a
    // plain one 0.1 to 0.4 s, well short of it.
    seconds = charge ? canon->scalingDelay + 0.15f : engine::Random::Range(0.1f, 0.4f) * canon->scalingDelay;
    if (charge) ++S().charged;
  } else {
    return false;
  }
  return true;
}

bool AutoPlayProjectiles::Ready(ControllerBase* c, double sinceRelease, bool& ready) {
  if (auto* knife = As<KnifeThrowController>(c)) {
    ready = knife->_canThrow && knife->_curProjectile && sinceRelease >= kWatchOther;
  } else if (auto* bow = As<ArrowThrowController>(c)) {
    ready = bow->_curProjectile && sinceRelease >= kWatchArrow;
  } else if (auto* sling = As<SlingShotController>(c)) {
    ready = sling->_curProjectile && sinceRelease >= kWatchOther;
  } else if (auto* canon = As<CanonController>(c)) {
    // The cannon is not asked for a loaded projectile; a tween still running on its scaling pivot
    // is what holds back the next press.
    ready = !engine::Tweens::IsTweening(canon->weaponScalingPivot.get()) && sinceRelease >= kWatchOther;
  } else {
    return false;
  }
  return true;
}

void AutoPlayProjectiles::Shot(ControllerBase* c) {
  bool ignored = false;
  // Ready serves only to tell whether this is one of the four kinds; its verdict is dropped and
  // the huge time just fills the argument. A null controller leaves here too, before it is
  // dereferenced below.
  if (!Ready(c, 1e9, ignored)) return;
  State& s = S();
  ++s.shots;
  ++s.byWeapon[engine::EnumName(c->GetControllerType())];
  if (s.shots % 250 == 0)
    engine::Log::Info("AutoPlayer: " + std::to_string(s.shots) + " shots; projectiles: " + Describe(Count()) +
                      "; objects " + std::to_string(engine::Object::LiveCount()));
}

void AutoPlayProjectiles::LevelShown(const std::string& levelName) {
  State& s = S();
  if (!s.haveStart) {
    s.haveStart = true;
    s.objectsAtStart = engine::Object::LiveCount();
  } else {
    // Loaded projectiles and those stuck in characters are not part of the "left" number: 3 stuck,
    // 1 in flight, 2 elsewhere and 1 loaded are reported as 3 left.
    const Census c = Count();
    engine::Log::Info("AutoPlayer: " + levelName + " shown; projectiles left from before: " +
                      std::to_string(c.elsewhere + c.flying) + " (" + Describe(c) + "); objects " +
                      std::to_string(engine::Object::LiveCount()) + ", at the first level " +
                      std::to_string(s.objectsAtStart));
  }
  if (!s.weapons.empty()) {
    // The position keeps growing and is wrapped here: with three weapons the fourth level has
    // position 3 and gets the first weapon again.
    Equip(s.weapons[s.nextWeapon % s.weapons.size()]);
    ++s.nextWeapon;
  }
}

void AutoPlayProjectiles::Finish() {
  State& s = S();
  if (s.shots == 0) return;
  std::string by;
  for (auto& [name, n] : s.byWeapon) by += (by.empty() ? "" : ", ") + name + " " + std::to_string(n);
  engine::Log::Info("AutoPlayer: " + std::to_string(s.shots) + " shots (" + by + "; " + std::to_string(s.charged) +
                    " charged cannon shots held for); projectiles at the end: " + Describe(Count()) + "; objects " +
                    std::to_string(engine::Object::LiveCount()) + ", at the first level " +
                    std::to_string(s.objectsAtStart));
}

// Starts from the first weapon at the next level shown; an empty list leaves the weapon in hand
// alone.
void AutoPlayProjectiles::SetWeapons(std::vector<PunchType> weapons) {
  S().weapons = std::move(weapons);
  S().nextWeapon = 0;
}

}  // namespace smackaroo
