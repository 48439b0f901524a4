#pragma once
// One member table per class.
//
// Every component, record, data asset and enumeration declares its table once, next to the
// class. Everything that works by name reads that one table: template loading, the JSON state
// copy, member paths and overrides of the character pool, callback lists and the validator.
//
// In the class body:   SMK_CLASS(Foo, Base)            (Base: engine::Object-derived, or void for records)
// In one .cpp:         SMK_REGISTER(Foo, "Full.Name.Foo") { r.Field("speed", &Foo::speed); ... }
//                      (and, in a game folder, Foo::StaticClass() in its RegisterTypes.cpp)
// For an enumeration:  SMK_ENUM(PunchType, "Full.Name.PunchType", Simple, SpiderMan, ...)
//
// Fields are copied when an object is copied and are what templates set; anything not
// registered is run-time state and starts from the class's default on a copy.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class ClassInfo;
struct TypeInfo;

enum class TypeKind : uint8_t {
  Bool, Int, Int64, Float, Double, String, Enum,
  Vec2, Vec3, Vec4, Quat, Color, Rect,
  ObjectRef,  // Ref<T>: scene object, component or asset
  Record,     // a plain registered struct held by value
  List,       // std::vector<T>, a growable list
  Array,      // std::vector<T>, a fixed-size array that a resize replaces
};

const char* KindName(TypeKind k);

struct EnumInfo {
  std::string name;
  std::string fullName;
  std::vector<std::pair<std::string, int64_t>> members;
  // The member's exact name, or empty when no member has that value.
  const std::string& NameOf(int64_t value) const;
  bool ValueOf(std::string_view memberName, int64_t& out) const;
  bool Has(int64_t value) const;
};

struct TypeInfo {
  TypeKind kind{};
  std::string name;
  size_t size = 0;
  bool valueType = true;  // a value type: walking into a copy of it would change nothing
  bool containsRefs = false;
  const EnumInfo* enumInfo = nullptr;  // Enum
  const ClassInfo& (*classInfo)() = nullptr;  // Record and ObjectRef target
  const TypeInfo* element = nullptr;   // List and Array

  void (*copy)(void* dst, const void* src) = nullptr;
  void (*reset)(void* dst) = nullptr;  // assign the type's default value

  // List and Array only
  size_t (*count)(const void* list) = nullptr;
  void (*resize)(void* list, size_t n) = nullptr;
  void* (*at)(void* list, size_t i) = nullptr;

  // Enum only: read/write the value as a number whatever the underlying size
  int64_t (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int64_t) = nullptr;

  const ClassInfo* Class() const { return classInfo ? &classInfo() : nullptr; }
  bool IsList() const { return kind == TypeKind::List || kind == TypeKind::Array; }
};

struct FieldInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  void* (*address)(void* instance) = nullptr;  // instance: Object* for object classes, else the record
  const ClassInfo* owner = nullptr;
  template <class T>
  T& Get(void* instance) const { return *static_cast<T*>(address(instance)); }
};

// A method bound by name: no argument, or one bool/int/float/string/object argument.
enum class ArgKind : uint8_t { None, Bool, Int, Float, String, Object };
using Arg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Object*, const Arg&)> invoke;
};

// A writable property: typed accessors working on a value of `type`.
struct PropertyInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  std::function<void(void* instance, const void* value)> set;
  std::function<void(void* instance, void* out)> get;  // may be empty
};

class ClassInfo {
 public:
  std::string name;      // simple name, no namespace
  std::string fullName;  // with namespace, dot separated
  const ClassInfo* base = nullptr;
  bool isObject = false;     // derives from engine::Object
  bool isComponent = false;  // derives from engine::Component
  bool isAbstract = false;
  bool valueType = false;    // records: a struct copied by value (Vector-like)
  size_t size = 0;
  std::function<std::unique_ptr<Object>()> factory;  // object classes that can be made
  std::function<void*()> newRecord;                  // records: heap instance (tests, tools)
  std::function<void(void*)> deleteRecord;
  void (*copyRecord)(void* dst, const void* src) = nullptr;

  // Which per-frame steps the class overrides, so idle components cost nothing.
  bool hasFrameStep = false, hasFixedStep = false, hasLateFrameStep = false;
  // Whether it overrides a contact or trigger begin handler (the others are not called).
  bool hearsContacts = false;

  std::vector<FieldInfo> fields;        // own fields, in declaration order
  std::vector<PropertyInfo> properties;  // own writable properties
  std::vector<MethodInfo> methods;       // own bindable methods

  bool IsA(const ClassInfo& other) const;
  // Own class first, then up the base chain.
  const FieldInfo* FindField(std::string_view n) const;
  const PropertyInfo* FindProperty(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  // Every field of the chain, base-class fields first (computed once).
  const std::vector<const FieldInfo*>& AllFields() const;
  bool ContainsRefs() const;

  // Registry: by full name, or by simple name (first registered wins on clashes).
  static const ClassInfo* Find(std::string_view nameOrFullName);
  static std::vector<const ClassInfo*> All();
  static void Register(ClassInfo* c);

 private:
  mutable int containsRefs_ = -1;
  mutable bool allFieldsReady_ = false;
  mutable std::vector<const FieldInfo*> allFields_;
};

const std::vector<const EnumInfo*>& AllEnums();
const EnumInfo* FindEnum(std::string_view nameOrFullName);
void RegisterEnum(const EnumInfo* e);

// ---------------------------------------------------------------- type descriptors

template <class T, class = void>
struct TypeOfImpl;

template <class T>
const TypeInfo& TypeOf() {
  return TypeOfImpl<T>::Get();
}

namespace detail {
template <class T>
TypeInfo MakeBasic(TypeKind k, const char* name) {
  TypeInfo t;
  t.kind = k;
  t.name = name;
  t.size = sizeof(T);
  t.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
  t.reset = [](void* d) { *static_cast<T*>(d) = T{}; };
  return t;
}
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T, class = void>
struct HasStaticClass : std::false_type {};
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using type = T;
  using owner = C;
};
template <class T>
struct HasStaticClass<T, std::void_t<decltype(T::StaticClass())>> : std::true_type {};

template <class V>
TypeInfo MakeList(bool array) {
  using E = typename V::value_type;
  TypeInfo t;
  t.kind = array ? TypeKind::Array : TypeKind::List;
  t.element = &TypeOf<E>();
  t.name = (array ? "" : "List<") + t.element->name + (array ? "[]" : ">");
  t.size = sizeof(V);
  t.valueType = false;
  t.containsRefs = t.element->containsRefs;
  t.copy = [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); };
  t.reset = [](void* d) { static_cast<V*>(d)->clear(); };
  t.count = [](const void* l) { return static_cast<const V*>(l)->size(); };
  t.resize = [](void* l, size_t n) { static_cast<V*>(l)->resize(n); };
  t.at = [](void* l, size_t i) -> void* {
    if constexpr (std::is_same_v<E, bool>) {
      return nullptr;  // std::vector<bool> has no element addresses: not supported
    } else {
      return &(*static_cast<V*>(l))[i];
    }
  };
  return t;
}

// Class of a Ref target: registered object classes report their table; capability
// interfaces and Object itself report the root object class.
template <class T>
const ClassInfo& RefTargetClass() {
  if constexpr (HasStaticClass<T>::value)
    return T::StaticClass();
  else
    return Object::StaticClass();
}
}  // namespace detail

#define SMK_BASIC_TYPE(T, K, N)                                   \
  template <>                                                     \
  struct TypeOfImpl<T> {                                          \
    static const TypeInfo& Get() {                                \
      static const TypeInfo t = detail::MakeBasic<T>(TypeKind::K, N); \
      return t;                                                   \
    }                                                             \
  };
SMK_BASIC_TYPE(bool, Bool, "bool")
SMK_BASIC_TYPE(int, Int, "int")
SMK_BASIC_TYPE(int64_t, Int64, "long")
SMK_BASIC_TYPE(float, Float, "float")
SMK_BASIC_TYPE(double, Double, "double")
SMK_BASIC_TYPE(std::string, String, "string")
SMK_BASIC_TYPE(Vec2, Vec2, "Vector2")
SMK_BASIC_TYPE(Vec3, Vec3, "Vector3")
SMK_BASIC_TYPE(Vec4, Vec4, "Vector4")
SMK_BASIC_TYPE(Quat, Quat, "Quaternion")
SMK_BASIC_TYPE(Color, Color, "Color")
SMK_BASIC_TYPE(Rect, Rect, "Rect")
#undef SMK_BASIC_TYPE

template <class T>
struct TypeOfImpl<T, std::enable_if_t<detail::IsRef<T>::value>> {
  static const TypeInfo& Get() {
    static const TypeInfo t = [] {
      using Target = typename T::element_type;
      TypeInfo r;
      r.kind = TypeKind::ObjectRef;
      r.size = sizeof(T);
      r.valueType = false;
      r.containsRefs = true;
      r.classInfo = &detail::RefTargetClass<Target>;
      r.name = "Ref";
      r.copy = [](void* d, const void* s) { *static_cast<RefBase*>(d) = *static_cast<const RefBase*>(s); };
      r.reset = [](void* d) { static_cast<RefBase*>(d)->SetHandle(Handle{}); };
      return r;
    }();
    return t;
  }
};

template <class T>
struct TypeOfImpl<T, std::enable_if_t<detail::IsVector<T>::value>> {
  static const TypeInfo& Get() {
    static const TypeInfo t = detail::MakeList<T>(false);
    return t;
  }
};
// Arrays are std::vector too; the field registration says which one a member is.
template <class V>
const TypeInfo& ArrayTypeOf() {
  static const TypeInfo t = detail::MakeList<V>(true);
  return t;
}

// Registered records (structs with SMK_CLASS(Foo, void))
template <class T>
struct TypeOfImpl<T, std::enable_if_t<std::is_class_v<T> && detail::HasStaticClass<T>::value &&
                                      !std::is_base_of_v<Object, T>>> {
  static const TypeInfo& Get() {
    static const TypeInfo t = [] {
      TypeInfo r;
      r.kind = TypeKind::Record;
      r.size = sizeof(T);
      r.classInfo = &T::StaticClass;
      r.name = T::SimpleName();
      r.valueType = T::kValueType;
      r.containsRefs = true;  // refined lazily by ClassInfo::ContainsRefs
      r.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
      r.reset = [](void* d) { *static_cast<T*>(d) = T{}; };
      return r;
    }();
    return t;
  }
};

// Enumerations declared with SMK_ENUM (found through SmkEnumInfo by argument lookup)
template <class T>
struct TypeOfImpl<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const TypeInfo& Get() {
    static const TypeInfo t = [] {
      TypeInfo r = detail::MakeBasic<T>(TypeKind::Enum, "");
      r.enumInfo = &SmkEnumInfo(static_cast<T*>(nullptr));
      r.name = r.enumInfo->name;
      r.getEnum = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
      r.setEnum = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
      return r;
    }();
    return t;
  }
};

template <class E>
const std::string& EnumName(E value) {
  return SmkEnumInfo(static_cast<E*>(nullptr)).NameOf(static_cast<int64_t>(value));
}
template <class E>
const EnumInfo& EnumInfoOf() {
  return SmkEnumInfo(static_cast<E*>(nullptr));
}

// ---------------------------------------------------------------- class builder

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}
  ClassInfo& info() { return info_; }

  // r.Field<&Foo::speed>("speed"); a std::vector member is a list unless registered as array.
  template <auto M>
  ClassBuilder& Field(const char* name) {
    using T = typename detail::MemberOf<decltype(M)>::type;
    return AddField<M>(name, &TypeOf<T>());
  }
  template <auto M>
  ClassBuilder& ArrayField(const char* name) {
    using T = typename detail::MemberOf<decltype(M)>::type;
    static_assert(detail::IsVector<T>::value, "arrays are std::vector members");
    return AddField<M>(name, &ArrayTypeOf<T>());
  }

  // Accessors may be declared on the class or on one of its bases.
  template <class T, class G, class S>
  ClassBuilder& Property(const char* name, T (G::*getter)() const, void (S::*setter)(T)) {
    return AddProperty<std::decay_t<T>>(name, [getter](C* c) { return (c->*getter)(); },
                                        [setter](C* c, const std::decay_t<T>& v) { (c->*setter)(v); });
  }
  template <class T, class G, class S>
  ClassBuilder& Property(const char* name, const T& (G::*getter)() const, void (S::*setter)(const T&)) {
    return AddProperty<T>(name, [getter](C* c) { return (c->*getter)(); },
                          [setter](C* c, const T& v) { (c->*setter)(v); });
  }
  template <class T, class G, class S>
  ClassBuilder& Property(const char* name, T (G::*getter)() const, void (S::*setter)(const T&)) {
    return AddProperty<T>(name, [getter](C* c) { return (c->*getter)(); },
                          [setter](C* c, const T& v) { (c->*setter)(v); });
  }

  ClassBuilder& Method(const char* name, void (C::*m)()) {
    return AddMethod(name, ArgKind::None, [m](Object* o, const Arg&) { (static_cast<C*>(o)->*m)(); });
  }
  ClassBuilder& Method(const char* name, void (C::*m)(bool)) {
    return AddMethod(name, ArgKind::Bool, [m](Object* o, const Arg& a) { (static_cast<C*>(o)->*m)(ArgAs<bool>(a)); });
  }
  ClassBuilder& Method(const char* name, void (C::*m)(int)) {
    return AddMethod(name, ArgKind::Int, [m](Object* o, const Arg& a) { (static_cast<C*>(o)->*m)(ArgAs<int>(a)); });
  }
  ClassBuilder& Method(const char* name, void (C::*m)(float)) {
    return AddMethod(name, ArgKind::Float, [m](Object* o, const Arg& a) { (static_cast<C*>(o)->*m)(ArgAs<float>(a)); });
  }
  ClassBuilder& Method(const char* name, void (C::*m)(const std::string&)) {
    return AddMethod(name, ArgKind::String,
                     [m](Object* o, const Arg& a) { (static_cast<C*>(o)->*m)(ArgAs<std::string>(a)); });
  }
  template <class T>
  ClassBuilder& Method(const char* name, void (C::*m)(T*)) {
    static_assert(std::is_base_of_v<Object, T>, "object arguments must be engine objects");
    return AddMethod(name, ArgKind::Object, [m](Object* o, const Arg& a) {
      Object* p = std::holds_alternative<Object*>(a) ? std::get<Object*>(a) : nullptr;
      T* t = (p && p->IsA(T::StaticClass())) ? static_cast<T*>(p) : nullptr;
      (static_cast<C*>(o)->*m)(t);
    });
  }

 private:
  static C* Self(void* inst) {
    if constexpr (std::is_base_of_v<Object, C>)
      return static_cast<C*>(static_cast<Object*>(inst));
    else
      return static_cast<C*>(inst);
  }
  template <class T, class Get, class Set>
  ClassBuilder& AddProperty(const char* name, Get get, Set set) {
    PropertyInfo p;
    p.name = name;
    p.type = &TypeOf<T>();
    p.set = [set](void* inst, const void* v) { set(Self(inst), *static_cast<const T*>(v)); };
    p.get = [get](void* inst, void* out) { *static_cast<T*>(out) = get(Self(inst)); };
    info_.properties.push_back(std::move(p));
    return *this;
  }
  template <auto M>
  ClassBuilder& AddField(const char* name, const TypeInfo* type) {
    FieldInfo f;
    f.name = name;
    f.type = type;
    f.owner = &info_;
    f.address = [](void* inst) -> void* { return &(Self(inst)->*M); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  ClassBuilder& AddMethod(const char* name, ArgKind k, std::function<void(Object*, const Arg&)> fn) {
    info_.methods.push_back(MethodInfo{name, k, std::move(fn)});
    return *this;
  }
  template <class T>
  static T ArgAs(const Arg& a) {
    if (auto p = std::get_if<T>(&a)) return *p;
    if constexpr (std::is_arithmetic_v<T>) {
      if (auto b = std::get_if<bool>(&a)) return static_cast<T>(*b);
      if (auto i = std::get_if<int>(&a)) return static_cast<T>(*i);
      if (auto f = std::get_if<float>(&a)) return static_cast<T>(*f);
    }
    return T{};
  }
  ClassInfo& info_;
};

}  // namespace engine

#include "engine/core/Preprocessor.h"

namespace engine::detail {

const char* SimpleOf(const char* fullName);

// Filled in for components by Component.h (which steps a class overrides).
template <class C, class = void>
struct LifecycleFlags {
  static void Fill(ClassInfo&) {}
};

template <class C>
const ClassInfo& BuildClass(const char* fullName) {
  auto* info = new ClassInfo();  // lives for the process, as class tables do
  info->fullName = fullName;
  info->name = SimpleOf(fullName);
  info->size = sizeof(C);
  if constexpr (!std::is_void_v<typename C::Super>) info->base = &C::Super::StaticClass();
  info->isObject = std::is_base_of_v<Object, C>;
  info->isAbstract = std::is_abstract_v<C>;
  if constexpr (std::is_base_of_v<Object, C>) {
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      info->factory = [] { return std::unique_ptr<Object>(new C()); };
  } else {
    info->valueType = C::kValueType;
    info->newRecord = [] { return static_cast<void*>(new C()); };
    info->deleteRecord = [](void* p) { delete static_cast<C*>(p); };
    info->copyRecord = [](void* d, const void* s) { *static_cast<C*>(d) = *static_cast<const C*>(s); };
  }
  LifecycleFlags<C>::Fill(*info);
  ClassBuilder<C> builder(*info);
  C::Reflect(builder);
  ClassInfo::Register(info);
  return *info;
}

struct EnumBuilder {
  EnumInfo info;
  EnumBuilder(const char* fullName) {
    info.fullName = fullName;
    info.name = SimpleOf(fullName);
  }
};

}  // namespace engine::detail

// Inside an object class body (Base derives from engine::Object).
#define SMK_CLASS(CLS, BASE)                                                         \
 public:                                                                             \
  using Self = CLS;                                                                  \
  using Super = BASE;                                                                \
  static const ::engine::ClassInfo& StaticClass();                                   \
  [[maybe_unused]] static const char* SimpleName();                                  \
  const ::engine::ClassInfo& GetClass() const override { return StaticClass(); }     \
  static void Reflect(::engine::ClassBuilder<CLS>& r);                               \
                                                                                     \
 private:

// Inside a plain record struct. SMK_VALUE_RECORD marks structs that behave as values.
#define SMK_RECORD_(CLS, VALUE)                       \
 public:                                              \
  using Self = CLS;                                   \
  using Super = void;                                 \
  static constexpr bool kValueType = VALUE;           \
  static const ::engine::ClassInfo& StaticClass();    \
  [[maybe_unused]] static const char* SimpleName();   \
  static void Reflect(::engine::ClassBuilder<CLS>& r);
#define SMK_RECORD(CLS) SMK_RECORD_(CLS, false)
#define SMK_VALUE_RECORD(CLS) SMK_RECORD_(CLS, true)

// In exactly one .cpp, followed by the body of the member table: { r.Field<&CLS::x>("x"); }
#define SMK_REGISTER(CLS, FULLNAME)                                                              \
  const ::engine::ClassInfo& CLS::StaticClass() {                                                \
    static const ::engine::ClassInfo& info = ::engine::detail::BuildClass<CLS>(FULLNAME);        \
    return info;                                                                                 \
  }                                                                                              \
  const char* CLS::SimpleName() { return ::engine::detail::SimpleOf(FULLNAME); }                 \
  SMK_REGISTER_AT_START_(CLS)                                                                    \
  void CLS::Reflect([[maybe_unused]] ::engine::ClassBuilder<CLS>& r)

// Classes of the engine's modules (which are linked whole), of test programs and of the tools'
// libraries register themselves as the program starts: their targets define SMK_SELF_REGISTER.
// A game folder's classes are registered by its Register<Folder>Types() instead, which also
// keeps their object files in a link that does not take whole archives.
#ifdef SMK_SELF_REGISTER
#define SMK_REGISTER_AT_START_(CLS) \
  [[maybe_unused]] static const bool SMK_CONCAT(smk_registered_, __LINE__) = (CLS::StaticClass(), true);
#else
#define SMK_REGISTER_AT_START_(CLS)
#endif

// Field shorthand inside a member table: SMK_FIELD(speed) registers Self::speed as "speed".
#define SMK_FIELD(NAME) r.template Field<&Self::NAME>(#NAME)
#define SMK_ARRAY(NAME) r.template ArrayField<&Self::NAME>(#NAME)
#define SMK_METHOD(NAME) r.Method(#NAME, &Self::NAME)

// After an enumeration, in its namespace: SMK_ENUM(PunchType, "Full.Name.PunchType", Simple, SpiderMan)
#define SMK_ENUM_MEMBER_(E, M) b.info.members.emplace_back(#M, static_cast<int64_t>(E::M));
#define SMK_ENUM(E, FULLNAME, ...)                                       \
  inline const ::engine::EnumInfo& SmkEnumInfo(E*) {                     \
    static const ::engine::EnumInfo* info = [] {                         \
      ::engine::detail::EnumBuilder b(FULLNAME);                         \
      SMK_FOR_EACH(SMK_ENUM_MEMBER_, E, __VA_ARGS__)                     \
      auto* e = new ::engine::EnumInfo(std::move(b.info));               \
      ::engine::RegisterEnum(e);                                         \
      return e;                                                          \
    }();                                                                 \
    return *info;                                                        \
  }
