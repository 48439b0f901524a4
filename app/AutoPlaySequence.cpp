/*
 * Keeps the books on one level at a time in a single shared Sequence. LevelShown opens the level,
 * notes its start time and may change the weapon; Frame then closes it once, either as finished or
 * as timed out. In between, a listener on the hit event credits each take-down to the weapon in
 * hand. Finish logs the totals and stops listening but keeps the numbers, while Reset wipes all
 * but the follow setting.
 */
#include "app/AutoPlaySequence.h"

#include <map>

#include <nlohmann/json.hpp>

#include "core/ControllerBase.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/InputManager.h"
#include "core/PrefsData.h"
#include "core/PunchScriptable.h"
#include "core/PunchType.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Enums::PunchType;

namespace {

// The warning in Frame spells out "60 s" by itself, so a change here has to be made there too.
constexpr double kLevelLimit = 60;  // seconds of game time a level may take

// LevelShown starts level, shownAt, timedOut and counted afresh for each level; the tallies run on
// until Reset.
struct Sequence {
  bool follow = true;
  bool listening = false;
  bool loaded = false;
  std::map<std::string, std::vector<std::string>> weapons;  // by level
  std::map<std::string, int> round;                        // times each level was shown
  std::string level;
  double shownAt = 0;
  bool timedOut = false;
  bool counted = false;
  int finished = 0;
  std::vector<std::string> notFinished;
  std::map<std::string, int> kills;  // by weapon
  int equipped = -1;   // the weapon this level is played with (PunchType), -1 before the first
  int otherKills = 0;  // take-downs while another weapon than the level's was in hand
  int changes = 0;
  int lastEquipped = -1;  // what this player last equipped (the hand may be empty mid-change)
};

Sequence& S() {
  static Sequence s;
  return s;
}

std::string NameOf(PunchType t) { return std::string(engine::EnumInfoOf<PunchType>().NameOf(static_cast<int64_t>(t))); }

Systems::Controllers::ControllerBase* Active() {
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return nullptr;
  for (engine::SceneObject* root : scene->GetRootObjects())
    if (auto* input = root->GetComponentInChildren<Managers::InputManager>(true)) return input->GetActiveController();
  return nullptr;
}

struct KillListener {
  // A take-down counts for the weapon in hand when it happens.
  void OnKill(engine::Transform*) {
    Sequence& s = S();
    auto* c = Active();
    ++s.kills[c ? NameOf(c->GetControllerType()) : "none"];
    // An empty hand counts as another weapon as well. While equipped is still -1 there is nothing
    // to compare with, so the take-down goes only into the tally by weapon.
    if (s.equipped >= 0 && (!c || static_cast<int>(c->GetControllerType()) != s.equipped)) ++s.otherKills;
  }
};
// Listen and Remove are both given this object's address, so it must be the same object for as
// long as the subscription lasts.
KillListener& Listener() {
  static KillListener l;
  return l;
}

void Load() {
  Sequence& s = S();
  if (s.loaded) return;
  // Set before the list is read, so a missing or malformed list is warned about once and not again
  // at every level.
  s.loaded = true;
  engine::TextAsset* text = engine::Resources::LoadText("LevelWeapons");
  if (!text) {
    engine::Log::Warning("AutoPlayer: no LevelWeapons list: the weapons do not follow the levels");
    return;
  }
  nlohmann::json doc = nlohmann::json::parse(text->text, nullptr, false);
  // Parsing is told not to throw, and broken text gives a value that is not an object. That test
  // must come first, since looking up a key in an array or a string would throw; a missing key
  // gives null and is turned down as well.
  if (!doc.is_object() || !doc["levelWeapons"].is_object()) {
    engine::Log::Warning("AutoPlayer: LevelWeapons is not a level-to-weapons table");
    return;
  }
  for (auto& [level, list] : doc["levelWeapons"].items())
    if (list.is_array())
      for (auto& w : list)
        if (w.is_string()) s.weapons[level].push_back(w.get<std::string>());
}

bool Unlocked(const std::string& weapon) {
  auto* data = engine::Resources::Load<ScriptableData::PunchScriptable>("Data/Punch_" + weapon);
  // The level count must be past the limit: with levelToUnlockAfter 5 the weapon opens at count 6.
  // A weapon without a data asset stays locked.
  return data && Helpers::PrefsData::GetLevelCount > data->levelToUnlockAfter;
}

}  // namespace

void AutoPlaySequence::FollowLevels(bool on) { S().follow = on; }

void AutoPlaySequence::LevelShown(const std::string& levelName) {
  Sequence& s = S();
  if (!s.listening) {
    s.listening = true;
    Managers::GameEvents::HitReceive.Listen(&Listener(), &KillListener::OnKill);
  }
  s.level = levelName;
  s.shownAt = engine::Time::time;
  s.timedOut = false;
  s.counted = false;
  // Counts from 0 and goes up even when the weapons do not follow the levels.
  const int round = s.round[levelName]++;
  // The weapon in hand as the level is shown (a weapon rotation has just equipped its pick).
  if (auto* c = Active()) s.equipped = static_cast<int>(c->GetControllerType());
  if (!s.follow || levelName.empty()) return;
  Load();
  auto it = s.weapons.find(levelName);
  if (it == s.weapons.end()) return;
  std::vector<std::string> open;
  for (const std::string& w : it->second)
    if (Unlocked(w)) open.push_back(w);
  if (open.empty()) return;  // keep what is in hand
  // With two open weapons, rounds 0, 1 and 2 take the first, the second and the first again. Only
  // open ones are counted, so a newly unlocked weapon shifts the turns.
  const std::string& pick = open[static_cast<size_t>(round) % open.size()];
  int64_t value = -1;
  if (!engine::EnumInfoOf<PunchType>().ValueOf(pick, value)) return;
  const auto type = static_cast<PunchType>(value);
  auto* c = Active();
  // No event is sent for a weapon that is already in hand; with an empty hand, the last one
  // equipped here stands in for it.
  if (c ? c->GetControllerType() == type : s.lastEquipped == static_cast<int>(type)) return;
  s.lastEquipped = static_cast<int>(type);
  // Set before the event goes out, so that take-downs from here on are measured against the new
  // weapon.
  s.equipped = static_cast<int>(type);
  ++s.changes;
  engine::Log::Info("AutoPlayer: " + levelName + ": equips " + pick + " (level " +
                    std::to_string(static_cast<int>(Helpers::PrefsData::GetLevelCount)) + ")");
  Managers::GameEvents::SelectPunchEvent.Send(static_cast<int>(type), type);
}

void AutoPlaySequence::Frame(const std::string& levelName, bool done,
                             const std::function<std::vector<std::string>()>& standing) {
  Sequence& s = S();
  // Frames that name another level than the last one shown are ignored, so they cannot close the
  // wrong level.
  if (levelName.empty() || levelName != s.level) return;
  if (done) {
    // A level that completes after its time ran out stays among those not finished, and further
    // frames of a finished level add nothing.
    if (!s.counted && !s.timedOut) ++s.finished;
    s.counted = true;
    return;
  }
  if (s.timedOut || engine::Time::time - s.shownAt < kLevelLimit) return;
  // Keeps the next frames from reporting the level and sending the completion event again.
  s.timedOut = true;
  std::string who;
  for (const std::string& n : standing()) who += (who.empty() ? "" : ", ") + n;
  s.notFinished.push_back(levelName);
  engine::Log::Warning("AutoPlayer: " + levelName + " not finished in 60 s of game time; still standing: " + who);
  // on to the next level, as a player giving up on this one would
  Managers::GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
}

void AutoPlaySequence::Finish() {
  Sequence& s = S();
  std::string kills;
  int total = 0;
  for (auto& [w, n] : s.kills) {
    kills += (kills.empty() ? "" : ", ") + w + " " + std::to_string(n);
    total += n;
  }
  std::string missed;
  for (auto& n : s.notFinished) missed += " " + n;
  engine::Log::Info("AutoPlayer: sequence: " + std::to_string(s.finished) + " levels finished, " +
                    std::to_string(s.notFinished.size()) + " not finished" + (missed.empty() ? "" : ":" + missed) +
                    "; " + std::to_string(s.changes) + " weapon changes; kills " + std::to_string(total) +
                    " by weapon: " + (kills.empty() ? "none" : kills) + "; " + std::to_string(s.otherKills) +
                    " by a weapon other than the level's own");
  if (s.listening) Managers::GameEvents::HitReceive.Remove(&Listener(), &KillListener::OnKill);
  s.listening = false;
}

void AutoPlaySequence::Reset() {
  const bool follow = S().follow;
  // The listener has to go before the state is wiped: with listening back at false, the next
  // LevelShown would subscribe it a second time.
  if (S().listening) Managers::GameEvents::HitReceive.Remove(&Listener(), &KillListener::OnKill);
  S() = Sequence{};
  S().follow = follow;
}

}  // namespace smackaroo
