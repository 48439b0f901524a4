/*
 * Turns JSON text into animation clips, animator controllers and avatars, and registers a file
 * loader for each kind at start-up. A loader reads the whole file and hands the text to a public
 * parse function, which runs its JSON walker inside Guard. The walkers descend the tree carrying a
 * "where" path, and the first bad value throws a ParseError that unwinds the half-built asset, so
 * a caller gets a complete object or null with a message. Order matters inside a walker: the frame
 * rate is read before frame-based times, parameters before conditions, and states before the
 * transitions that name them.
 */
#include "engine/animation/AnimationLoader.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/ResourcesInternal.h"

namespace engine {

using nlohmann::json;

namespace {

// Thrown inside the parsers only; the entry points turn it into an error message.
struct ParseError {
  // Path of the offending value inside the document, such as clip.curves[0].keys[2].v. Guard
  // leaves it out of the message when it is empty.
  std::string where;
  std::string message;
};

// Being noreturn lets functions such as KeyValue and EnumValue end in a call to Fail without a
// dummy return value.
[[noreturn]] void Fail(const std::string& where, const std::string& message) { throw ParseError{where, message}; }

// Gives the found type as a phrase with its article, so it can follow "found" directly in an
// error. The three numeric storage types share one phrase because the file's writer sees no
// difference.
const char* KindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

// Rejects anything but an object, then compares each key with the allowed list. A misspelt key
// therefore stops the load instead of being silently ignored: "sped" in a state fails and the
// message lists name, clip, speed, loop and tag. Required keys are not checked here; callers test
// those with contains.
void ExpectObject(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
  if (!j.is_object()) Fail(where, std::string("expected an object, found ") + KindOf(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys)
      if (it.key() == k) known = true;
    if (!known) {
      std::string list;
      for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
      Fail(where, "unknown key \"" + it.key() + "\" (known: " + list + ")");
    }
  }
}

// Takes integers as well as decimals, so 1 and 1.0 both give 1.0f.
float Number(const json& j, const std::string& where) {
  if (!j.is_number()) Fail(where, std::string("expected a number, found ") + KindOf(j));
  return j.get<float>();
}
// Stricter than Number: the JSON value 2.0 is stored as a floating-point number and is refused,
// while 2 is accepted.
int Integer(const json& j, const std::string& where) {
  if (!j.is_number_integer() && !j.is_number_unsigned()) Fail(where, std::string("expected an integer, found ") + KindOf(j));
  return j.get<int>();
}
// Only the JSON literals true and false pass; 0 and 1 do not. KeyValue is looser for the active
// property.
bool Bool(const json& j, const std::string& where) {
  if (!j.is_boolean()) Fail(where, std::string("expected true or false, found ") + KindOf(j));
  return j.get<bool>();
}
std::string String(const json& j, const std::string& where) {
  if (!j.is_string()) Fail(where, std::string("expected a string, found ") + KindOf(j));
  return j.get<std::string>();
}
// Returns the same reference it was given, so the result lives only as long as the parsed document
// does.
const json& Array(const json& j, const std::string& where) {
  if (!j.is_array()) Fail(where, std::string("expected an array, found ") + KindOf(j));
  return j;
}

// Maps a string to an enum value by exact, case-sensitive comparison. The list of valid names is
// gathered while searching, so it is complete by the time the search has failed and the message
// needs it.
template <class E>
E EnumValue(const json& j, const std::string& where, std::initializer_list<std::pair<const char*, E>> names) {
  std::string s = String(j, where);
  std::string list;
  for (auto& [n, v] : names) {
    if (s == n) return v;
    list += std::string(list.empty() ? "" : ", ") + n;
  }
  Fail(where, "\"" + s + "\" is not one of " + list);
}

// A caller's resolver replaces the resource lookup completely: when it returns null there is no
// second try through Resources. Neither path throws a ParseError here, so a missing asset is left
// for the caller to report as a warning.
Object* Resolve(const AnimationAssetResolver& resolve, const std::string& name, const ClassInfo& kind, std::string* why) {
  if (resolve) return resolve(name, kind, why);
  return detail::LoadResourceQuiet(name, kind, why);
}

// ------------------------------------------------------------------------ clips

// Reads a time given as seconds ("t") or as a frame number ("frame").
float TimeOf(const json& j, const std::string& where, float frameRate) {
  // Equal flags mean both keys or neither are present, so one comparison covers both mistakes.
  bool t = j.contains("t"), f = j.contains("frame");
  if (t == f) Fail(where, "give exactly one of \"t\" (seconds) or \"frame\"");
  // Frame numbers become seconds here: frame 15 at a rate of 30 gives 0.5. The division relies on
  // ClipFromJson having refused rates of zero or below.
  float v = t ? Number(j["t"], where + ".t") : Number(j["frame"], where + ".frame") / frameRate;
  if (v < 0) Fail(where, "time is negative");
  return v;
}

// Packs one key's value into a Vec4 whatever the property, with unused components left at 0. The
// property decides how many numbers the array must hold.
Vec4 KeyValue(const json& v, CurveProperty p, const std::string& where) {
  const int n = ComponentCount(p);
  // Active comes first because it is written as a single value and not as an array. It is stored
  // as 1 or 0 in x, and any nonzero number counts as on, so 0.2 becomes 1.
  if (p == CurveProperty::Active) {
    if (v.is_boolean()) return {v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
    if (v.is_number()) return {v.get<float>() != 0 ? 1.0f : 0.0f, 0, 0, 0};
    Fail(where, std::string("expected true or false, found ") + KindOf(v));
  }
  // The count must match exactly; a shorter array is not padded and a longer one is not cut.
  if (!v.is_array() || static_cast<int>(v.size()) != n)
    Fail(where, "expected an array of " + std::to_string(n) + " numbers");
  float c[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) c[i] = Number(v[i], where + "[" + std::to_string(i) + "]");
  Vec4 out{c[0], c[1], c[2], c[3]};
  // Rotations are stored with unit length, so a file may give any nonzero scale: 0, 0, 0, 2
  // becomes 0, 0, 0, 1. Euler angles do not pass through here and keep the numbers as written.
  if (p == CurveProperty::LocalRotation) {
    float len2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3];
    // Compares the squared length, so quaternions shorter than about 0.0001 are refused before
    // Normalized would have to divide by almost nothing.
    if (len2 < 1e-8f) Fail(where, "a rotation quaternion cannot be zero");
    Quat q = Quat{c[0], c[1], c[2], c[3]}.Normalized();
    out = {q.x, q.y, q.z, q.w};
  }
  return out;
}

// Builds a clip from a standalone file or from an object written inline in a controller state. The
// "where" prefix differs between the two, which is how an inline clip's errors point into the
// controller.
std::unique_ptr<AnimationClip> ClipFromJson(const json& j, const std::string& where,
                                            const AnimationAssetResolver& resolve) {
  ExpectObject(j, where, {"length", "frames", "frameRate", "wrapMode", "curves", "events"});
  auto clip = std::make_unique<AnimationClip>();
  // Must be handled first: "frames" below and each key or event given by "frame" is divided by
  // this rate. Without the key, the clip's own default rate applies.
  if (j.contains("frameRate")) {
    clip->frameRate = Number(j["frameRate"], where + ".frameRate");
    if (clip->frameRate <= 0) Fail(where + ".frameRate", "must be above zero");
  }
  if (j.contains("length") && j.contains("frames")) Fail(where, "give \"length\" or \"frames\", not both");
  if (j.contains("length")) {
    float l = Number(j["length"], where + ".length");
    if (l < 0) Fail(where + ".length", "is negative");
    clip->SetLength(l);
  }
  // A length in frames is converted once, so 45 frames at a rate of 30 sets 1.5 seconds.
  if (j.contains("frames")) {
    float f = Number(j["frames"], where + ".frames");
    if (f < 0) Fail(where + ".frames", "is negative");
    clip->SetLength(f / clip->frameRate);
  }
  if (j.contains("wrapMode"))
    clip->wrapMode = EnumValue<ClipWrapMode>(j["wrapMode"], where + ".wrapMode",
                                         {{"Once", ClipWrapMode::Once}, {"Loop", ClipWrapMode::Loop}, {"PingPong", ClipWrapMode::PingPong}});
  if (j.contains("curves")) {
    const json& curves = Array(j["curves"], where + ".curves");
    for (size_t i = 0; i < curves.size(); ++i) {
      const std::string cw = where + ".curves[" + std::to_string(i) + "]";
      const json& c = curves[i];
      ExpectObject(c, cw, {"path", "property", "interpolation", "keys"});
      // A missing path becomes the empty string, which AnimationPlayer binds to its own transform.
      std::string path = c.contains("path") ? String(c["path"], cw + ".path") : std::string();
      if (!c.contains("property")) Fail(cw, "missing \"property\"");
      CurveProperty prop = EnumValue<CurveProperty>(c["property"], cw + ".property",
                                                    {{"localPosition", CurveProperty::LocalPosition},
                                                     {"localRotation", CurveProperty::LocalRotation},
                                                     {"localEulerAngles", CurveProperty::LocalEulerAngles},
                                                     {"localScale", CurveProperty::LocalScale},
                                                     {"active", CurveProperty::Active}});
      // Linear is used when the curve does not name an interpolation.
      CurveInterpolation interp = CurveInterpolation::Linear;
      if (c.contains("interpolation"))
        interp = EnumValue<CurveInterpolation>(c["interpolation"], cw + ".interpolation",
                                          {{"linear", CurveInterpolation::Linear},
                                           {"step", CurveInterpolation::Step},
                                           {"smooth", CurveInterpolation::Smooth}});
      // Checked before AddCurve, so the new curve is not compared with itself. The same path may
      // appear again with another property, for example position and scale of one bone.
      for (auto& existing : clip->curves())
        if (existing.path() == path && existing.property() == prop)
          Fail(cw, "a second curve for \"" + path + "\" " + EnumName(prop));
      // The reference is used only until the keys below are added; the next AddCurve happens in
      // the next pass of the outer loop, which takes a new reference.
      ClipCurve& curve = clip->AddCurve(path, prop, interp);
      if (!c.contains("keys")) Fail(cw, "missing \"keys\"");
      const json& keys = Array(c["keys"], cw + ".keys");
      if (keys.empty()) Fail(cw + ".keys", "a curve needs at least one key");
      for (size_t k = 0; k < keys.size(); ++k) {
        const std::string kw = cw + ".keys[" + std::to_string(k) + "]";
        ExpectObject(keys[k], kw, {"t", "frame", "v"});
        float t = TimeOf(keys[k], kw, clip->frameRate);
        if (!keys[k].contains("v")) Fail(kw, "missing \"v\"");
        // Compares the converted seconds, so a key at "t" 0.5 clashes with one at "frame" 15 when
        // the rate is 30. Keys need not be written in time order for this check, since it looks at
        // each key added so far.
        for (auto& existing : curve.keys())
          if (existing.time == t) Fail(kw, "two keys at the same time");
        curve.AddKey(t, KeyValue(keys[k]["v"], prop, kw + ".v"));
      }
    }
  }
  if (j.contains("events")) {
    const json& events = Array(j["events"], where + ".events");
    for (size_t i = 0; i < events.size(); ++i) {
      const std::string ew = where + ".events[" + std::to_string(i) + "]";
      const json& e = events[i];
      ExpectObject(e, ew, {"t", "frame", "function", "int", "float", "string", "object"});
      AnimationEvent ev;
      // Events share the time rules of curve keys: either seconds or a frame number, and never
      // negative.
      ev.time = TimeOf(e, ew, clip->frameRate);
      if (!e.contains("function")) Fail(ew, "missing \"function\"");
      ev.functionName = String(e["function"], ew + ".function");
      if (ev.functionName.empty()) Fail(ew + ".function", "is empty");
      // The four arguments are independent and optional; one that is absent keeps the default of
      // AnimationEvent.
      if (e.contains("int")) ev.intParameter = Integer(e["int"], ew + ".int");
      if (e.contains("float")) ev.floatParameter = Number(e["float"], ew + ".float");
      if (e.contains("string")) ev.stringParameter = String(e["string"], ew + ".string");
      if (e.contains("object")) {
        std::string name = String(e["object"], ew + ".object");
        std::string why;
        // Asks for the base Object class, so an event may refer to an asset of whatever kind.
        Object* o = Resolve(resolve, name, Object::StaticClass(), &why);
        if (!o)
          Log::Warning("Animation: " + ew + ": event object \"" + name + "\" not found (" + why + "); it is passed as none");
        // Null after a failed lookup. The event is still added and still names its function.
        ev.objectParameter = o;
      }
      clip->AddEvent(std::move(ev));
    }
  }
  // Runs only when the file states a length. The small margin absorbs float rounding: with a
  // length of 1, an event at 1 passes and one at 1.01 fails.
  if (j.contains("length") || j.contains("frames")) {
    for (auto& e : clip->events())
      if (e.time > clip->length() + 1e-6f)
        Fail(where + ".events", "event \"" + e.functionName + "\" lies after the end of the clip");
  }
  return clip;
}

// ------------------------------------------------------------------------ controllers

std::unique_ptr<AnimatorController> ControllerFromJson(const json& j, const std::string& where,
                                                       const std::string& label,
                                                       const AnimationAssetResolver& resolve) {
  // Parameters are read first and layers second. Within a layer the order is states, default
  // state, transitions, because each step looks up names that the step before has added.
  ExpectObject(j, where, {"parameters", "layers"});
  auto ctl = std::make_unique<AnimatorController>();
  if (j.contains("parameters")) {
    const json& ps = Array(j["parameters"], where + ".parameters");
    for (size_t i = 0; i < ps.size(); ++i) {
      const std::string pw = where + ".parameters[" + std::to_string(i) + "]";
      ExpectObject(ps[i], pw, {"name", "type", "default"});
      if (!ps[i].contains("name") || !ps[i].contains("type")) Fail(pw, "needs \"name\" and \"type\"");
      std::string n = String(ps[i]["name"], pw + ".name");
      ParameterType type = EnumValue<ParameterType>(ps[i]["type"], pw + ".type",
                                                    {{"float", ParameterType::Float},
                                                     {"int", ParameterType::Int},
                                                     {"bool", ParameterType::Bool},
                                                     {"trigger", ParameterType::Trigger}});
      // A negative index means the name was refused; the message tells the empty name from the
      // repeated one.
      int index = ctl->AddParameter(n, type);
      if (index < 0) Fail(pw + ".name", n.empty() ? "is empty" : "\"" + n + "\" is declared twice");
      if (ps[i].contains("default")) {
        AnimatorParameter* p = ctl->parameter(index);
        const json& d = ps[i]["default"];
        // The default must have the declared type, so 1.5 for an int parameter or 1 for a bool
        // fails. The player copies these values each time it resets its runtime.
        switch (type) {
          case ParameterType::Float: p->defaultFloat = Number(d, pw + ".default"); break;
          case ParameterType::Int: p->defaultInt = Integer(d, pw + ".default"); break;
          case ParameterType::Bool: p->defaultBool = Bool(d, pw + ".default"); break;
          case ParameterType::Trigger: Fail(pw + ".default", "a trigger has no default (it starts unset)");
        }
      }
    }
  }
  if (!j.contains("layers")) Fail(where, "missing \"layers\"");
  const json& ls = Array(j["layers"], where + ".layers");
  if (ls.empty()) Fail(where + ".layers", "a controller needs at least one layer");
  for (size_t li = 0; li < ls.size(); ++li) {
    const std::string lw = where + ".layers[" + std::to_string(li) + "]";
    const json& l = ls[li];
    ExpectObject(l, lw, {"name", "weight", "ikPass", "defaultState", "states", "transitions"});
    // Unnamed layers get a name from their position: the first is "Base Layer", the second "Layer
    // 1". A generated name can still clash with one written in the file, and then the load fails
    // below.
    std::string lname = l.contains("name") ? String(l["name"], lw + ".name") : (li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
    int layer = ctl->AddLayer(lname);
    if (layer < 0) Fail(lw + ".name", "\"" + lname + "\" is used twice");
    AnimatorLayer* L = ctl->layer(layer);
    // Values outside 0 to 1 are clamped, not refused, so 1.5 becomes 1. For the first layer
    // AnimationPlayer starts with weight 1 whatever is stored here.
    if (l.contains("weight")) L->defaultWeight = Clamp01(Number(l["weight"], lw + ".weight"));
    if (l.contains("ikPass")) L->ikPass = Bool(l["ikPass"], lw + ".ikPass");
    if (!l.contains("states")) Fail(lw, "missing \"states\"");
    const json& ss = Array(l["states"], lw + ".states");
    if (ss.empty()) Fail(lw + ".states", "a layer needs at least one state");
    for (size_t si = 0; si < ss.size(); ++si) {
      const std::string sw = lw + ".states[" + std::to_string(si) + "]";
      const json& s = ss[si];
      ExpectObject(s, sw, {"name", "clip", "speed", "loop", "tag"});
      if (!s.contains("name")) Fail(sw, "missing \"name\"");
      std::string sname = String(s["name"], sw + ".name");
      // Transitions use "*" in "from" for any state, so a state of that name could not be
      // addressed.
      if (sname == "*") Fail(sw + ".name", "\"*\" stands for any state in transitions and cannot name a state");
      AnimationClip* clip = nullptr;
      if (s.contains("clip")) {
        const json& c = s["clip"];
        // An object is an inline clip and a string is a resource name; another type fails in
        // String.
        if (c.is_object()) {
          auto inline_ = ClipFromJson(c, sw + ".clip", resolve);
          // An inline clip has no file to take a name from, so it gets its state's name, which
          // then shows up in the player's warnings.
          inline_->SetName(sname);
          // Ownership moves to the controller, and the state refers to the clip through the
          // returned pointer.
          clip = ctl->AdoptClip(std::move(inline_));
        } else {
          std::string cname = String(c, sw + ".clip");
          std::string why;
          // The cast is unchecked, so a resolver must return only objects of the class it was
          // asked for.
          clip = static_cast<AnimationClip*>(Resolve(resolve, cname, AnimationClip::StaticClass(), &why));
          if (!clip)
            Log::Warning("Animation: " + label + ": " + sw + ": clip \"" + cname + "\" not found (" + why +
                         "); state '" + sname + "' plays no clip");
        }
      }
      float speed = s.contains("speed") ? Number(s["speed"], sw + ".speed") : 1.0f;
      StateLoop loop = StateLoop::FromClip;
      // Leaving "loop" out differs from writing false: absent follows the clip, while false forces
      // a single run.
      if (s.contains("loop")) loop = Bool(s["loop"], sw + ".loop") ? StateLoop::Loop : StateLoop::Once;
      // Called even when the clip was not found, so transitions naming this state still resolve.
      int state = ctl->AddState(layer, sname, clip, speed, loop);
      if (state < 0) Fail(sw + ".name", sname.empty() ? "is empty" : "\"" + sname + "\" is used twice in this layer");
      if (s.contains("tag")) {
        AnimatorState* st = ctl->state(layer, state);
        st->tag = String(s["tag"], sw + ".tag");
        st->tagHash = StringToHash(st->tag);
      }
    }
    // Looked up after the whole state list is in, so the default can be a state at any position.
    if (l.contains("defaultState")) {
      std::string d = String(l["defaultState"], lw + ".defaultState");
      int di = ctl->layers()[layer].FindState(d);
      if (di < 0) Fail(lw + ".defaultState", "no state \"" + d + "\" in this layer");
      ctl->SetDefaultState(layer, di);
    }
    if (l.contains("transitions")) {
      const json& ts = Array(l["transitions"], lw + ".transitions");
      for (size_t ti = 0; ti < ts.size(); ++ti) {
        const std::string tw = lw + ".transitions[" + std::to_string(ti) + "]";
        const json& t = ts[ti];
        ExpectObject(t, tw, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                             "canTransitionToSelf"});
        if (!t.contains("from") || !t.contains("to")) Fail(tw, "needs \"from\" and \"to\"");
        std::string from = String(t["from"], tw + ".from"), to = String(t["to"], tw + ".to");
        // States and transitions belong to one layer, so both names are searched in this layer
        // only.
        const AnimatorLayer& cur = ctl->layers()[layer];
        int fi = from == "*" ? AnimatorTransition::kAnyState : cur.FindState(from);
        int toi = cur.FindState(to);
        // The extra test on the name lets kAnyState through even if its value is negative. "to"
        // has no such exception: "*" is not a state name, so as a target it fails as unknown.
        if (fi < 0 && from != "*") Fail(tw + ".from", "no state \"" + from + "\" in this layer");
        if (toi < 0) Fail(tw + ".to", "no state \"" + to + "\" in this layer");
        AnimatorTransition* tr = ctl->AddTransition(layer, fi, toi);
        // Each optional setting overwrites only when present; otherwise the transition keeps the
        // value it had from AddTransition.
        if (t.contains("hasExitTime")) tr->hasExitTime = Bool(t["hasExitTime"], tw + ".hasExitTime");
        if (t.contains("exitTime")) tr->exitTime = Number(t["exitTime"], tw + ".exitTime");
        if (t.contains("duration")) tr->duration = Number(t["duration"], tw + ".duration");
        if (t.contains("fixedDuration")) tr->fixedDuration = Bool(t["fixedDuration"], tw + ".fixedDuration");
        if (t.contains("offset")) tr->offset = Number(t["offset"], tw + ".offset");
        if (t.contains("canTransitionToSelf"))
          tr->canTransitionToSelf = Bool(t["canTransitionToSelf"], tw + ".canTransitionToSelf");
        if (t.contains("conditions")) {
          const json& cs = Array(t["conditions"], tw + ".conditions");
          for (size_t ci = 0; ci < cs.size(); ++ci) {
            const std::string cw = tw + ".conditions[" + std::to_string(ci) + "]";
            ExpectObject(cs[ci], cw, {"parameter", "mode", "threshold"});
            if (!cs[ci].contains("parameter")) Fail(cw, "missing \"parameter\"");
            std::string pn = String(cs[ci]["parameter"], cw + ".parameter");
            // Conditions refer to parameters by name, and the type found here decides whether a
            // mode is required.
            int pi = ctl->FindParameter(pn);
            if (pi < 0) Fail(cw + ".parameter", "no parameter \"" + pn + "\"");
            ParameterType pt = ctl->parameters()[pi].type;
            // A bool or trigger condition without a mode means "if". Numbers have no natural
            // default comparison, so leaving the mode out for them is an error.
            ConditionMode mode = ConditionMode::If;
            if (cs[ci].contains("mode")) {
              mode = EnumValue<ConditionMode>(cs[ci]["mode"], cw + ".mode",
                                              {{"if", ConditionMode::If},
                                               {"ifNot", ConditionMode::IfNot},
                                               {"greater", ConditionMode::Greater},
                                               {"less", ConditionMode::Less},
                                               {"equals", ConditionMode::Equals},
                                               {"notEqual", ConditionMode::NotEqual}});
            } else if (pt == ParameterType::Float || pt == ParameterType::Int) {
              Fail(cw, "a condition on a number needs a \"mode\"");
            }
            // A missing threshold is 0, so "greater" alone on a float tests for values above 0.
            float th = cs[ci].contains("threshold") ? Number(cs[ci]["threshold"], cw + ".threshold") : 0.0f;
            // The transition pointer stays valid: no transition is added in between.
            ctl->AddCondition(tr, pn, mode, th);
          }
        }
      }
    }
  }
  // Runs last because it judges the finished controller. All problems are joined with "; " into
  // one error, unlike the parse errors above, which stop at the first.
  std::vector<std::string> problems = ctl->Validate();
  if (!problems.empty()) {
    std::string all;
    for (auto& p : problems) all += (all.empty() ? "" : "; ") + p;
    Fail(where, all);
  }
  return ctl;
}

// Runs a walker and converts its exceptions into null plus a message starting with the label. The
// return type is that of the walker, a unique_ptr, so nullptr fits all three asset kinds. A null
// error pointer is allowed and drops the message.
template <class Fn>
auto Guard(const std::string& text, const std::string& label, std::string* error, Fn&& fn) -> decltype(fn(json{})) {
  try {
    json j;
    std::string why;
    // Text that cannot be parsed is normally reported through the return value; the handlers below
    // serve what is thrown instead.
    if (!ParseJsonText(text, j, &why)) {
      if (error) *error = label + ": " + why;
      return nullptr;
    }
    // The parsed document dies when this function returns, so a walker has to copy out whatever
    // the asset keeps.
    return fn(j);
  } catch (const json::parse_error& e) {
    // Has to stand before the json::exception handler, since parse_error derives from it and would
    // otherwise be caught there without the "not valid JSON" wording.
    if (error) *error = label + ": not valid JSON: " + e.what();
  } catch (const ParseError& e) {
    // Gives messages of the form label: clip.curves[0].keys[1]: two keys at the same time.
    if (error) *error = label + ": " + (e.where.empty() ? "" : e.where + ": ") + e.message;
  } catch (const json::exception& e) {
    if (error) *error = label + ": " + e.what();
  }
  return nullptr;
}

// Binary mode keeps the bytes as they are, with no line-ending conversion. False means the file
// could not be opened; an empty file gives true and an empty string, leaving the complaint to the
// parser.
bool ReadFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Adapts a parse function to the signature Resources expects. The parse callable is captured by
// value because the returned loader outlives this call. Both failures are logged here and become
// null, so nothing is thrown for a bad asset.
template <class T, class Parse>
Resources::Loader FileLoader(Parse parse) {
  return [parse](const std::filesystem::path& file, const std::string& name) -> std::unique_ptr<Object> {
    std::string text, error;
    if (!ReadFile(file, text)) {
      Log::Error("Animation: cannot read " + file.string());
      return nullptr;
    }
    // The file path serves as the label, so each error starts with the file it belongs to.
    std::unique_ptr<T> asset = parse(text, file.string(), &error);
    if (!asset) {
      Log::Error("Animation: " + error);
      return nullptr;
    }
    return asset;
  };
}

}  // namespace

std::unique_ptr<AnimationClip> ParseAnimationClip(const std::string& text, const std::string& label, std::string* error,
                                                  const AnimationAssetResolver& resolve) {
  // Capturing by reference is fine because Guard calls the lambda before it returns.
  return Guard(text, label, error, [&](const json& j) { return ClipFromJson(j, "clip", resolve); });
}

std::unique_ptr<AnimatorController> ParseAnimatorController(const std::string& text, const std::string& label,
                                                            std::string* error, const AnimationAssetResolver& resolve) {
  // The label is also passed inside, because the warning about a missing clip is logged directly
  // and does not go through Guard's prefix.
  return Guard(text, label, error, [&](const json& j) { return ControllerFromJson(j, "controller", label, resolve); });
}

// Each member of "humanBones" becomes one HumanBone, with the key first and its string value
// second. Without that key the result is an avatar with no bones, not an error.
std::unique_ptr<Avatar> ParseAvatar(const std::string& text, const std::string& label, std::string* error) {
  return Guard(text, label, error, [&](const json& j) {
    ExpectObject(j, "avatar", {"humanBones"});
    auto av = std::make_unique<Avatar>();
    if (j.contains("humanBones")) {
      const json& hb = j["humanBones"];
      // ExpectObject does not fit here: the keys are data chosen by the file, so there is no fixed
      // list to check against.
      if (!hb.is_object()) Fail("avatar.humanBones", std::string("expected an object, found ") + KindOf(hb));
      for (auto it = hb.begin(); it != hb.end(); ++it)
        av->humanBones.push_back(HumanBone{it.key(), String(it.value(), "avatar.humanBones." + it.key())});
    }
    return av;
  });
}

void RegisterAnimationLoaders() {
  // The lambdas leave out the resolver argument, so clips and objects named in files are looked up
  // through Resources. A plain function pointer would not carry that default argument.
  Resources::RegisterLoader(".anim.json", AnimationClip::StaticClass(),
                            FileLoader<AnimationClip>([](const std::string& t, const std::string& l, std::string* e) {
                              return ParseAnimationClip(t, l, e);
                            }));
  Resources::RegisterLoader(".controller.json", AnimatorController::StaticClass(),
                            FileLoader<AnimatorController>([](const std::string& t, const std::string& l, std::string* e) {
                              return ParseAnimatorController(t, l, e);
                            }));
  Resources::RegisterLoader(".avatar.json", Avatar::StaticClass(),
                            FileLoader<Avatar>([](const std::string& t, const std::string& l, std::string* e) {
                              return ParseAvatar(t, l, e);
                            }));
}

namespace {
// The comma expression calls the function during static initialization and then yields true; the
// variable exists only to trigger that call.
[[maybe_unused]] const bool kAnimationLoadersRegistered = (RegisterAnimationLoaders(), true);
}

}  // namespace engine
