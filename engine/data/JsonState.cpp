/*
 * Turns reflected objects and records into JSON text and applies JSON text onto existing ones,
 * driven by the field tables in ClassInfo and TypeInfo. Writing recurses between WriteRecord and
 * WriteValue to build a json tree, which the public functions dump to a string. Reading parses the
 * whole text first, then Reader recurses between Record and Value, converting each entry straight
 * into the target's memory. Reading is an overlay: fields the text leaves out keep their values,
 * and the first error stops the walk with its field path, leaving earlier fields changed.
 */
#include "engine/data/JsonState.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

#include "engine/core/Reflection.h"
#include "engine/data/ValueAccess.h"

namespace engine {

using nlohmann::json;

namespace {

// Lists use up levels as well: for a record in a list in an outermost record, the list is at depth
// 1, the element at 2 and the element's fields at 3.
constexpr int kMaxDepth = 64;  // records inside records: deeper than any real data

json WriteValue(const TypeInfo* t, const void* addr, int depth);

// Past the limit the result is an empty object, because the writer has no way to report an error.
json WriteRecord(const ClassInfo& cls, const void* addr, int depth) {
  json o = json::object();
  if (depth > kMaxDepth) return o;
  // The accessor takes a non-const address, hence the cast; the writer only reads through it.
  for (const FieldInfo* f : cls.AllFields()) o[f->name] = WriteValue(f->type, f->address(const_cast<void*>(addr)), depth + 1);
  return o;
}

json WriteValue(const TypeInfo* t, const void* addr, int depth) {
  switch (t->kind) {
    case TypeKind::Bool: return *static_cast<const bool*>(addr);
    case TypeKind::Int: return *static_cast<const int*>(addr);
    case TypeKind::Int64: return *static_cast<const int64_t*>(addr);
    case TypeKind::Float: return *static_cast<const float*>(addr);
    case TypeKind::Double: return *static_cast<const double*>(addr);
    case TypeKind::String: return *static_cast<const std::string*>(addr);
    // Enums go out as their number, not their name; the reader accepts both.
    case TypeKind::Enum: return t->getEnum(addr);
    case TypeKind::Vec2:
    case TypeKind::Vec3:
    case TypeKind::Vec4:
    case TypeKind::Quat:
    case TypeKind::Color:
    case TypeKind::Rect: {
      json a = json::array();
      // Relies on these types being laid out as consecutive floats, in the same order the reader
      // fills them.
      const float* p = static_cast<const float*>(addr);
      for (int i = 0; i < data::FloatCount(t->kind); ++i) a.push_back(p[i]);
      return a;
    }
    case TypeKind::ObjectRef: {
      const auto* r = static_cast<const RefBase*>(addr);
      // A reference to a destroyed object is none, as the field itself reads.
      int64_t id = r->object() ? r->handle().ToId() : 0;
      return json{{"instanceId", id}};
    }
    case TypeKind::Record: return WriteRecord(*t->Class(), addr, depth);
    case TypeKind::List:
    case TypeKind::Array: {
      json a = json::array();
      size_t n = t->count(addr);
      for (size_t i = 0; i < n; ++i) {
        void* e = t->at(const_cast<void*>(addr), i);
        if (!e) {  // lists of bool have no element addresses
          a.push_back(data::ReadBoolListElement(t, addr, i));
          continue;
        }
        a.push_back(WriteValue(t->element, e, depth + 1));
      }
      return a;
    }
  }
  return nullptr;
}

// Carries the caller's error pointer, which may be null, through the recursion. Every method
// returns false on failure, so one bad value unwinds the whole read.
struct Reader {
  std::string* error;
  bool Fail(const std::string& where, const std::string& what) {
    if (error) *error = where + ": " + what;
    return false;
  }

  // Booleans count as 1 and 0, so true is accepted for an int or float field.
  bool Number(const json& j, const std::string& where, double& out) {
    if (j.is_number()) {
      out = j.get<double>();
      return true;
    }
    if (j.is_boolean()) {
      out = j.get<bool>() ? 1 : 0;
      return true;
    }
    return Fail(where, "expected a number, got " + std::string(j.type_name()));
  }

  bool Value(const json& j, const TypeInfo* t, void* addr, const std::string& where, int depth) {
    if (depth > kMaxDepth) return Fail(where, "nested too deeply");
    double d = 0;
    switch (t->kind) {
      case TypeKind::Bool:
        if (j.is_boolean()) {
          *static_cast<bool*>(addr) = j.get<bool>();
          return true;
        }
        // Any non-zero integer is true, so 2 reads as true, but 1.0 is refused because it is not
        // an integer token.
        if (j.is_number_integer()) {
          *static_cast<bool*>(addr) = j.get<int64_t>() != 0;
          return true;
        }
        return Fail(where, "expected true or false, got " + std::string(j.type_name()));
      case TypeKind::Int:
      case TypeKind::Int64: {
        if (!Number(j, where, d)) return false;
        int64_t v;
        // Integers are taken directly, since a double is exact only up to 2^53: 9007199254740993
        // would come back as 9007199254740992. Other numbers are cut toward zero, so 2.9 gives 2
        // and -2.9 gives -2.
        if (j.is_number_integer()) {
          v = j.get<int64_t>();
        } else {
          // The range check must come before the cast, as converting a double that does not fit in
          // an int64_t is undefined.
          if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return Fail(where, "number out of range");
          v = static_cast<int64_t>(d);
        }
        if (t->kind == TypeKind::Int) {
          if (v < INT32_MIN || v > INT32_MAX) return Fail(where, "number out of range for an int");
          *static_cast<int*>(addr) = static_cast<int>(v);
        } else {
          *static_cast<int64_t*>(addr) = v;
        }
        return true;
      }
      case TypeKind::Float:
        // Null cannot tell the two apart, so an infinity that was written comes back as NaN.
        if (j.is_null()) {  // the writer turns NaN and infinities into null
          *static_cast<float*>(addr) = std::numeric_limits<float>::quiet_NaN();
          return true;
        }
        if (!Number(j, where, d)) return false;
        if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) return Fail(where, "number out of range for a float");
        *static_cast<float*>(addr) = static_cast<float>(d);
        return true;
      case TypeKind::Double:
        if (j.is_null()) {
          *static_cast<double*>(addr) = std::numeric_limits<double>::quiet_NaN();
          return true;
        }
        if (!Number(j, where, d)) return false;
        *static_cast<double*>(addr) = d;
        return true;
      case TypeKind::String:
        if (!j.is_string()) return Fail(where, "expected a string, got " + std::string(j.type_name()));
        *static_cast<std::string*>(addr) = j.get<std::string>();
        return true;
      case TypeKind::Enum: {
        if (j.is_string()) {
          int64_t v;
          if (!t->enumInfo->ValueOf(j.get<std::string>(), v))
            return Fail(where, "\"" + j.get<std::string>() + "\" is not a member of " + t->enumInfo->name);
          t->setEnum(addr, v);
          return true;
        }
        if (!j.is_number_integer()) return Fail(where, "expected an enumeration number");
        t->setEnum(addr, j.get<int64_t>());
        return true;
      }
      case TypeKind::Vec2:
      case TypeKind::Vec3:
      case TypeKind::Vec4:
      case TypeKind::Quat:
      case TypeKind::Color:
      case TypeKind::Rect: {
        int n = data::FloatCount(t->kind);
        if (!j.is_array() || static_cast<int>(j.size()) != n)
          return Fail(where, "expected an array of " + std::to_string(n) + " numbers");
        // Gathered here first so that a bad element leaves the field untouched: [1, 2, "x"] for a
        // Vec3 changes nothing. The buffer must hold the largest FloatCount of the kinds above.
        float tmp[4];
        for (int i = 0; i < n; ++i) {
          if (!j[i].is_number() || !data::ToFloat(j[i].get<double>(), tmp[i]))
            return Fail(where, "expected an array of " + std::to_string(n) + " numbers");
        }
        float* p = static_cast<float*>(addr);
        for (int i = 0; i < n; ++i) p[i] = tmp[i];
        return true;
      }
      case TypeKind::ObjectRef: {
        auto* r = static_cast<RefBase*>(addr);
        if (j.is_null()) {
          r->SetHandle(Handle{});
          return true;
        }
        // The contains test has to precede the lookup, because operator[] on a const json requires
        // the key to exist.
        if (!j.is_object() || !j.contains("instanceId") || !j["instanceId"].is_number_integer())
          return Fail(where, "expected {\"instanceId\": N}");
        Handle h = Handle::FromId(j["instanceId"].get<int64_t>());
        // Only accept an object of the field's class, so a typed Ref never holds a stranger.
        Object* o = Object::Resolve(h);
        const ClassInfo* want = t->Class();
        if (o && want && !o->IsA(*want))
          return Fail(where, "object " + std::to_string(h.ToId()) + " is a " + o->GetClass().name + ", not a " +
                                 want->name);
        // An id that resolves to no object clears the reference without an error, whereas an
        // object of the wrong class fails above and keeps the old handle.
        r->SetHandle(o ? h : Handle{});
        return true;
      }
      case TypeKind::Record: return Record(j, *t->Class(), addr, where, depth);
      case TypeKind::List:
      case TypeKind::Array: {
        if (!j.is_array()) return Fail(where, "expected an array, got " + std::string(j.type_name()));
        // Sized before any element is read, since elements are filled in place. If element 2
        // fails, the new size and elements 0 and 1 remain.
        t->resize(addr, j.size());
        for (size_t i = 0; i < j.size(); ++i) {
          std::string w = where + "[" + std::to_string(i) + "]";
          void* e = t->at(addr, i);
          // No address means a list of bool, set through a helper. Only true and false are
          // accepted here, unlike a plain bool field, which also takes integers.
          if (!e) {
            if (!j[i].is_boolean()) return Fail(w, "expected true or false");
            data::WriteBoolListElement(t, addr, i, j[i].get<bool>());
            continue;
          }
          if (!Value(j[i], t->element, e, w, depth + 1)) return false;
        }
        return true;
      }
    }
    return Fail(where, "unsupported field kind");
  }

  // Walks the JSON's keys, not the class's fields, which is why omitted fields are kept and an
  // unknown key is an error. nlohmann's json iterates keys in sorted order, so fields are applied
  // in that order, not as the text lists them.
  bool Record(const json& j, const ClassInfo& cls, void* addr, const std::string& where, int depth) {
    if (!j.is_object()) return Fail(where, "expected an object, got " + std::string(j.type_name()));
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldInfo* f = cls.FindField(it.key());
      // Builds the path used in errors, such as "stats.items[2].name"; the outermost call passes
      // an empty path, so top-level keys get no leading dot.
      std::string w = where.empty() ? it.key() : where + "." + it.key();
      if (!f) return Fail(w, "no such field in " + cls.name);
      if (!Value(it.value(), f->type, f->address(addr), w, depth + 1)) return false;
    }
    return true;
  }
};

}  // namespace

std::string ToJson(const Object* component) {
  if (!component) return "{}";
  // Field addresses are worked out from this pointer, so it must be the Object address, the same
  // base FromJsonOverwrite passes.
  return WriteRecord(component->GetClass(), static_cast<const void*>(component), 0).dump();
}

std::string RecordToJson(const ClassInfo& cls, const void* instance) {
  if (!instance) return "{}";
  return WriteRecord(cls, instance, 0).dump();
}

// Applies the text to a record in place; *error is written only on failure.
bool RecordFromJsonOverwrite(const std::string& text, const ClassInfo& cls, void* instance, std::string* error) {
  if (!instance) {
    if (error) *error = "no target";
    return false;
  }
  json j;
  std::string why;
  // Parsing finishes before the target is touched, so malformed text changes nothing.
  if (!ParseJsonText(text, j, &why)) {
    if (error) *error = "malformed JSON: " + why;
    return false;
  }
  Reader r{error};
  return r.Record(j, cls, instance, "", 0);
}

// Uses the object's runtime class, so fields of the derived type are found through a plain Object
// pointer.
bool FromJsonOverwrite(const std::string& text, Object* component, std::string* error) {
  if (!component) {
    if (error) *error = "no target";
    return false;
  }
  return RecordFromJsonOverwrite(text, component->GetClass(), static_cast<void*>(component), error);
}

}  // namespace engine
