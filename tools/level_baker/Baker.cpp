/*
 * Turns the full character copies in a level into spawn markers that hold just their differences
 * from the character template, and compares an authored level with a built one. BakeLevel collects
 * the characters, gives each a marker, records its differences, turns level references into back
 * references and then destroys the copies. These phases share the character list and must run in
 * that order, since later ones need the markers and the still living copies. References are judged
 * by what they mean within a character, not by pointer. CompareLevels first pairs up the two trees
 * and then compares fields through that pairing.
 */
#include "tools/level_baker/Baker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_map>

#include "characters/CharacterPool.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace smk::tools {

// Sits on the root of an authored character and refers through source to the template it is a copy
// of. Both the diff and the comparison leave this class out, so it yields no record and no
// mismatch.
SMK_REGISTER(AuthoredCharacter, "Smackaroo.Tools.AuthoredCharacter") { SMK_FIELD(source); }

using namespace engine;
using namespace Torvik::Smackaroo::Scripts::Pooling;
using PathMap = CharacterPool::PathMapType;

namespace {

// The tolerance is absolute up to a size of 1 and relative above it: 1000 and 1000.05 are near
// (limit 0.1), while 0 and 0.001 are not (limit 0.0001).
bool Near(float a, float b) { return a == b || std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a)); }  // == for infinities
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
// The absolute value is needed because q and -q are the same rotation but have a dot product of
// -1. The test expects unit quaternions.
bool Near(Quat a, Quat b) { return std::fabs(Quat::Dot(a, b)) > 1.0f - 1e-6f; }

// Path of every object that owns its path, by object.
std::unordered_map<const SceneObject*, std::string> Paths(const PathMap& m) {
  // The map holds one transform per path, so among siblings sharing a name at most one gets an
  // entry. The others find no path later and count as unmatched.
  std::unordered_map<const SceneObject*, std::string> out;
  for (auto& [p, t] : m) out[t->sceneObject()] = p;
  return out;
}

// Position of a component among those of its own class, by class name and in component order. With
// Transform, A, B, A the last one gives 1. This is the same numbering OfClass produces, so an
// index stored here finds the same component there. Gives -1 if the object does not list the
// component.
int IndexAmongClass(const Component* c) {
  SceneObject* o = c->sceneObject();
  int k = 0;
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* x = o->componentAt(i);
    if (x == c) return k;
    if (x->GetClass().name == c->GetClass().name) ++k;
  }
  return -1;
}

// Starts at 1 because slot 0 is the transform, which is compared separately in DiffObject.
std::vector<Component*> OfClass(SceneObject* o, const std::string& cls) {
  std::vector<Component*> out;
  for (size_t i = 1; i < o->componentCount(); ++i)
    if (o->componentAt(i)->GetClass().name == cls) out.push_back(o->componentAt(i));
  return out;
}

// Every reference inside a value (records and lists walked into), with its member path in the
// stored form ("a.b", "list.Array.data[2]").
template <class Visit>
void ForEachReference(const TypeInfo* t, void* addr, const std::string& member, const Visit& visit) {
  switch (t->kind) {
    case TypeKind::ObjectRef:
      visit(static_cast<RefBase*>(addr), member);
      return;
    case TypeKind::Record:
      // Records flagged as value types are not walked into, so visit sees nothing of them.
      if (t->valueType) return;
      for (const FieldInfo* f : t->Class()->AllFields()) ForEachReference(f->type, f->address(addr), member + "." + f->name, visit);
      return;
    case TypeKind::List:
    case TypeKind::Array: {
      size_t n = t->count(addr);
      for (size_t i = 0; i < n; ++i)
        if (void* e = t->at(addr, i)) ForEachReference(t->element, e, member + ".Array.data[" + std::to_string(i) + "]", visit);
      return;
    }
    default:
      return;
  }
}

// What a reference means relative to the characters of the level.
struct Meaning {
  // None is an empty reference, Internal a part of the asking character, OtherChar a part of
  // another one. External is whatever is left: assets, level objects, and objects added inside a
  // character that its template does not have.
  enum class K { None, Internal, OtherChar, External } k = K::None;
  // An empty typeName stands for the scene object itself and "Transform" for its transform;
  // otherwise it is the component's class name, with typeIndex telling several of that class
  // apart.
  std::string path, typeName;
  int typeIndex = 0;
  int character = -1;  // index of the character (Internal/OtherChar)
  Object* object = nullptr;
  // Compares the place inside a character and not the pointer, because the authored copy and the
  // template are different objects even where nothing was edited.
  bool SameAddress(const Meaning& o) const {
    return path == o.path && typeName == o.typeName && typeIndex == o.typeIndex;
  }
};

// What the baker knows about one character. tmap and cmap lead from path to transform for the
// template and the authored copy, and tpaths and cpaths are their inverses. An object counts as a
// part of the character only if its path is in both maps.
struct Character {
  SceneObject* authored = nullptr;
  SceneObject* templ = nullptr;
  PathMap tmap, cmap;
  std::unordered_map<const SceneObject*, std::string> tpaths, cpaths;
  SceneObject* marker = nullptr;
  CharacterSpawn* spawn = nullptr;
  // Sits under ~Baked and carries copies of components whose state does not fit in single records.
  SceneObject* holder = nullptr;
  // The topmost added objects, kept so that Replace can move them out before the copy is
  // destroyed.
  std::vector<SceneObject*> attachments;
};

// Made for a single Run, which changes the level in place.
class LevelBaker {
 public:
  explicit LevelBaker(SceneObject* level) : level_(level) {}

  BakeReport Run() {
    std::vector<AuthoredCharacter*> found = level_->GetComponentsInChildren<AuthoredCharacter>(true);
    for (AuthoredCharacter* a : found) {
      if (!a->source) {
        report_.warnings.push_back(a->sceneObject()->name() + ": authored character without a template, left as it is");
        continue;
      }
      bool nested = false;
      // Looks at the whole chain of parents. An ancestor with an AuthoredCharacter is enough to
      // skip this one, even if that ancestor has no template itself.
      for (Transform* p = a->transform()->parent(); p; p = p->parent())
        if (p->sceneObject()->GetComponent<AuthoredCharacter>()) nested = true;
      if (nested) {
        report_.warnings.push_back(a->sceneObject()->name() + ": a character inside another is not baked");
        continue;
      }
      Character c;
      c.authored = a->sceneObject();
      c.templ = a->source.get();
      CharacterPool::BuildMapInto(c.tmap, c.templ);
      CharacterPool::BuildMapInto(c.cmap, c.authored);
      c.tpaths = Paths(c.tmap);
      c.cpaths = Paths(c.cmap);
      chars_.push_back(std::move(c));
    }
    // With no character to bake the level stays unchanged and no ~Baked object is made; the report
    // can still hold warnings.
    if (chars_.empty()) return report_;
    bakedRoot_ = level_->transform()->Find("~Baked") ? level_->transform()->Find("~Baked")->sceneObject()
                                                      : SceneObject::Create("~Baked", level_->transform());
    // Inactive, because the copies below it are stored state and not live parts of the level.
    bakedRoot_->SetActive(false);
    // Markers for the whole list come first: while one character is compared, a reference into
    // another needs that one's spawn component to exist already.
    for (size_t i = 0; i < chars_.size(); ++i) MakeMarker(chars_[i], static_cast<int>(i));
    for (size_t i = 0; i < chars_.size(); ++i) Diff(chars_[i], static_cast<int>(i));
    // Must come before Replace. Once the copies are destroyed, a reference into them can no longer
    // be traced back to a path.
    LevelReferences();
    for (auto& c : chars_) Replace(c);
    return report_;
  }

 private:
  void MakeMarker(Character& c, int index) {
    SceneObject* a = c.authored;
    Transform* parent = a->transform()->parent();
    // The marker takes over this index and pushes the copy one place down. For a copy at 2 the
    // marker goes to 2 and the copy to 3, and when Replace destroys the copy the later siblings
    // are back in their old places.
    int sibling = a->transform()->GetSiblingIndex();
    c.marker = SceneObject::Create(a->name(), parent);
    c.marker->transform()->SetSiblingIndex(sibling);
    // The marker carries the root's transform, which is why DiffObject writes no transform records
    // for the empty path.
    c.marker->transform()->SetLocalPositionAndRotation(a->transform()->localPosition(), a->transform()->localRotation());
    c.marker->transform()->SetLocalScale(a->transform()->localScale());
    c.spawn = c.marker->AddComponent<CharacterSpawn>();
    c.spawn->sourcePrefab = c.templ;
    // Left unset when the name equals the template's. The active flag below is stored in either
    // case, so DiffObject skips it for the root.
    if (a->name() != c.templ->name()) c.spawn->rootName = a->name();
    c.spawn->rootActive = a->activeSelf();
    // The index keeps holders of equally named characters apart, as in Spawn0_Guard and
    // Spawn1_Guard.
    c.holder = SceneObject::Create("Spawn" + std::to_string(index) + "_" + a->name(), bakedRoot_->transform());
    ++report_.markers;
  }

  // ---- reference meanings

  Meaning InCharacter(Object* target, int ci, bool templateSide) {
    // Classifies a target as seen from character ci. With templateSide the lookup uses that
    // character's template, otherwise the authored copies of the whole list. A ci of -1 matches no
    // character, so a part of one then comes out as OtherChar.
    Meaning m;
    if (!target) return m;
    SceneObject* o = dynamic_cast<SceneObject*>(target);
    if (!o)
      if (auto* comp = dynamic_cast<Component*>(target)) o = comp->sceneObject();
    m.object = target;
    // Neither a scene object nor a component, so it has no place in a hierarchy and is compared by
    // identity.
    if (!o) {
      m.k = Meaning::K::External;
      return m;
    }
    auto address = [&](const std::string& path) {
      m.path = path;
      // Three forms of address: the object itself, its transform, or a component given by class
      // and index within that class.
      if (target == o) {
        m.typeName = "";
      } else if (dynamic_cast<Transform*>(target) && target == o->transform()) {
        m.typeName = "Transform";
      } else {
        auto* comp = static_cast<Component*>(target);
        m.typeName = comp->GetClass().name;
        m.typeIndex = IndexAmongClass(comp);
      }
    };
    if (templateSide) {
      const Character& c = chars_[ci];
      // On this side just the character's own template is searched, so a template reference is
      // Internal or External and not OtherChar.
      auto it = c.tpaths.find(o);
      if (it != c.tpaths.end()) {
        m.k = Meaning::K::Internal;
        m.character = ci;
        address(it->second);
      } else {
        m.k = Meaning::K::External;
      }
      return m;
    }
    for (size_t k = 0; k < chars_.size(); ++k) {
      const Character& c = chars_[k];
      auto it = c.cpaths.find(o);
      if (it == c.cpaths.end()) continue;
      if (!c.tmap.count(it->second)) continue;  // an attached level object: external
      m.k = (static_cast<int>(k) == ci) ? Meaning::K::Internal : Meaning::K::OtherChar;
      m.character = static_cast<int>(k);
      address(it->second);
      return m;
    }
    m.k = Meaning::K::External;
    return m;
  }

  // Internal references match by address and external ones by identity. OtherChar falls through to
  // false, since a template reference cannot mean a part of another character; such a reference is
  // therefore recorded each time it is met.
  bool SameMeaning(const Meaning& authored, const Meaning& templ) {
    if (authored.k == Meaning::K::None || templ.k == Meaning::K::None) return authored.k == templ.k;
    if (authored.k == Meaning::K::Internal && templ.k == Meaning::K::Internal) return authored.SameAddress(templ);
    if (authored.k == Meaning::K::External && templ.k == Meaning::K::External) return authored.object == templ.object;
    return false;
  }

  // ---- value comparison (references by meaning)

  bool SameValue(const TypeInfo* t, void* a, void* b, int ci) {
    // Parameter a is the authored value and b the template's. They must not be swapped, because
    // references are looked up in the authored copies for a and in the template for b. Plain
    // floats are compared exactly here, without the tolerance used for transforms.
    switch (t->kind) {
      case TypeKind::Bool: return *static_cast<bool*>(a) == *static_cast<bool*>(b);
      case TypeKind::Int: return *static_cast<int*>(a) == *static_cast<int*>(b);
      case TypeKind::Int64: return *static_cast<int64_t*>(a) == *static_cast<int64_t*>(b);
      case TypeKind::Float: return *static_cast<float*>(a) == *static_cast<float*>(b);
      case TypeKind::Double: return *static_cast<double*>(a) == *static_cast<double*>(b);
      case TypeKind::String: return *static_cast<std::string*>(a) == *static_cast<std::string*>(b);
      case TypeKind::Enum: return t->getEnum(a) == t->getEnum(b);
      case TypeKind::Vec2: return *static_cast<Vec2*>(a) == *static_cast<Vec2*>(b);
      case TypeKind::Vec3: return *static_cast<Vec3*>(a) == *static_cast<Vec3*>(b);
      case TypeKind::Vec4: return *static_cast<Vec4*>(a) == *static_cast<Vec4*>(b);
      case TypeKind::Quat: return *static_cast<Quat*>(a) == *static_cast<Quat*>(b);
      case TypeKind::Color: return *static_cast<Color*>(a) == *static_cast<Color*>(b);
      case TypeKind::Rect: return *static_cast<Rect*>(a) == *static_cast<Rect*>(b);
      case TypeKind::ObjectRef:
        return SameMeaning(InCharacter(static_cast<RefBase*>(a)->object(), ci, false),
                           InCharacter(static_cast<RefBase*>(b)->object(), ci, true));
      case TypeKind::Record:
        for (const FieldInfo* f : t->Class()->AllFields())
          if (!SameValue(f->type, f->address(a), f->address(b), ci)) return false;
        return true;
      case TypeKind::List:
      case TypeKind::Array: {
        size_t n = t->count(a);
        // A different length is enough to call two lists different, without looking at the
        // elements.
        if (n != t->count(b)) return false;
        for (size_t i = 0; i < n; ++i) {
          void* ea = t->at(a, i);
          void* eb = t->at(b, i);
          if (!ea || !eb) return false;
          if (!SameValue(t->element, ea, eb, ci)) return false;
        }
        return true;
      }
    }
    // A kind without a case above counts as different, so it gets recorded instead of being
    // dropped.
    return false;
  }

  // ---- records

  void AddOverride(Character& c, BakedOverride ov) {
    c.spawn->overrides.push_back(std::move(ov));
    ++report_.records;
  }

  // The flag is stored as an integer, 1 or 0, under the property name m_Enabled.
  void AddEnabledOverride(Character& c, const std::string& path, const std::string& type, int index, bool enabled) {
    BakedOverride ov;
    ov.path = path;
    ov.type = type;
    ov.typeIndex = index;
    ov.prop = "m_Enabled";
    ov.kind = OverrideKind::Int;
    ov.i = enabled ? 1 : 0;
    AddOverride(c, ov);
  }

  void AddBackRef(Character& c, const Component* owner, int ownerIndex, const std::string& path,
                  const std::string& field, const Meaning& target) {
    // Owner and target are stored as path, class name and index, because the objects they stand
    // for are destroyed and built anew. An external target survives the bake and is stored
    // directly.
    BakedBackReference br;
    br.ownerPath = path;
    br.ownerType = owner->GetClass().name;
    br.ownerTypeIndex = ownerIndex;
    br.field = field;
    if (target.k == Meaning::K::External) {
      br.directTarget = target.object;
    } else {
      br.targetPath = target.path;
      br.targetType = target.typeName;
      br.targetTypeIndex = target.typeIndex;
      // Set just for a part of another character; when it is unset, the target path belongs to
      // this character.
      if (target.k == Meaning::K::OtherChar) br.targetSpawn = chars_[target.character].spawn;
    }
    c.spawn->backReferences.push_back(std::move(br));
    ++report_.records;
  }

  // Every reference inside a value that points into a character, as back references (used
  // after a whole-state restore, whose holder cannot carry them).
  void BackRefsForInternal(Character& c, int ci, const Component* owner, int ownerIndex, const std::string& path,
                           const TypeInfo* t, void* addr, const std::string& member) {
    ForEachReference(t, addr, member, [&](RefBase* r, const std::string& at) {
      // External references need no record here, since the holder's copy still carries them.
      Meaning m = InCharacter(r->object(), ci, false);
      if (m.k == Meaning::K::Internal || m.k == Meaning::K::OtherChar) AddBackRef(c, owner, ownerIndex, path, at, m);
    });
  }

  // A holder copy of a component's state; references into characters are cleared (the build
  // restores them through back references).
  Component* Holder(Character& c, int ci, const Component* src) {
    const ClassInfo& cls = src->GetClass();
    Component* h = c.holder->AddComponent(cls);
    if (!h) return nullptr;
    // The fields are copied whole first and then cleaned. The copied references still point into
    // authored characters that Replace will destroy, so those are emptied while external ones
    // stay.
    CopyFields(cls, static_cast<Object*>(h), static_cast<const Object*>(src));
    // A std::function because the lambda calls itself for records and list elements.
    std::function<void(const TypeInfo*, void*)> clear = [&](const TypeInfo* t, void* addr) {
      switch (t->kind) {
        case TypeKind::ObjectRef: {
          Meaning m = InCharacter(static_cast<RefBase*>(addr)->object(), ci, false);
          if (m.k == Meaning::K::Internal || m.k == Meaning::K::OtherChar) static_cast<RefBase*>(addr)->SetHandle({});
          break;
        }
        case TypeKind::Record:
          for (const FieldInfo* f : t->Class()->AllFields()) clear(f->type, f->address(addr));
          break;
        case TypeKind::List:
        case TypeKind::Array: {
          size_t n = t->count(addr);
          for (size_t i = 0; i < n; ++i)
            if (void* e = t->at(addr, i)) clear(t->element, e);
          break;
        }
        default: break;
      }
    };
    for (const FieldInfo* f : cls.AllFields()) clear(f->type, f->address(static_cast<Object*>(h)));
    return h;
  }

  // Fills ov and returns true when the value fits into one override record. Records, lists,
  // references, colours, rectangles, doubles and 64-bit integers return false and are left to
  // DiffComponent.
  bool SimpleOverride(const FieldInfo* f, void* a, BakedOverride& ov) {
    ov.prop = f->name;
    switch (f->type->kind) {
      case TypeKind::Float: ov.kind = OverrideKind::Float; ov.f = *static_cast<float*>(a); return true;
      case TypeKind::Int: ov.kind = OverrideKind::Int; ov.i = *static_cast<int*>(a); return true;
      case TypeKind::Enum: ov.kind = OverrideKind::Int; ov.i = static_cast<int>(f->type->getEnum(a)); return true;
      // A bool shares the integer slot; the kind tells the two apart.
      case TypeKind::Bool: ov.kind = OverrideKind::Bool; ov.i = *static_cast<bool*>(a) ? 1 : 0; return true;
      case TypeKind::String: ov.kind = OverrideKind::String; ov.s = *static_cast<std::string*>(a); return true;
      case TypeKind::Vec2: {
        auto v = *static_cast<Vec2*>(a);
        ov.kind = OverrideKind::Vector;
        // Unused places are filled with zero, so (3, 4) is stored as (3, 4, 0, 0).
        ov.v = {v.x, v.y, 0, 0};
        return true;
      }
      case TypeKind::Vec3: {
        auto v = *static_cast<Vec3*>(a);
        ov.kind = OverrideKind::Vector;
        ov.v = {v.x, v.y, v.z, 0};
        return true;
      }
      case TypeKind::Vec4:
        ov.kind = OverrideKind::Vector;
        ov.v = *static_cast<Vec4*>(a);
        return true;
      case TypeKind::Quat: {
        auto q = *static_cast<Quat*>(a);
        ov.kind = OverrideKind::Vector;
        ov.v = {q.x, q.y, q.z, q.w};
        return true;
      }
      default: return false;
    }
  }

  void DiffComponent(Character& c, int ci, const std::string& path, Component* tc, Component* cc, int index) {
    const ClassInfo& cls = cc->GetClass();
    void* a = static_cast<Object*>(cc);
    void* b = static_cast<Object*>(tc);
    // Records wait here until the last field has been compared. If one field needs the whole
    // state, the holder's copy already covers the others and the waiting records are dropped.
    std::vector<std::function<void()>> pending;
    bool needState = false;
    // The enabled flag is not part of a component's state, so it needs its own record either way.
    if (cc->HasEnabledFlag() && cc->enabled() != tc->enabled()) AddEnabledOverride(c, path, cls.name, index, cc->enabled());
    for (const FieldInfo* f : cls.AllFields()) {
      void* fa = f->address(a);
      void* fb = f->address(b);
      if (SameValue(f->type, fa, fb, ci)) continue;
      BakedOverride ov;
      ov.path = path;
      ov.type = cls.name;
      ov.typeIndex = index;
      if (SimpleOverride(f, fa, ov)) {
        // ov is captured by value because it ends with this pass of the loop, while the call runs
        // after the loop.
        pending.push_back([this, &c, ov] { AddOverride(c, ov); });
        continue;
      }
      const TypeInfo* t = f->type;
      if (t->kind == TypeKind::ObjectRef) {
        // A reference into a character becomes a back reference, as its target is rebuilt. An
        // external or empty one becomes a plain override; for an empty one m.object is null, so
        // the override clears the template's value.
        Meaning m = InCharacter(static_cast<RefBase*>(fa)->object(), ci, false);
        if (m.k == Meaning::K::Internal || m.k == Meaning::K::OtherChar) {
          pending.push_back([this, &c, cc, index, path, f, m] { AddBackRef(c, cc, index, path, f->name, m); });
        } else {
          ov.prop = f->name;
          ov.kind = OverrideKind::ObjectRef;
          ov.o = m.object;
          pending.push_back([this, &c, ov] { AddOverride(c, ov); });
        }
        continue;
      }
      if (t->IsList() && t->element->kind == TypeKind::ObjectRef) {
        size_t na = t->count(fa), nb = t->count(fb);
        // Example: the template has 2 elements and the authored list 3. A size record of 3 is
        // written, elements 0 and 1 are compared, and element 2 is recorded unless it is empty.
        if (na != nb) {
          BakedArraySize as;
          as.ownerPath = path;
          as.ownerType = cls.name;
          as.ownerTypeIndex = index;
          as.arrayPath = f->name;
          as.size = static_cast<int>(na);
          pending.push_back([this, &c, as] {
            c.spawn->arraySizes.push_back(as);
            ++report_.records;
          });
        }
        for (size_t i = 0; i < na; ++i) {
          void* ea = t->at(fa, i);
          // Null past the end of the template's list, which marks the element as new.
          void* eb = i < nb ? t->at(fb, i) : nullptr;
          Meaning m = InCharacter(static_cast<RefBase*>(ea)->object(), ci, false);
          if (eb && SameValue(t->element, ea, eb, ci)) continue;
          if (m.k == Meaning::K::None) {
            if (!eb) continue;  // new elements start as none
            // Copies path, class and index from ov and leaves the target at its default, so the
            // override empties an element the template had filled.
            BakedOverride clear = ov;
            clear.prop = f->name + ".Array.data[" + std::to_string(i) + "]";
            clear.kind = OverrideKind::ObjectRef;
            pending.push_back([this, &c, clear] { AddOverride(c, clear); });
          } else {
            std::string member = f->name + ".Array.data[" + std::to_string(i) + "]";
            // Used for external targets too; AddBackRef then stores the object directly.
            pending.push_back([this, &c, cc, index, path, member, m] { AddBackRef(c, cc, index, path, member, m); });
          }
        }
        continue;
      }
      needState = true;  // records, value lists, colours...: restore the whole state
    }
    if (needState) {
      // The holder's copy has lost its references into characters, including those equal to the
      // template's, so the loop below records them all and not just the changed ones.
      Component* h = Holder(c, ci, cc);
      c.spawn->componentStates.push_back({path, cls.name, index, h});
      ++report_.records;
      for (const FieldInfo* f : cls.AllFields())
        BackRefsForInternal(c, ci, cc, index, path, f->type, f->address(a), f->name);
      return;
    }
    for (auto& p : pending) p();
  }

  void Diff(Character& c, int ci) {
    // removed objects: the topmost template objects with no counterpart
    std::vector<std::string> removed;
    for (auto& [path, t] : c.tmap) {
      // The root has the empty path and is matched by definition.
      if (path.empty() || c.cmap.count(path)) continue;
      size_t slash = path.find_last_of('/');
      // If both Body/Arm and Body/Arm/Hand are gone but Body remains, only Body/Arm is recorded. A
      // path without a slash hangs directly below the root, which exists.
      if (slash != std::string::npos && !c.cmap.count(path.substr(0, slash))) continue;  // its parent goes too
      removed.push_back(path);
    }
    // Sorting makes the order of the records independent of the order of the path map.
    std::sort(removed.begin(), removed.end());
    for (auto& path : removed) {
      c.spawn->removedObjects.push_back({path});
      ++report_.records;
    }
    // attachments: authored objects with no template counterpart under a matched parent
    std::vector<SceneObject*> walk;
    // The walk is stored once and serves both the search for attachments and the comparison of
    // matched objects below.
    c.authored->VisitDepthFirst(true, [&](const SceneObject* o) {
      walk.push_back(const_cast<SceneObject*>(o));
      return true;
    });
    for (SceneObject* o : walk) {
      if (o == c.authored) continue;
      auto it = c.cpaths.find(o);
      // An object must own its path and the template must have that path. A second sibling of the
      // same name fails the first test and is treated as an attachment.
      bool matched = it != c.cpaths.end() && c.tmap.count(it->second);
      if (matched) continue;
      SceneObject* parent = o->parent();
      auto pit = c.cpaths.find(parent);
      bool parentMatched = parent == c.authored || (pit != c.cpaths.end() && c.tmap.count(pit->second));
      // An added object below another added object moves along with it, so just the topmost one
      // gets a record.
      if (!parentMatched) continue;
      BakedAttachment at;
      at.parentPath = parent == c.authored ? "" : pit->second;
      at.child = o->transform();
      // Local values and sibling index are read while the object still hangs in the authored copy,
      // because Replace will move it under the marker.
      at.localPosition = o->transform()->localPosition();
      at.localRotation = o->transform()->localRotation();
      at.localScale = o->transform()->localScale();
      at.siblingIndex = o->transform()->GetSiblingIndex();
      c.spawn->attachments.push_back(at);
      c.attachments.push_back(o);
      ++report_.records;
    }
    // matched objects, in the authored walk order
    for (SceneObject* co : walk) {
      auto it = c.cpaths.find(co);
      // Added objects drop out here or at the template lookup below. Their references are dealt
      // with in LevelReferences.
      if (it == c.cpaths.end()) continue;
      const std::string& path = it->second;
      auto tt = c.tmap.find(path);
      if (tt == c.tmap.end()) continue;
      SceneObject* to = tt->second->sceneObject();
      DiffObject(c, ci, path, to, co);
    }
  }

  void DiffObject(Character& c, int ci, const std::string& path, SceneObject* to, SceneObject* co) {
    // With no type set, the override names a property of the scene object itself and not of a
    // component.
    auto objOv = [&](const char* prop) {
      BakedOverride ov;
      ov.path = path;
      ov.prop = prop;
      return ov;
    };
    // The root's flag is already in rootActive. Layer and tag have no such field, so they are
    // recorded for the root as well.
    if (!path.empty() && to->activeSelf() != co->activeSelf()) {
      BakedOverride ov = objOv("m_IsActive");
      ov.kind = OverrideKind::Int;
      ov.i = co->activeSelf() ? 1 : 0;
      AddOverride(c, ov);
    }
    if (to->layer() != co->layer()) {
      BakedOverride ov = objOv("m_Layer");
      ov.kind = OverrideKind::Int;
      ov.i = co->layer();
      AddOverride(c, ov);
    }
    if (to->tag() != co->tag()) {
      BakedOverride ov = objOv("m_TagString");
      ov.kind = OverrideKind::String;
      ov.s = co->tag();
      AddOverride(c, ov);
    }
    if (!path.empty()) {
      Transform* tt = to->transform();
      Transform* ct = co->transform();
      auto trOv = [&](const char* prop, Vec4 v) {
        BakedOverride ov;
        ov.path = path;
        ov.type = ct->GetClass().name;
        ov.prop = prop;
        ov.kind = OverrideKind::Vector;
        ov.v = v;
        AddOverride(c, ov);
      };
      // Compared with tolerance: an offset of 0.00005 near the origin makes no record.
      if (!Near(tt->localPosition(), ct->localPosition())) {
        Vec3 p = ct->localPosition();
        trOv("localPosition", {p.x, p.y, p.z, 0});
      }
      if (!Near(tt->localRotation(), ct->localRotation())) {
        Quat q = ct->localRotation();
        trOv("localRotation", {q.x, q.y, q.z, q.w});
      }
      if (!Near(tt->localScale(), ct->localScale())) {
        Vec3 s = ct->localScale();
        trOv("localScale", {s.x, s.y, s.z, 0});
      }
    }
    // components, class by class, matched in order
    std::vector<std::string> classes;
    // Collects class names once each, the template's first and then those found just on the
    // authored object.
    auto note = [&](SceneObject* o) {
      for (size_t i = 1; i < o->componentCount(); ++i) {
        const std::string& n = o->componentAt(i)->GetClass().name;
        if (n == AuthoredCharacter::StaticClass().name) continue;
        if (std::find(classes.begin(), classes.end(), n) == classes.end()) classes.push_back(n);
      }
    };
    note(to);
    note(co);
    for (const std::string& cls : classes) {
      std::vector<Component*> tl = OfClass(to, cls), cl = OfClass(co, cls);
      // Matching goes by order within the class. With 3 in the template and 1 authored, index 0 is
      // compared and 1 and 2 are removed. Deleting the first of two therefore shows up as a
      // removed second one plus changes to the first.
      for (size_t k = cl.size(); k < tl.size(); ++k) {
        c.spawn->removedComponents.push_back({path, cls, static_cast<int>(k)});
        ++report_.records;
      }
      size_t common = std::min(tl.size(), cl.size());
      for (size_t k = 0; k < common; ++k) DiffComponent(c, ci, path, tl[k], cl[k], static_cast<int>(k));
      // Surplus authored components follow the template's in the numbering: with 2 in the template
      // the first added one has index 2, and its enabled and back reference records use that
      // number.
      for (size_t k = tl.size(); k < cl.size(); ++k) {
        Component* h = Holder(c, ci, cl[k]);
        if (!h) {
          report_.warnings.push_back(path + ": cannot bake an added " + cls);
          continue;
        }
        h->SetEnabled(cl[k]->enabled());
        c.spawn->addedComponents.push_back({path, cls, h});
        ++report_.records;
        // an added component starts enabled
        if (cl[k]->HasEnabledFlag() && !cl[k]->enabled()) AddEnabledOverride(c, path, cls, static_cast<int>(k), false);
        for (const FieldInfo* f : cl[k]->GetClass().AllFields())
          BackRefsForInternal(c, ci, cl[k], static_cast<int>(k), path, f->type,
                              f->address(static_cast<Object*>(cl[k])), f->name);
      }
    }
  }

  // Level objects (and objects hung into characters) that refer to a part of a character: the
  // part is rebuilt at run time, so the reference becomes a back reference of that character's
  // spawn, with the level object's component as its owner.
  void LevelReferences() {
    std::vector<SceneObject*> objects;
    level_->VisitDepthFirst(true, [&](const SceneObject* o) {
      // Returning false keeps the walk out of ~Baked, whose holder copies are not level objects.
      if (o == bakedRoot_) return false;
      objects.push_back(const_cast<SceneObject*>(o));
      return true;
    });
    for (SceneObject* o : objects) {
      bool part = false;
      for (const Character& c : chars_)
        if (auto it = c.cpaths.find(o); it != c.cpaths.end() && c.tmap.count(it->second)) part = true;
      // Parts of a character were recorded by Diff. Attachments are no parts, so they are handled
      // here like other level objects.
      if (part) continue;
      for (size_t i = 1; i < o->componentCount(); ++i) {
        Component* comp = o->componentAt(i);
        for (const FieldInfo* f : comp->GetClass().AllFields())
          LevelReference(comp, f->type, f->address(static_cast<Object*>(comp)), f->name);
      }
    }
  }

  void LevelReference(Component* owner, const TypeInfo* t, void* addr, const std::string& member) {
    ForEachReference(t, addr, member, [&](RefBase* r, const std::string& at) {
      Meaning m = InCharacter(r->object(), -1, false);
      if (m.k != Meaning::K::OtherChar) return;
      BakedBackReference br;
      // The owner stays in the level, so it is stored directly and needs no path. The record goes
      // to the spawn of the character it points into, because the target exists once that
      // character is built.
      br.owner = static_cast<Object*>(owner);
      br.ownerType = owner->GetClass().name;
      br.field = at;
      br.targetPath = m.path;
      br.targetType = m.typeName;
      br.targetTypeIndex = m.typeIndex;
      chars_[m.character].spawn->backReferences.push_back(std::move(br));
      ++report_.records;
      r->SetHandle({});  // set again when the character is built
    });
  }

  void Replace(Character& c) {
    // Moved out before the copy is destroyed, or the attachments would be destroyed along with it.
    for (SceneObject* a : c.attachments) a->transform()->SetParent(c.marker->transform(), false);
    DestroyImmediate(c.authored);
    // Just the transform is left, so no component copy was stored and the holder is not needed.
    if (c.holder->componentCount() == 1) DestroyImmediate(c.holder);
  }

  SceneObject* level_;
  SceneObject* bakedRoot_ = nullptr;
  // Filled before the first marker is made and not resized afterwards. The character numbers used
  // in Meaning and the ci parameters are indices into it.
  std::vector<Character> chars_;
  BakeReport report_;
};

// ---- comparison

class Comparer {
 public:
  std::vector<std::string> diffs;

  // First pass: walks both trees in step, with a the authored and b the built side, and remembers
  // which objects and components belong together. Fields must run after the whole walk, since a
  // reference can point to an object visited later.
  void Objects(SceneObject* a, SceneObject* b, const std::string& path) {
    map_[a] = b;
    map_[a->transform()] = b->transform();
    if (a->name() != b->name()) Diff(path, "name " + a->name() + " vs " + b->name());
    if (a->activeSelf() != b->activeSelf()) Diff(path, "active flag");
    if (a->layer() != b->layer()) Diff(path, "layer");
    if (a->tag() != b->tag()) Diff(path, "tag");
    Transform *ta = a->transform(), *tb = b->transform();
    if (!Near(ta->position(), tb->position())) Diff(path, "world position");
    if (!Near(ta->rotation(), tb->rotation())) Diff(path, "world rotation");
    if (!Near(ta->lossyScale(), tb->lossyScale())) Diff(path, "world scale");
    std::vector<Component*> ca, cb;
    // The authored marker component has no counterpart in a built level, so it must not shift the
    // pairing by position.
    for (size_t i = 1; i < a->componentCount(); ++i)
      if (!a->componentAt(i)->IsA(AuthoredCharacter::StaticClass())) ca.push_back(a->componentAt(i));
    for (size_t i = 1; i < b->componentCount(); ++i) cb.push_back(b->componentAt(i));
    if (ca.size() != cb.size()) {
      Diff(path, "component count " + std::to_string(ca.size()) + " vs " + std::to_string(cb.size()));
    } else {
      for (size_t i = 0; i < ca.size(); ++i) {
        if (ca[i]->GetClass().name != cb[i]->GetClass().name) {
          Diff(path, "component " + std::to_string(i) + " class " + ca[i]->GetClass().name + " vs " +
                         cb[i]->GetClass().name);
          continue;
        }
        map_[ca[i]] = cb[i];
        pairs_.push_back({ca[i], cb[i], path});
      }
    }
    std::vector<SceneObject*> kidsA, kidsB;
    for (size_t i = 0; i < a->childCount(); ++i) kidsA.push_back(a->child(i));
    for (size_t i = 0; i < b->childCount(); ++i)
      if (b->child(i)->name() != "~Baked") kidsB.push_back(b->child(i));
    // Children are paired by position. With different counts the pairs would be arbitrary, so this
    // branch ends after one message.
    if (kidsA.size() != kidsB.size()) {
      Diff(path, "child count " + std::to_string(kidsA.size()) + " vs " + std::to_string(kidsB.size()));
      return;
    }
    for (size_t i = 0; i < kidsA.size(); ++i) {
      SceneObject* ka = kidsA[i];
      SceneObject* kb = kidsB[i];
      std::string kp = path + "/" + ka->name();
      if (ka->GetComponent<AuthoredCharacter>()) {
        // The built side has the spawn marker at this position, and the real counterpart is the
        // character it has spawned. The characters must therefore be built before the comparison.
        auto* spawn = kb->GetComponent<CharacterSpawn>();
        if (!spawn || !spawn->Spawned) {
          Diff(kp, "character has no built counterpart");
          continue;
        }
        Objects(ka, spawn->Spawned.get(), kp);
      } else {
        Objects(ka, kb, kp);
      }
    }
  }

  void Fields() {
    for (auto& p : pairs_) {
      // One class's field list serves both sides, because only components with equal class names
      // were paired.
      for (const FieldInfo* f : p.a->GetClass().AllFields())
        Value(f->type, f->address(static_cast<Object*>(p.a)), f->address(static_cast<Object*>(p.b)),
              p.path + ":" + p.a->GetClass().name + "." + f->name);
      if (p.a->enabled() != p.b->enabled()) Diff(p.path, p.a->GetClass().name + " enabled flag");
    }
  }

 private:
  struct Pair {
    Component* a;
    Component* b;
    std::string path;
  };
  void Diff(const std::string& path, const std::string& what) { diffs.push_back(path + ": " + what); }

  void Value(const TypeInfo* t, void* a, void* b, const std::string& where) {
    switch (t->kind) {
      case TypeKind::ObjectRef: {
        Object* oa = static_cast<RefBase*>(a)->object();
        Object* ob = static_cast<RefBase*>(b)->object();
        auto it = map_.find(oa);
        // A reference into the authored level must point to the paired object in the built one.
        // Something outside the pairing, such as a shared asset, must be the same object on both
        // sides, and none must stay none.
        Object* expect = it != map_.end() ? it->second : oa;
        if (expect != ob)
          diffs.push_back(where + ": reference to " + (oa ? oa->name() : "none") + " vs " + (ob ? ob->name() : "none"));
        return;
      }
      case TypeKind::Record:
        for (const FieldInfo* f : t->Class()->AllFields()) Value(f->type, f->address(a), f->address(b), where + "." + f->name);
        return;
      case TypeKind::List:
      case TypeKind::Array: {
        size_t n = t->count(a);
        if (n != t->count(b)) {
          diffs.push_back(where + ": size " + std::to_string(n) + " vs " + std::to_string(t->count(b)));
          return;
        }
        for (size_t i = 0; i < n; ++i) {
          void* ea = t->at(a, i);
          void* eb = t->at(b, i);
          if (ea && eb) Value(t->element, ea, eb, where + "[" + std::to_string(i) + "]");
        }
        return;
      }
      case TypeKind::Float:
        if (!Near(*static_cast<float*>(a), *static_cast<float*>(b))) diffs.push_back(where + ": value");
        return;
      default: {
        std::vector<unsigned char> x(t->size), y(t->size);
        // compare through the type's own copy into scratch values of the same type
        if (t->kind == TypeKind::String) {
          // Strings need their own comparison because their bytes hold pointers, which differ
          // between equal strings.
          if (*static_cast<std::string*>(a) != *static_cast<std::string*>(b)) diffs.push_back(where + ": value");
          return;
        }
        if (t->kind == TypeKind::Enum) {
          if (t->getEnum(a) != t->getEnum(b)) diffs.push_back(where + ": value");
          return;
        }
        // The remaining kinds, vectors among them, are compared byte by byte without tolerance.
        if (std::memcmp(a, b, t->size) != 0) diffs.push_back(where + ": value");
        return;
      }
    }
  }

  std::unordered_map<Object*, Object*> map_;
  std::vector<Pair> pairs_;
};

}  // namespace

// Changes the level in place: afterwards the authored copies are gone and markers stand in their
// positions. A null level gives an empty report.
BakeReport BakeLevel(SceneObject* level) {
  if (!level) return {};
  return LevelBaker(level).Run();
}

// An empty result means that no difference was found. The authored level must still hold its
// character copies, so it has to be one that has not been baked.
std::vector<std::string> CompareLevels(SceneObject* authored, SceneObject* built) {
  Comparer c;
  if (!authored || !built) return {"missing level"};
  c.Objects(authored, built, authored->name());
  c.Fields();
  return c.diffs;
}

}  // namespace smk::tools
