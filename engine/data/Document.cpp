/*
 * Turns JSON text into a checked table of scene objects, and that table into live objects as often
 * as it is asked to. Object1 first lays out objects, component classes and ids; Fields2 then
 * converts field values, resolving references through those ids. The first error stops the parse
 * and is reported with its object path and field. Instantiate follows the same order, building
 * everything before it sets a field, and hands the roots to the world last, because adoption may
 * activate them. ParseDataAsset reuses the value parser for a single asset that has no objects and
 * no ids.
 */
#include "engine/data/Document.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

#include "engine/core/Clone.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/ResourcesInternal.h"
#include "engine/data/ValueAccess.h"

namespace engine {

using nlohmann::json;

// Joins the non-empty parts with a colon: file "a.json", no path, field "foo" and message "unknown
// key" give "a.json: foo: unknown key".
std::string DocumentError::ToString() const {
  std::string s = file;
  auto add = [&s](const std::string& part) {
    if (part.empty()) return;
    if (!s.empty()) s += ": ";
    s += part;
  };
  add(path);
  add(field);
  add(message);
  return s;
}

// ------------------------------------------------------------------ the table

namespace {

// Val and FieldVal contain each other. This works because std::vector may be named with an
// incomplete element type, as long as the type is complete before the vector's members are used.
struct FieldVal;

// A field value converted to its member's type, references resolved.
struct Val {
  // Tells which of the members below carry the value. Enum values use Int, and vectors,
  // quaternions, colours and rects share Floats.
  enum class K : uint8_t { Bool, Int, Float, Str, Floats, Null, Local, Asset, List, Record };
  K k = K::Null;
  bool b = false;
  int64_t i = 0;
  double d = 0;
  float f[4] = {0, 0, 0, 0};
  std::string s;
  int32_t obj = -1, comp = -1;  // Local: object index; component index, -1 for the object itself
  Handle asset;                 // Asset: an asset or a template object
  std::vector<Val> items;       // List
  std::vector<FieldVal> fields;  // Record
};

// A record's member and its value (a pair of an incomplete type does not compile everywhere).
struct FieldVal {
  FieldVal(const FieldInfo* f, Val v) : first(f), second(std::move(v)) {}
  const FieldInfo* first;
  Val second;
};

// One assignment to make on a component. Either field or prop is set: a field is written straight
// to its address, a property goes through its setter.
struct FieldSet {
  const FieldInfo* field = nullptr;
  const PropertyInfo* prop = nullptr;
  Val v;
};

// setEnabled records that the document gave "enabled" at all; without it the component keeps the
// state it was made or copied with.
struct CompEntry {
  const ClassInfo* cls = nullptr;
  bool fromDocument = true;  // false: the transform or a component of an instanced template
  bool setEnabled = false;
  bool enabled = true;
  std::vector<FieldSet> sets;
};

// parent is an index into the table and is smaller than the entry's own index, because Object1
// appends an object before its children. Instantiate relies on this to find the parent already
// made. For an instance, hasPos, hasRot and hasScale mark the placement values that replace the
// template's.
struct ObjEntry {
  std::string name;
  std::string path;
  int parent = -1;
  bool active = true;
  int layer = 0;
  bool hasLayer = false;
  std::string tag = "Untagged";
  bool hasTag = false;
  Vec3 pos;
  Quat rot;
  Vec3 scale{1, 1, 1};
  bool hasPos = false, hasRot = false, hasScale = false;
  const ClassInfo* transformClass = nullptr;  // null: plain transform
  Handle instanceOf;                          // a copy of this template root
  std::vector<CompEntry> comps;               // [0] is the transform
};

}  // namespace

// Objects are stored depth first. Root A with child B, followed by root C, gives A, B, C with
// parents -1, 0, -1 and roots = 2, so the roots are not simply the first entries. Children that
// come with an instanced template have no entry here.
struct DocumentTable::Impl {
  std::vector<ObjEntry> objects;
  size_t roots = 0;
};

DocumentTable::DocumentTable(std::unique_ptr<Impl> impl, std::string file) : impl_(std::move(impl)), file_(std::move(file)) {}
// Defined here because the unique_ptr can only delete Impl where Impl is a complete type.
DocumentTable::~DocumentTable() = default;
size_t DocumentTable::objectCount() const { return impl_->objects.size(); }
size_t DocumentTable::rootCount() const { return impl_->roots; }
// The index is not checked here or in objectParent; it must be below objectCount().
const std::string& DocumentTable::objectName(size_t i) const { return impl_->objects[i].name; }
int DocumentTable::objectParent(size_t i) const { return impl_->objects[i].parent; }

// ------------------------------------------------------------------ parsing

namespace {

// The parser's message names the line and column where it gave up.
bool ParseJsonForDocument(const std::string& text, json& out, std::string& message) {
  if (engine::ParseJsonText(text, out, &message)) return true;
  message = "bad JSON: " + message;
  return false;
}

// Limits the recursion of Object1 and of Parse separately. Both count from 0 and fail above the
// limit, so level 64 passes and level 65 is an error.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxListSize = 1u << 20;  // a typo'd giant count must not exhaust memory

struct ParseError {
  std::string path, field, message;
};

struct IdTarget {
  int obj = -1;
  int comp = -1;  // -1: the object
};

// Good for one document: the ids, the pending fields and the cursor into them are not reset
// between runs. The JSON given to Run must stay alive and unchanged until it returns, because pass
// 1 keeps pointers into it for pass 2.
class Parser {
 public:
  explicit Parser(std::string file) : file_(std::move(file)) {}

  // Fields of a data asset: no objects, so no document-local ids.
  bool AssetFields(const json& fields, const ClassInfo& cls, ParseError& err,
                   std::vector<FieldVal>& out) {
    err_ = &err;
    table_ = std::make_unique<DocumentTable::Impl>();
    // Only fields are looked up here, not properties as in Fields2. Since ids_ is empty, a {"ref":
    // id} value fails as a bad id.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      std::string name = cls.name + "." + it.key();
      const FieldInfo* f = cls.FindField(it.key());
      if (!f) return FailB("", name, "unknown field of " + cls.name);
      Val v;
      if (!Parse(it.value(), f->type, name, 0, v)) return false;
      out.emplace_back(f, std::move(v));
    }
    return true;
  }

  std::unique_ptr<DocumentTable::Impl> Run(const json& doc, ParseError& err) {
    err_ = &err;
    table_ = std::make_unique<DocumentTable::Impl>();
    if (!doc.is_object()) return Fail("", "", "the document must be a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "format") return Fail("", it.key(), "unknown key");
    // The contains test has to come first: in nlohmann::json, operator[] on a const object with a
    // missing key is undefined behaviour.
    if (!doc.contains("objects") || !doc["objects"].is_array())
      return Fail("", "objects", "expected an array of objects");
    const json& roots = doc["objects"];
    table_->roots = roots.size();
    // Pass 1: objects, placement, component classes and ids (ids may be used before they
    // appear, so fields wait for pass 2).
    for (size_t i = 0; i < roots.size(); ++i)
      if (!Object1(roots[i], -1, "", 0)) return nullptr;
    // Pass 2: field values.
    for (size_t oi = 0; oi < table_->objects.size(); ++oi)
      if (!Fields2(oi)) return nullptr;
    return std::move(table_);
  }

 private:
  // Returning nullptr_t lets Run write "return Fail(...)" for its unique_ptr, while FailB does the
  // same job for bool functions. The first error is kept and later ones are dropped, so every
  // message must be non-empty.
  std::nullptr_t Fail(const std::string& path, const std::string& field, const std::string& msg) {
    if (err_->message.empty()) *err_ = ParseError{path, field, msg};
    return nullptr;
  }
  bool FailB(const std::string& path, const std::string& field, const std::string& msg) {
    Fail(path, field, msg);
    return false;
  }

  static std::string Kind(const json& j) { return j.type_name(); }

  // Demands exactly n entries, which lets callers tell shapes apart by length. After a failure out
  // may already hold the first few numbers, so it must not be used.
  bool ReadFloats(const json& j, int n, float* out) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
      if (!j[i].is_number() || !data::ToFloat(j[i].get<double>(), out[i])) return false;
    }
    return true;
  }

  // Adds one object and then its children by recursion. Field values are only queued here, with
  // the object and component slot they belong to. A child that is nested too deeply or is not an
  // object is reported at the parent's path, since it has none of its own yet.
  bool Object1(const json& j, int parent, const std::string& parentPath, int depth) {
    if (depth > kMaxDepth) return FailB(parentPath, "children", "hierarchy nested too deeply");
    if (!j.is_object()) return FailB(parentPath, "children", "expected an object, got " + Kind(j));
    int index = static_cast<int>(table_->objects.size());
    table_->objects.emplace_back();
    // Entries may move while children are added: always reach this one by index.
    auto E = [this, index]() -> ObjEntry& { return table_->objects[index]; };
    E().parent = parent;

    std::string name = "GameObject";
    if (j.contains("name")) {
      if (!j["name"].is_string()) return FailB(parentPath + (parentPath.empty() ? "" : "/") + "?", "name", "expected a string");
      name = j["name"].get<std::string>();
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    E().name = name;
    E().path = path;

    static const char* kKeys[] = {"name", "id", "active", "layer", "tag", "transform", "rectTransform",
                                  "components", "children", "instance"};
    // Unknown keys are refused before the optional keys below are read, so a misspelt "componets"
    // is an error and not an object that quietly lacks its components.
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : kKeys) known = known || it.key() == k;
      if (!known) return FailB(path, it.key(), "unknown key");
    }

    // Component -1 makes the id name the object itself.
    if (j.contains("id") && !AddId(j["id"], path, "id", IdTarget{index, -1})) return false;
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return FailB(path, "active", "expected true or false, got " + Kind(j["active"]));
      E().active = j["active"].get<bool>();
    }
    if (j.contains("layer")) {
      const json& l = j["layer"];
      int layer = -1;
      if (l.is_number_integer()) {
        int64_t v = l.get<int64_t>();
        // A layer is also a bit position in the 32-bit masks that LayerMask builds, hence 0..31.
        if (v < 0 || v > 31) return FailB(path, "layer", "layer number " + std::to_string(v) + " is not in 0..31");
        layer = static_cast<int>(v);
      } else if (l.is_string()) {
        layer = ProjectSettings::Get().NameToLayer(l.get<std::string>());
        if (layer < 0) return FailB(path, "layer", "no layer named \"" + l.get<std::string>() + "\"");
      } else {
        return FailB(path, "layer", "expected a layer name or number, got " + Kind(l));
      }
      E().layer = layer;
      E().hasLayer = true;
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return FailB(path, "tag", "expected a string, got " + Kind(j["tag"]));
      std::string tag = j["tag"].get<std::string>();
      if (!ProjectSettings::Get().HasTag(tag)) return FailB(path, "tag", "tag \"" + tag + "\" is not defined");
      E().tag = tag;
      E().hasTag = true;
    }

    // Instanced template: the copy's components come first, as the template has them.
    if (j.contains("instance")) {
      if (!j["instance"].is_string()) return FailB(path, "instance", "expected a template name");
      std::string why;
      SceneObject* t = detail::LoadTemplateQuiet(j["instance"].get<std::string>(), &why);
      if (!t) return FailB(path, "instance", why);
      E().instanceOf = t->handle();
      if (!j.contains("name")) E().name = t->name(), E().path = parentPath.empty() ? t->name() : parentPath + "/" + t->name();
      // Listing the template root's components lets references find them by class and keeps slot
      // numbers equal to those of the live copy. If the template root has three components, the
      // first one added by this document gets slot 3.
      for (size_t c = 0; c < t->componentCount(); ++c) {
        CompEntry ce;
        ce.cls = &t->componentAt(c)->GetClass();
        ce.fromDocument = false;
        E().comps.push_back(std::move(ce));
      }
      // Instantiate sets active, layer and tag on copies too, so keys the document leaves out must
      // take the template's values here or the defaults would overwrite them.
      if (!j.contains("active")) E().active = t->activeSelf();
      if (!j.contains("layer")) E().layer = t->layer();
      if (!j.contains("tag")) E().tag = t->tag();
    } else {
      // Slot 0 is the transform, which comes into being with the object and is therefore not made
      // from the document.
      CompEntry tr;
      tr.cls = &Transform::StaticClass();
      tr.fromDocument = false;
      E().comps.push_back(std::move(tr));
    }

    if (j.contains("transform") && !Transform1(j["transform"], index, path)) return false;
    if (j.contains("rectTransform")) {
      // Looked up by name at run time, because the class is registered only when its module is
      // linked in.
      const ClassInfo* rt = ClassInfo::Find("RectTransform");
      if (!rt || !rt->IsA(Transform::StaticClass()))
        return FailB(path, "rectTransform", "unknown class RectTransform (is the UI module linked?)");
      if (!SetTransformKind(index, rt, path, "rectTransform")) return false;
      if (!j["rectTransform"].is_object()) return FailB(path, "rectTransform", "expected an object of fields");
      // These fields go to slot 0, as those under "transform" do. Pass 2 looks both sets up in the
      // class the slot has by then, so it does not matter which key changed the kind.
      pendingFields_.push_back({index, 0, &j["rectTransform"], "rectTransform"});
    }

    if (j.contains("components")) {
      const json& cs = j["components"];
      if (!cs.is_array()) return FailB(path, "components", "expected an array, got " + Kind(cs));
      for (size_t c = 0; c < cs.size(); ++c) {
        const json& cj = cs[c];
        std::string where = "components[" + std::to_string(c) + "]";
        if (!cj.is_object()) return FailB(path, where, "expected an object, got " + Kind(cj));
        for (auto it = cj.begin(); it != cj.end(); ++it)
          if (it.key() != "class" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields")
            return FailB(path, where + "." + it.key(), "unknown key");
        if (!cj.contains("class") || !cj["class"].is_string()) return FailB(path, where, "missing \"class\"");
        std::string cname = cj["class"].get<std::string>();
        const ClassInfo* cls = ClassInfo::Find(cname);
        if (!cls) return FailB(path, where, "unknown class " + cname);
        if (!cls->isComponent) return FailB(path, where, cname + " is not a component class");
        if (cls->IsA(Transform::StaticClass()))
          return FailB(path, where, "a transform is not listed as a component; use \"transform\"");
        // Checked now because Instantiate calls the factory without testing it.
        if (!cls->factory) return FailB(path, where, "component class " + cname + " cannot be made (abstract?)");
        CompEntry ce;
        ce.cls = cls;
        if (cj.contains("enabled")) {
          if (!cj["enabled"].is_boolean()) return FailB(path, cname + ".enabled", "expected true or false");
          ce.setEnabled = true;
          ce.enabled = cj["enabled"].get<bool>();
        }
        // The slot the new component is about to take, which its id and its pending fields both
        // refer to.
        int ci = static_cast<int>(E().comps.size());
        E().comps.push_back(std::move(ce));
        if (cj.contains("id") && !AddId(cj["id"], path, cname + ".id", IdTarget{index, ci})) return false;
        if (cj.contains("fields")) {
          if (!cj["fields"].is_object()) return FailB(path, cname + ".fields", "expected an object, got " + Kind(cj["fields"]));
          pendingFields_.push_back({index, ci, &cj["fields"], cname});
        }
      }
    }

    if (j.contains("children")) {
      // Children come last for a reason: Fields2 walks pendingFields_ once in object order, so
      // everything this object queues must be in the list before its children queue theirs.
      const json& ch = j["children"];
      if (!ch.is_array()) return FailB(path, "children", "expected an array, got " + Kind(ch));
      for (size_t c = 0; c < ch.size(); ++c)
        if (!Object1(ch[c], index, path, depth + 1)) return false;
    }
    return true;
  }

  // An instance keeps the transform its template has, so asking for a kind there is only a check
  // that the template's transform is of that class or derived from it. For a plain object the
  // class is stored twice: transformClass is what Instantiate builds, and slot 0 is where fields
  // and references are looked up.
  bool SetTransformKind(int index, const ClassInfo* cls, const std::string& path, const std::string& field) {
    ObjEntry& e = table_->objects[index];
    if (e.instanceOf) {
      if (!e.comps[0].cls->IsA(*cls)) return FailB(path, field, "the instanced template's transform is a " + e.comps[0].cls->name);
      return true;
    }
    if (!cls->factory) return FailB(path, field, cls->name + " cannot be made");
    e.transformClass = cls;
    e.comps[0].cls = cls;
    return true;
  }

  bool Transform1(const json& t, int index, const std::string& path) {
    if (!t.is_object()) return FailB(path, "transform", "expected an object, got " + Kind(t));
    // A plain reference is enough in this function, because nothing in the loop adds objects to
    // the table.
    ObjEntry& e = table_->objects[index];
    // When two spellings of one value are present, the later key wins. nlohmann::json walks object
    // keys sorted by name, so "rotation" overrides "localEulerAngles" wherever they stand in the
    // text.
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      std::string field = "transform." + k;
      if (k == "kind") {
        if (!v.is_string()) return FailB(path, field, "expected a class name");
        const ClassInfo* cls = ClassInfo::Find(v.get<std::string>());
        if (!cls) return FailB(path, field, "unknown class " + v.get<std::string>());
        if (!cls->IsA(Transform::StaticClass())) return FailB(path, field, v.get<std::string>() + " is not a transform kind");
        if (!SetTransformKind(index, cls, path, field)) return false;
      } else if (k == "localPosition" || k == "position") {
        float f[3];
        if (!ReadFloats(v, 3, f)) return FailB(path, field, "expected an array of 3 numbers");
        e.pos = {f[0], f[1], f[2]};
        e.hasPos = true;
      } else if (k == "localRotation" || k == "rotation") {
        float f[4];
        if (ReadFloats(v, 4, f)) {
          Quat q{f[0], f[1], f[2], f[3]};
          // Dot(q, q) is the squared length, so this refuses quaternions shorter than about 1e-6,
          // which would be divided by almost nothing when normalised.
          if (Quat::Dot(q, q) < 1e-12f) return FailB(path, field, "a rotation quaternion cannot be zero");
          e.rot = q.Normalized();
        } else if (ReadFloats(v, 3, f)) {
          e.rot = Quat::Euler(f[0], f[1], f[2]);
        } else {
          return FailB(path, field, "expected a quaternion [x, y, z, w] or Euler degrees [x, y, z]");
        }
        e.hasRot = true;
      } else if (k == "localEulerAngles" || k == "eulerAngles") {
        float f[3];
        if (!ReadFloats(v, 3, f)) return FailB(path, field, "expected Euler degrees [x, y, z]");
        e.rot = Quat::Euler(f[0], f[1], f[2]);
        e.hasRot = true;
      } else if (k == "localScale" || k == "scale") {
        float f[3];
        if (!ReadFloats(v, 3, f)) return FailB(path, field, "expected an array of 3 numbers");
        e.scale = {f[0], f[1], f[2]};
        e.hasScale = true;
      } else if (k == "id") {
        if (!AddId(v, path, field, IdTarget{index, 0})) return false;
      } else if (k == "fields") {
        if (!v.is_object()) return FailB(path, field, "expected an object of fields");
        pendingFields_.push_back({index, 0, &v, "transform"});
      } else {
        return FailB(path, field, "unknown key");
      }
    }
    return true;
  }

  // Objects and components share one set of ids for the whole document, so an object and a
  // component cannot both be called "door".
  bool AddId(const json& v, const std::string& path, const std::string& field, IdTarget t) {
    if (!v.is_string() || v.get<std::string>().empty()) return FailB(path, field, "an id must be a non-empty string");
    std::string id = v.get<std::string>();
    if (ids_.count(id)) return FailB(path, field, "duplicate id \"" + id + "\"");
    ids_[id] = t;
    return true;
  }

  // ---------------------------------------------------------------- pass 2

  struct Pending {
    int obj;
    int comp;
    // Points into the document passed to Run, not to a copy.
    const json* fields;
    std::string label;  // "AlienProfile", "transform", "rectTransform"
  };

  bool Fields2(size_t oi) {
    // pendingFields_ is in object order; run those of this object.
    while (pendingNext_ < pendingFields_.size() && pendingFields_[pendingNext_].obj == static_cast<int>(oi)) {
      Pending& p = pendingFields_[pendingNext_++];
      ObjEntry& e = table_->objects[p.obj];
      CompEntry& ce = e.comps[p.comp];
      // Parse and its helpers take the object path for their error messages from here.
      path_ = e.path;
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        std::string fieldName = p.label + "." + it.key();
        FieldSet fs;
        fs.field = ce.cls->FindField(it.key());
        if (fs.field) {
          if (!Parse(it.value(), fs.field->type, fieldName, 0, fs.v)) return false;
        } else {
          // Properties are a fallback: a field of the same name wins.
          fs.prop = ce.cls->FindProperty(it.key());
          if (!fs.prop) return FailB(path_, fieldName, "unknown field of " + ce.cls->name);
          // ApplyProperty passes values through a temporary, and the raw byte buffer it uses for
          // simple types cannot stand in for a list object.
          if (fs.prop->type->IsList()) return FailB(path_, fieldName, "list properties cannot be set from a document");
          if (!Parse(it.value(), fs.prop->type, fieldName, 0, fs.v)) return false;
        }
        ce.sets.push_back(std::move(fs));
      }
    }
    return true;
  }

  bool WrongType(const std::string& field, const TypeInfo* t, const json& j, const std::string& expected = "") {
    std::string want = expected.empty() ? std::string(KindName(t->kind)) : expected;
    return FailB(path_, field, "wrong value type: expected " + want + ", got " + Kind(j));
  }

  // A float with a whole value is accepted, so 3.0 reads as 3 while 3.5 is refused. The bound
  // stays below 2^63, about 9.22e18, beyond which the cast to int64_t would be undefined.
  bool Integer(const json& j, int64_t& out) {
    if (j.is_number_integer()) {
      out = j.get<int64_t>();
      return true;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) {
        out = static_cast<int64_t>(d);
        return true;
      }
    }
    return false;
  }

  // Converts one JSON value to what type t asks for and marks the result in out.k. Records and
  // lists recurse, and the field name grows on the way down, so an error can name
  // "Spawner.waves[2].count" and not just the outer field.
  bool Parse(const json& j, const TypeInfo* t, const std::string& field, int depth, Val& out) {
    if (depth > kMaxDepth) return FailB(path_, field, "value nested too deeply");
    switch (t->kind) {
      case TypeKind::Bool:
        if (!j.is_boolean()) return WrongType(field, t, j, "true or false");
        out.k = Val::K::Bool;
        out.b = j.get<bool>();
        return true;
      case TypeKind::Int:
      case TypeKind::Int64: {
        out.k = Val::K::Int;
        // An integer field may also be written as {"layers": [...]}, which becomes a bit mask.
        // This returns before the range check, since LayerMask stores a value that already fits an
        // int.
        if (j.is_object() && j.size() == 1 && j.contains("layers")) return LayerMask(j["layers"], field, out);
        if (!Integer(j, out.i)) return WrongType(field, t, j, "an integer");
        if (t->kind == TypeKind::Int && (out.i < INT32_MIN || out.i > INT32_MAX))
          return FailB(path_, field, "value " + std::to_string(out.i) + " does not fit an int");
        return true;
      }
      case TypeKind::Float:
      case TypeKind::Double:
        if (!j.is_number()) return WrongType(field, t, j, "a number");
        out.k = Val::K::Float;
        out.d = j.get<double>();
        // The limit is the largest finite float. Apply narrows the double with a cast, which is
        // undefined for finite values outside the float range.
        if (t->kind == TypeKind::Float && std::isfinite(out.d) && std::fabs(out.d) > 3.4028234663852886e38)
          return FailB(path_, field, "number out of range for a float");
        return true;
      case TypeKind::String:
        if (!j.is_string()) return WrongType(field, t, j, "a string");
        out.k = Val::K::Str;
        out.s = j.get<std::string>();
        return true;
      case TypeKind::Enum: {
        out.k = Val::K::Int;
        if (j.is_string()) {
          if (!t->enumInfo->ValueOf(j.get<std::string>(), out.i))
            return FailB(path_, field, "\"" + j.get<std::string>() + "\" is not a member of " + t->enumInfo->name);
          return true;
        }
        // A number is stored as given and need not match a member of the enum.
        if (!Integer(j, out.i)) return WrongType(field, t, j, "a member name of " + t->enumInfo->name + " or a number");
        return true;
      }
      case TypeKind::Vec2:
      case TypeKind::Vec3:
      case TypeKind::Vec4:
      case TypeKind::Quat:
      case TypeKind::Color:
      case TypeKind::Rect: return Floats(j, t, field, out);
      case TypeKind::ObjectRef: return Reference(j, t, field, out);
      case TypeKind::Record: {
        const ClassInfo* cls = t->Class();
        if (!j.is_object()) return WrongType(field, t, j, "an object of " + cls->name + " fields");
        out.k = Val::K::Record;
        // Members the JSON leaves out get no entry, so Apply does not touch them and they keep the
        // value they had.
        for (auto it = j.begin(); it != j.end(); ++it) {
          std::string sub = field + "." + it.key();
          const FieldInfo* f = cls->FindField(it.key());
          if (!f) return FailB(path_, sub, "unknown field of " + cls->name);
          Val v;
          if (!Parse(it.value(), f->type, sub, depth + 1, v)) return false;
          out.fields.emplace_back(f, std::move(v));
        }
        return true;
      }
      case TypeKind::List:
      case TypeKind::Array: {
        if (!j.is_array()) return WrongType(field, t, j, "an array");
        // Tested before the resize below, which is where the memory would be taken.
        if (j.size() > kMaxListSize) return FailB(path_, field, "array too long");
        out.k = Val::K::List;
        out.items.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
          if (!Parse(j[i], t->element, field + "[" + std::to_string(i) + "]", depth + 1, out.items[i])) return false;
        return true;
      }
    }
    return FailB(path_, field, "unsupported field kind");
  }

  // Sets one bit per layer: layers 3 and 5 give 8 + 32 = 40. Naming a layer twice changes nothing,
  // and an empty array gives 0.
  bool LayerMask(const json& names, const std::string& field, Val& out) {
    if (!names.is_array()) return FailB(path_, field, "\"layers\" expects an array of layer names");
    uint32_t mask = 0;
    for (auto& n : names) {
      int l = -1;
      if (n.is_string()) l = ProjectSettings::Get().NameToLayer(n.get<std::string>());
      else if (n.is_number_integer() && n.get<int64_t>() >= 0 && n.get<int64_t>() < 32) l = static_cast<int>(n.get<int64_t>());
      if (l < 0) return FailB(path_, field, "no layer " + n.dump());
      mask |= 1u << l;
    }
    // Layer 31 sets the top bit, so a mask with it becomes negative: that layer alone is stored as
    // -2147483648. The bit pattern is what counts.
    out.i = static_cast<int32_t>(mask);
    return true;
  }

  bool Floats(const json& j, const TypeInfo* t, const std::string& field, Val& out) {
    int n = data::FloatCount(t->kind);
    out.k = Val::K::Floats;
    std::string shape = "an array of " + std::to_string(n) + " numbers";
    if (t->kind == TypeKind::Color) {
      if (j.is_string()) return HexColour(j.get<std::string>(), field, out);
      // Three numbers mean an opaque colour. The length check in ReadFloats keeps this from
      // swallowing a colour that has an alpha.
      if (ReadFloats(j, 3, out.f)) {
        out.f[3] = 1;
        return true;
      }
      if (ReadFloats(j, 4, out.f)) return true;
      // Channels left out are 0, except alpha, which is 1: {"r": 1} gives (1, 0, 0, 1).
      if (j.is_object()) return NamedFloats(j, {"r", "g", "b", "a"}, 4, field, out, 1.0f);
      return WrongType(field, t, j, "a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    }
    if (t->kind == TypeKind::Quat) {
      // Stored as written, without the normalising that a transform's rotation gets. Three bare
      // numbers are not taken as Euler angles here either; that needs the "euler" form.
      if (ReadFloats(j, 4, out.f)) return true;
      if (j.is_object() && j.size() == 1 && j.contains("euler")) {
        float e[3];
        if (!ReadFloats(j["euler"], 3, e)) return FailB(path_, field, "\"euler\" expects [x, y, z] degrees");
        Quat q = Quat::Euler(e[0], e[1], e[2]);
        out.f[0] = q.x, out.f[1] = q.y, out.f[2] = q.z, out.f[3] = q.w;
        return true;
      }
      if (j.is_object()) return NamedFloats(j, {"x", "y", "z", "w"}, 4, field, out, 0.0f);
      return WrongType(field, t, j, "a quaternion [x, y, z, w] or {\"euler\": [x, y, z]}");
    }
    if (ReadFloats(j, n, out.f)) return true;
    if (j.is_object()) {
      if (t->kind == TypeKind::Rect) return NamedFloats(j, {"x", "y", "width", "height"}, 4, field, out, 0.0f);
      return NamedFloats(j, {"x", "y", "z", "w"}, n, field, out, 0.0f);
    }
    return WrongType(field, t, j, shape);
  }

  bool NamedFloats(const json& j, std::initializer_list<const char*> names, int n, const std::string& field, Val& out,
                   float lastDefault) {
    std::vector<std::string> ns(names.begin(), names.end());
    // Cuts the names to the type's size, so a Vec2 accepts x and y and reports z as an unknown
    // component.
    ns.resize(n);
    for (int i = 0; i < n; ++i) out.f[i] = 0;
    if (n == 4) out.f[3] = lastDefault;
    for (auto it = j.begin(); it != j.end(); ++it) {
      int slot = -1;
      for (int i = 0; i < n; ++i)
        if (ns[i] == it.key()) slot = i;
      if (slot < 0) return FailB(path_, field + "." + it.key(), "unknown component");
      if (!it.value().is_number() || !data::ToFloat(it.value().get<double>(), out.f[slot]))
        return FailB(path_, field + "." + it.key(), "expected a number that fits a float");
    }
    return true;
  }

  // Reads two hex digits per channel, with i moving through the text and c through the channels.
  // "#FF8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0.
  bool HexColour(const std::string& s, const std::string& field, Val& out) {
    auto bad = [&] { return FailB(path_, field, "bad colour \"" + s + "\" (expected #RRGGBB or #RRGGBBAA)"); };
    if (s.size() != 7 && s.size() != 9) return bad();
    if (s[0] != '#') return bad();
    // Alpha for the short form; with nine characters the loop overwrites it.
    out.f[3] = 1;
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
      int v = 0;
      for (size_t k = i; k < i + 2; ++k) {
        char ch = s[k];
        int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
        if (d < 0) return bad();
        v = v * 16 + d;
      }
      out.f[c] = static_cast<float>(v) / 255.0f;
    }
    return true;
  }

  // Names are resolved while parsing, so a bad one fails here and not in Instantiate. A local
  // reference becomes a pair of table indices, because each Instantiate makes new objects for it
  // to point at. Assets and templates become handles, which all instances share.
  bool Reference(const json& j, const TypeInfo* t, const std::string& field, Val& out) {
    const ClassInfo* want = t->Class();
    if (j.is_null()) {
      out.k = Val::K::Null;
      return true;
    }
    if (!j.is_object() || j.size() != 1 || !j.begin().value().is_string())
      return WrongType(field, t, j, "null, {\"ref\": id}, {\"asset\": name} or {\"template\": name}");
    const std::string key = j.begin().key();
    const std::string name = j.begin().value().get<std::string>();
    if (key == "ref") {
      auto it = ids_.find(name);
      if (it == ids_.end()) return FailB(path_, field, "bad id: no object or component has id \"" + name + "\"");
      return LocalRef(it->second, want, name, field, out);
    }
    if (key == "asset") {
      if (want->isComponent || want->IsA(SceneObject::StaticClass()))
        return FailB(path_, field, "a " + want->name + " is not an asset; use {\"ref\": id} or {\"template\": name}");
      std::string why;
      Object* a = detail::LoadResourceQuiet(name, *want, &why);
      if (!a) return FailB(path_, field, why);
      out.k = Val::K::Asset;
      out.asset = a->handle();
      return true;
    }
    if (key == "template") {
      std::string why;
      SceneObject* root = detail::LoadTemplateQuiet(name, &why);
      if (!root) return FailB(path_, field, why);
      Object* target = nullptr;
      // The wanted class decides what the reference points to: the root itself for SceneObject or
      // Object, otherwise its transform or another component of the root.
      if (&SceneObject::StaticClass() == want || &Object::StaticClass() == want) target = root;
      else if (want->IsA(Transform::StaticClass()) && root->transform()->IsA(*want)) target = root->transform();
      else if (want->isComponent) target = root->GetComponent(*want);
      if (!target) return FailB(path_, field, "template \"" + name + "\" has no " + want->name + " on its root");
      out.k = Val::K::Asset;
      out.asset = target->handle();
      return true;
    }
    return FailB(path_, field, "unknown reference kind \"" + key + "\" (use ref, asset or template)");
  }

  // Turns an id into an object index and, where a component is wanted, a slot. Leaving out.comp at
  // its default of -1 means the object itself, which is how LocalTarget reads it.
  bool LocalRef(IdTarget target, const ClassInfo* want, const std::string& id, const std::string& field, Val& out) {
    const ObjEntry& e = table_->objects[target.obj];
    out.k = Val::K::Local;
    out.obj = target.obj;
    bool wantsObject = want == &SceneObject::StaticClass();
    bool anything = want == &Object::StaticClass();
    if (target.comp < 0) {
      if (wantsObject || anything) return true;
      if (!want->isComponent) return FailB(path_, field, "id \"" + id + "\" names a scene object, not a " + want->name);
      // The first match in slot order wins and derived classes count, so a field that accepts
      // every component class gets slot 0, the transform.
      for (size_t c = 0; c < e.comps.size(); ++c)
        if (e.comps[c].cls->IsA(*want)) {
          out.comp = static_cast<int32_t>(c);
          return true;
        }
      return FailB(path_, field, "id \"" + id + "\" names object " + e.path + ", which has no " + want->name);
    }
    const ClassInfo* has = e.comps[target.comp].cls;
    if (wantsObject) return true;  // a component's id stands for its object where an object is wanted
    if (anything || has->IsA(*want)) {
      out.comp = target.comp;
      return true;
    }
    // Another kind of component on the same object (a behaviour's id where its transform is
    // wanted): the object's first component of the wanted class.
    if (want->isComponent)
      for (size_t c = 0; c < e.comps.size(); ++c)
        if (e.comps[c].cls->IsA(*want)) {
          out.comp = static_cast<int32_t>(c);
          return true;
        }
    return FailB(path_, field, "id \"" + id + "\" names a " + has->name + " on " + e.path + ", which has no " + want->name);
  }

  std::string file_;
  ParseError* err_ = nullptr;
  std::unique_ptr<DocumentTable::Impl> table_;
  std::unordered_map<std::string, IdTarget> ids_;
  std::vector<Pending> pendingFields_;
  // Moves forward only, so Run must call Fields2 for the objects in ascending order.
  size_t pendingNext_ = 0;
  std::string path_;
};

// ------------------------------------------------------------------ applying values

struct Made {
  // What one Instantiate call has built, with the same indices as the table's objects and their
  // comps. A component that could not be matched stays as a null slot, so later indices do not
  // shift.
  std::vector<SceneObject*> objects;
  std::vector<std::vector<Component*>> comps;
};

// Gives null for an index outside what was built, and Apply then clears the reference.
Object* LocalTarget(const Val& v, const Made& m) {
  if (v.obj < 0 || static_cast<size_t>(v.obj) >= m.objects.size()) return nullptr;
  if (v.comp < 0) return m.objects[v.obj];
  const auto& cs = m.comps[v.obj];
  return static_cast<size_t>(v.comp) < cs.size() ? cs[v.comp] : nullptr;
}

// Writes a parsed value into raw memory. addr must point to a live value of exactly type t,
// because the type picks the cast. Parse has already made sure that v holds the matching kind.
void Apply(const Val& v, const TypeInfo* t, void* addr, const Made& m) {
  switch (t->kind) {
    case TypeKind::Bool: *static_cast<bool*>(addr) = v.b; break;
    case TypeKind::Int: *static_cast<int*>(addr) = static_cast<int>(v.i); break;
    case TypeKind::Int64: *static_cast<int64_t*>(addr) = v.i; break;
    case TypeKind::Float: *static_cast<float*>(addr) = static_cast<float>(v.d); break;
    case TypeKind::Double: *static_cast<double*>(addr) = v.d; break;
    case TypeKind::String: *static_cast<std::string*>(addr) = v.s; break;
    // Enums differ in size, so the type's own setter does the write.
    case TypeKind::Enum: t->setEnum(addr, v.i); break;
    case TypeKind::Vec2:
    case TypeKind::Vec3:
    case TypeKind::Vec4:
    case TypeKind::Quat:
    case TypeKind::Color:
    case TypeKind::Rect: {
      // These types are written as a plain run of floats in the order Floats filled them, for
      // example x, y, z, w for a Quat.
      float* p = static_cast<float*>(addr);
      for (int i = 0; i < data::FloatCount(t->kind); ++i) p[i] = v.f[i];
      break;
    }
    case TypeKind::ObjectRef: {
      // Written through the common base, so the class of the target is not checked again;
      // Reference did that while parsing.
      auto* r = static_cast<RefBase*>(addr);
      if (v.k == Val::K::Local) {
        Object* o = LocalTarget(v, m);
        r->SetHandle(o ? o->handle() : Handle{});
      } else if (v.k == Val::K::Asset) {
        r->SetHandle(v.asset);
      } else {
        r->SetHandle(Handle{});
      }
      break;
    }
    case TypeKind::Record:
      for (auto& [f, fv] : v.fields) Apply(fv, f->type, f->address(addr), m);
      break;
    case TypeKind::List:
    case TypeKind::Array:
      // The list takes the document's length first, because element addresses are only good once
      // the size is final.
      t->resize(addr, v.items.size());
      for (size_t i = 0; i < v.items.size(); ++i) {
        // There is no address for a packed std::vector<bool> element, so a null result here means
        // a bool that has to be written by index.
        void* e = t->at(addr, i);
        if (e)
          Apply(v.items[i], t->element, e, m);
        else
          data::WriteBoolListElement(t, addr, i, v.items[i].b);
      }
      break;
  }
}

// Properties go through their setter with a temporary of the property's type.
void ApplyProperty(const PropertyInfo& p, const Val& v, Object* target, const Made& m) {
  // The setter reads its value through an untyped pointer, so the temporary must be a real object
  // of the right kind. Strings, references and records therefore get their own cases, and the
  // default case handles types that plain zeroed bytes can represent.
  void* inst = static_cast<void*>(target);
  const TypeInfo* t = p.type;
  switch (t->kind) {
    case TypeKind::String: {
      std::string s;
      Apply(v, t, &s, m);
      p.set(inst, &s);
      return;
    }
    case TypeKind::ObjectRef: {
      Ref<Object> r;
      Apply(v, t, &r, m);
      p.set(inst, &r);
      return;
    }
    case TypeKind::Record: {
      const ClassInfo* cls = t->Class();
      void* rec = cls->newRecord();
      if (p.get) p.get(inst, rec);  // start from the current value: only named fields change
      Apply(v, t, rec, m);
      p.set(inst, rec);
      // The record came from newRecord as an untyped pointer, so its class has to destroy it.
      cls->deleteRecord(rec);
      return;
    }
    default: {
      alignas(16) unsigned char buf[64] = {};
      // Keeps Apply and the setter from going past the end of the buffer.
      if (t->size > sizeof(buf)) return;
      Apply(v, t, buf, m);
      p.set(inst, buf);
      return;
    }
  }
}

}  // namespace

// Leaves the table unchanged, so each call yields a separate set of objects. The returned pointers
// do not own anything: AdoptRoot takes over the roots.
std::vector<SceneObject*> DocumentTable::Instantiate(Scene* scene) const {
  const auto& objs = impl_->objects;
  Made m;
  m.objects.resize(objs.size(), nullptr);
  m.comps.resize(objs.size());
  // Holds the roots until they are adopted. Children are created under their parent and need no
  // owner here.
  std::vector<std::unique_ptr<SceneObject>> roots;

  // Objects and components first, so references between them can be set afterwards.
  for (size_t i = 0; i < objs.size(); ++i) {
    const ObjEntry& e = objs[i];
    SceneObject* o = nullptr;
    SceneObject* parent = e.parent >= 0 ? m.objects[e.parent] : nullptr;
    if (e.instanceOf) {
      // The handle is resolved on each call, because the template may have gone since the document
      // was parsed.
      auto* tpl = static_cast<SceneObject*>(Object::Resolve(e.instanceOf));
      if (tpl) {
        if (parent) {
          o = Cloner::Make(tpl, nullptr, nullptr, parent->transform(), Cloner::Placement::KeepLocal);
        } else {
          roots.push_back(Cloner::CloneDetached(tpl));
          o = roots.back().get();
        }
      }
    }
    if (!o) {  // a plain object (or the template was cleared meanwhile)
      if (parent) {
        o = SceneObject::Create(e.name, parent->transform());
      } else {
        roots.push_back(std::make_unique<SceneObject>());
        o = roots.back().get();
      }
      // The replacement has to happen before the transform and the component count are read below.
      // The cast holds because both callers of SetTransformKind first check that the class derives
      // from Transform.
      if (e.transformClass && e.transformClass != &Transform::StaticClass())
        o->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(e.transformClass->factory().release())));
    }
    o->SetName(e.name);
    if (!e.active) o->SetActive(false);
    else if (!o->activeSelf()) o->SetActive(true);
    o->SetLayer(e.layer);
    o->SetTag(e.tag);
    Transform* t = o->transform();
    // A copy keeps the template's placement except for what the document names. With only
    // "position" given, the rotation and scale stay as the template has them.
    if (!e.instanceOf || e.hasPos) t->SetLocalPosition(e.pos);
    if (!e.instanceOf || e.hasRot) t->SetLocalRotation(e.rot);
    if (!e.instanceOf || e.hasScale) t->SetLocalScale(e.scale);

    auto& cs = m.comps[i];
    // Counted before any component is added, so slots below this number are those the object came
    // with.
    size_t existing = o->componentCount();
    for (size_t c = 0; c < e.comps.size(); ++c) {
      const CompEntry& ce = e.comps[c];
      Component* comp = nullptr;
      if (!ce.fromDocument) {
        // If the template vanished and a plain object took its place, its extra components have no
        // counterpart. They become null here and are passed over when fields are set.
        comp = c < existing ? o->componentAt(c) : nullptr;
      } else {
        std::unique_ptr<Object> made = ce.cls->factory();
        comp = o->AddComponentInstance(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
      }
      if (comp && ce.setEnabled) comp->SetEnabled(ce.enabled);
      cs.push_back(comp);
    }
    m.objects[i] = o;
  }

  // Every object and component now exists, so a reference may point to an entry later in the
  // table, or in another root.
  for (size_t i = 0; i < objs.size(); ++i) {
    const ObjEntry& e = objs[i];
    for (size_t c = 0; c < e.comps.size(); ++c) {
      Component* comp = m.comps[i][c];
      if (!comp) continue;
      for (const FieldSet& fs : e.comps[c].sets) {
        // Field addresses are worked out from the Object base, hence the cast to Object* before
        // void*. Going straight from Component* could give another address if the base does not
        // sit at the start.
        if (fs.field)
          Apply(fs.v, fs.field->type, fs.field->address(static_cast<void*>(static_cast<Object*>(comp))), m);
        else if (fs.prop)
          ApplyProperty(*fs.prop, fs.v, comp, m);
      }
    }
  }

  std::vector<SceneObject*> out;
  out.reserve(roots.size());
  // Runs only after the fields of all roots are set: adopting a root into a live scene activates
  // it at once, and its components may then follow references into the other roots.
  for (auto& r : roots) {
    SceneObject* raw = r.get();
    World::Get().AdoptRoot(scene, std::move(r));
    out.push_back(raw);
  }
  return out;
}

// ------------------------------------------------------------------ data assets

namespace detail {

// {"class": "PunchScriptable", "fields": {...}}: an instance of a registered data asset class.
std::unique_ptr<Object> ParseDataAsset(const std::string& text, const std::string& fileLabel, const ClassInfo& base,
                                       DocumentError* error) {
  EnsureProjectSettings();  // layer masks by name
  // Takes the messages when the caller passes no error, so the code below can write to err without
  // testing for null.
  DocumentError scratch;
  DocumentError& err = error ? *error : scratch;
  err = DocumentError{};
  err.file = fileLabel;
  json doc;
  if (!ParseJsonForDocument(text, doc, err.message)) return nullptr;
  if (!doc.is_object()) {
    err.message = "a data asset must be a JSON object";
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "class" && it.key() != "fields") {
      err.field = it.key();
      err.message = "unknown key";
      return nullptr;
    }
  if (!doc.contains("class") || !doc["class"].is_string()) {
    err.field = "class";
    err.message = "missing \"class\"";
    return nullptr;
  }
  std::string cname = doc["class"].get<std::string>();
  const ClassInfo* cls = ClassInfo::Find(cname);
  if (!cls) {
    err.field = "class";
    err.message = "unknown class " + cname;
    return nullptr;
  }
  // The test against base guarantees that the caller gets the kind of asset it asked for.
  if (!cls->isObject || !cls->IsA(base) || !cls->factory) {
    err.field = "class";
    err.message = cname + " is not a data asset class that can be made";
    return nullptr;
  }
  // Owned by the unique_ptr from the start, so a failure in the fields below discards the new
  // asset.
  std::unique_ptr<Object> obj = cls->factory();
  if (doc.contains("fields")) {
    const json& fields = doc["fields"];
    if (!fields.is_object()) {
      err.field = "fields";
      err.message = "expected an object of fields";
      return nullptr;
    }
    Parser p(fileLabel);
    ParseError pe;
    std::vector<FieldVal> vals;
    if (!p.AssetFields(fields, *cls, pe, vals)) {
      err.field = pe.field;
      err.message = pe.message;
      return nullptr;
    }
    // Empty, because asset fields cannot contain local references and Apply has nothing to look up
    // in it.
    Made none;
    for (auto& [f, v] : vals) Apply(v, f->type, f->address(static_cast<void*>(obj.get())), none);
  }
  return obj;
}

}  // namespace detail

// ------------------------------------------------------------------ entry points

std::shared_ptr<const DocumentTable> ParseDocumentText(const std::string& text, const std::string& fileLabel,
                                                       DocumentError* error) {
  // Must come before parsing, which checks tags and layer names against the project settings.
  EnsureProjectSettings();
  DocumentError scratch;
  DocumentError& err = error ? *error : scratch;
  // Clears what an earlier call may have left in the caller's error.
  err = DocumentError{};
  err.file = fileLabel;
  json doc;
  if (!ParseJsonForDocument(text, doc, err.message)) return nullptr;
  Parser p(fileLabel);
  ParseError pe;
  auto impl = p.Run(doc, pe);
  if (!impl) {
    err.path = pe.path;
    err.field = pe.field;
    err.message = pe.message.empty() ? "unreadable document" : pe.message;
    return nullptr;
  }
  return std::make_shared<DocumentTable>(std::move(impl), fileLabel);
}

std::shared_ptr<const DocumentTable> ParseDocumentFile(const std::filesystem::path& file, DocumentError* error) {
  // Binary mode keeps the bytes as they are on disk. Windows line endings do no harm, since JSON
  // counts a carriage return as white space.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) {
      *error = DocumentError{};
      error->file = file.string();
      error->message = "missing file";
    }
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseDocumentText(ss.str(), file.string(), error);
}

}  // namespace engine
