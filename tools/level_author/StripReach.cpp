// Whether each damaging strip of a level can ever act. A strip reacts only to a character's
// root touching it, and a character that is down has switched its root's collider off, so
// what counts is a standing character's root coming onto it: one standing on it from the
// start, one that rides something that can be knocked or pulled there (a Positioner on the
// root), or one that a RepositionTrigger puts onto it, provided a root can enter that trigger
// (the trigger itself may follow a body that is knocked about or pulled by a magnet).
#include <algorithm>
#include <cmath>

#include "characters/AttractionForce.h"
#include "damage/Capabilities.h"
#include "characters/DamageReceiverRagDoll.h"
#include "damage/Positioner.h"
#include "damage/RepositionTrigger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tools/level_author/Authoring.h"
#include "tools/level_author/OrientedBox.h"

namespace smk::tools::authoring {

using namespace engine;
using Torvik::Smackaroo::Scripts::Components::AlienProfile;
using Torvik::Smackaroo::Scripts::Components::AttractionForce;
using Torvik::Smackaroo::Scripts::Components::GroundDamage;
using Torvik::Smackaroo::Scripts::Components::Positioner;
using Torvik::Smackaroo::Scripts::Components::RepositionTrigger;

namespace {

constexpr float kFlungReach = 3.0f;  // how far a knocked or flung body carries what follows it
constexpr float kPulledSpread = 0.5f;  // how far a pulled body strays from the line to its magnet
constexpr float kLying = 0.1f;  // the height of a body part that lies on the floor
constexpr float kMargin = 0.02f;
constexpr int kPullSamples = 24;

// Where a followed point can go: where it is, and, when it belongs to something a hit or a
// throw moves, anywhere within `spread` of that along the floor and down to it, and along the
// line to a magnet that pulls it.
struct Travel {
  Vec3 from;
  float spread = 0;
  bool pulled = false;
  Vec3 to;
};

// The shape something carries along: a box relative to its node.
struct Shape {
  Vec3 rel, half;
  bool valid = false;
};

Shape ShapeOf(const SceneObject* o, bool triggers) {
  Shape s;
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (Collider* c : o->GetComponents<Collider>()) {
    if (c->isTrigger != triggers) continue;
    const OrientedBox b = OrientedBox::Of(c);
    if (!b.valid) continue;
    Vec3 l, h;
    b.Bounds(l, h);
    lo = {std::min(lo.x, l.x), std::min(lo.y, l.y), std::min(lo.z, l.z)};
    hi = {std::max(hi.x, h.x), std::max(hi.y, h.y), std::max(hi.z, h.z)};
    s.valid = true;
  }
  if (s.valid) {
    s.rel = (lo + hi) * 0.5f - o->transform()->position();
    s.half = (hi - lo) * 0.5f;
  }
  return s;
}

// Whether the shape, carried at `offset` from a point that travels as `t`, can come to touch `other`.
bool CanMeet(const Travel& t, Vec3 offset, const Shape& shape, const OrientedBox& other) {
  if (!shape.valid || !other.valid) return false;
  if (OrientedBox::Aligned(t.from + offset + shape.rel, shape.half).Touches(other, kMargin)) return true;
  Vec3 lo, hi;
  other.Bounds(lo, hi);
  auto within = [&](Vec3 at, float spread) {
    const Vec3 p = at + offset + shape.rel;
    const float dx = std::max({lo.x - shape.half.x - p.x, 0.0f, p.x - hi.x - shape.half.x});
    const float dz = std::max({lo.z - shape.half.z - p.z, 0.0f, p.z - hi.z - shape.half.z});
    const float top = p.y + shape.half.y;
    const float bottom = std::min(at.y, kLying) + offset.y + shape.rel.y - shape.half.y;
    return dx * dx + dz * dz <= spread * spread && bottom <= hi.y + kMargin && top >= lo.y - kMargin;
  };
  if (t.spread > 0 && within(t.from, t.spread)) return true;
  if (t.pulled)
    for (int k = 0; k <= kPullSamples; ++k)
      if (within(Vec3::Lerp(t.from, t.to, static_cast<float>(k) / kPullSamples), kPulledSpread)) return true;
  return false;
}

struct Stage {
  std::vector<SceneObject*> characters;
  std::vector<AttractionForce*> magnets;

  SceneObject* CharacterOf(const Transform* t) const {
    for (SceneObject* c : characters)
      for (const Transform* p = t; p; p = p->parent())
        if (p == c->transform()) return c;
    return nullptr;
  }

  // Something a weapon or a flung body can move: a character's body part, or a loose or
  // struck body (a rigid body that is not kinematic, or one that takes hits or pushes).
  bool Movable(const Transform* t) const {
    using namespace Torvik::Smackaroo::Scripts::Interfaces;
    if (SceneObject* c = CharacterOf(t)) return t != c->transform();
    for (const Transform* p = t; p; p = p->parent()) {
      auto* body = p->sceneObject()->GetComponent<RigidBody>();
      if (!body) continue;
      if (!body->isKinematic) return true;
      for (size_t i = 0; i < p->sceneObject()->componentCount(); ++i) {
        const Component* c = p->sceneObject()->componentAt(i);
        if (dynamic_cast<const IHitAble*>(c) || dynamic_cast<const IProp*>(c) || dynamic_cast<const IAttachable*>(c))
          return true;
      }
      return false;
    }
    return false;
  }

  Travel TravelOf(Transform* t) const {
    Travel tr;
    tr.from = t->position();
    if (!Movable(t)) return tr;
    tr.spread = kFlungReach;
    if (SceneObject* c = CharacterOf(t)) {
      auto* profile = c->GetComponent<AlienProfile>();
      for (AttractionForce* m : magnets)
        for (const auto& a : m->aliens)
          if (profile && a.get() == profile) {
            tr.pulled = true;
            tr.to = m->transform()->position();
          }
    }
    return tr;
  }

  // The Positioner that carries a node: its own, or one on a node above it.
  static Positioner* CarriedBy(SceneObject* o) {
    for (Transform* p = o->transform(); p; p = p->parent())
      if (auto* follow = p->sceneObject()->GetComponent<Positioner>(); follow && follow->targetPoint) return follow;
    return nullptr;
  }

  // How a node travels: with the target of the Positioner that carries it, else it stays.
  Travel NodeTravel(SceneObject* o, Vec3& offset) const {
    offset = {};
    if (Positioner* follow = CarriedBy(o)) {
      offset = follow->offsetVector + (o->transform()->position() - follow->transform()->position());
      return TravelOf(follow->targetPoint.get());
    }
    Travel tr;
    tr.from = o->transform()->position();
    return tr;
  }

  // The character whose body a node follows, if any.
  SceneObject* Carrier(SceneObject* o) const {
    Positioner* follow = CarriedBy(o);
    return follow ? CharacterOf(follow->targetPoint.get()) : nullptr;
  }
};

}  // namespace

void LevelBuilder::CheckStrips() const {
  Stage stage;
  stage.characters = characters_;
  for (AttractionForce* m : root_->GetComponentsInChildren<AttractionForce>(true)) stage.magnets.push_back(m);

  struct Root {
    SceneObject* character;
    SceneObject* node;
    Shape shape;
    Travel travel;
    Vec3 offset;
    std::vector<OrientedBox> boxes;
  };
  std::vector<Root> roots;
  for (SceneObject* c : characters_)
    for (Component* profile : AllUnder(c, "AlienProfile")) {
      Root r{c, profile->sceneObject(), ShapeOf(profile->sceneObject(), false), {}, {}, {}};
      r.travel = stage.NodeTravel(r.node, r.offset);
      for (Collider* col : r.node->GetComponents<Collider>())
        if (!col->isTrigger) r.boxes.push_back(OrientedBox::Of(col));
      roots.push_back(r);
    }

  // A RepositionTrigger acts on roots that enter it; it must not hold one from the start.
  struct Mover {
    RepositionTrigger* trigger;
    SceneObject* carrier;
    Shape shape;
    Travel travel;
    Vec3 offset;
    std::vector<OrientedBox> boxes;
    bool entered = false;
  };
  std::vector<Mover> movers;
  for (RepositionTrigger* t : root_->GetComponentsInChildren<RepositionTrigger>(true)) {
    SceneObject* o = t->sceneObject();
    Mover m{t, stage.Carrier(o), ShapeOf(o, true), {}, {}, {}};
    m.travel = stage.NodeTravel(o, m.offset);
    for (Collider* col : o->GetComponents<Collider>())
      if (col->isTrigger) m.boxes.push_back(OrientedBox::Of(col));
    if (!t->transferringPos)
      throw AuthoringError(Where(o) + ": its RepositionTrigger has no transferringPos to move a character to");
    for (const Root& r : roots) {
      // a zone that follows a body may sit on its own carrier only while it sleeps: it wakes
      // when the carrier goes down, whose root is off from then on
      const bool ownCarrier = r.character == m.carrier;
      if (ownCarrier && o->activeSelf()) {
        for (const OrientedBox& zone : m.boxes)
          for (const OrientedBox& box : r.boxes)
            if (zone.Touches(box, kMargin))
              throw AuthoringError(Where(o) + ": its RepositionTrigger is awake on its own carrier " + Where(r.character) +
                                   " and would move it at once");
      }
      if (ownCarrier) continue;
      for (const OrientedBox& zone : m.boxes)
        for (const OrientedBox& box : r.boxes)
          if (zone.Touches(box, kMargin))
            throw AuthoringError(Where(o) + ": its RepositionTrigger already holds " + Where(r.character) +
                                 " at the start and would move it at once");
      for (const OrientedBox& box : r.boxes) m.entered = m.entered || CanMeet(m.travel, m.offset, m.shape, box);
      for (const OrientedBox& zone : m.boxes) m.entered = m.entered || CanMeet(r.travel, r.offset, r.shape, zone);
    }
    movers.push_back(m);
  }

  for (GroundDamage* strip : root_->GetComponentsInChildren<GroundDamage>(true)) {
    bool reached = false;
    for (Collider* col : strip->sceneObject()->GetComponents<Collider>()) {
      if (col->isTrigger) continue;
      const OrientedBox s = OrientedBox::Of(col);
      for (const Root& r : roots) reached = reached || CanMeet(r.travel, r.offset, r.shape, s);
      for (const Mover& m : movers) {
        if (!m.entered) continue;
        const Vec3 at = m.trigger->transferringPos->position();
        for (const Root& r : roots)
          reached = reached || OrientedBox::Aligned(at + r.shape.rel, r.shape.half).Touches(s, kMargin);
      }
    }
    if (!reached)
      throw AuthoringError(Where(strip->sceneObject()) +
                           ": its GroundDamage can never act: no character's root stands on it or is brought onto it "
                           "(it reacts only to a standing character's root: one on it from the start, one riding "
                           "something that moves there, or one a RepositionTrigger puts there; a body that is down has "
                           "no root to touch it, so a magnet pulling bodies onto it is not enough)");
  }
}

}  // namespace smk::tools::authoring
