/*
 * Turns skin entries into one shared list of changes sorted by time, then applies them. Parse
 * fills the list and Enable works through it, so Parse must come first and the list must stay as
 * it is afterwards. Untimed changes take effect inside Enable, the others in a frame system once
 * game time reaches them.
 */
#include "app/SkinSelection.h"

#include <algorithm>
#include <charconv>

#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/SkinType.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "shop/SkinShopSystem.h"

namespace smackaroo {

using Torvik::Smackaroo::Scripts::Enums::SkinType;
using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;
namespace Systems = Torvik::Smackaroo::Scripts::Systems;

namespace {
struct Change {
  SkinType type;
  double at;  // seconds of game time; < 0: from the start
};
std::vector<Change> g_changes;
bool g_enabled = false;
}  // namespace

bool SkinSelection::Parse(const std::vector<std::string>& entries, std::string& error) {
  g_changes.clear();
  for (const std::string& e : entries) {
    size_t at = e.find('@');
    std::string name = e.substr(0, at);
    int64_t value = -1;
    if (!engine::EnumInfoOf<SkinType>().ValueOf(name, value)) {
      error = "--skin: no skin named \"" + name + "\" (Simple, Viking, Pirate, Doctor, Mickey, Speaker, King, Mummy, "
              "Magician, Alien, Japanese)";
      return false;
    }
    double seconds = -1;
    if (at != std::string::npos) {
      std::string t = e.substr(at + 1);
      auto [end, ec] = engine::ParseNumber(t.data(), t.data() + t.size(), seconds);
      // The number must use up the whole text, and the negated comparison also refuses NaN.
      if (ec != std::errc() || end != t.data() + t.size() || !(seconds >= 0)) {
        error = "--skin: \"" + t + "\" is not a number of seconds";
        return false;
      }
    }
    g_changes.push_back({static_cast<SkinType>(value), seconds});
  }
  // Untimed entries hold -1 and so come first: Viking@5, King, Pirate@2 becomes King, Pirate,
  // Viking. Equal times keep their given order, so the last one given wins.
  std::stable_sort(g_changes.begin(), g_changes.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
  return true;
}

void SkinSelection::Enable() {
  if (g_enabled || g_changes.empty()) return;
  g_enabled = true;
  size_t next = 0;
  // The skin shop starts with this skin instead of the stored one (also where there is no shop).
  while (next < g_changes.size() && g_changes[next].at < 0) {
    PlayerPrefsHandler::CurrentSkinType = g_changes[next].type;
    Systems::SkinShopSystem::startSkin = g_changes[next++].type;
  }
  auto pending = std::make_shared<size_t>(next);
  engine::World::Get().AddSystem(engine::Phase::Routines, [pending] {
    // A loop, so that changes falling due within the same frame are all sent, in order.
    while (*pending < g_changes.size() && engine::Time::time >= g_changes[*pending].at) {
      SkinType type = g_changes[(*pending)++].type;
      // Set before the event goes out, so a listener that reads it finds the new skin.
      PlayerPrefsHandler::CurrentSkinType = type;
      engine::Log::Info("SkinSelection: equipping " + std::string(engine::EnumName(type)));
      GameEvents::SelectSkinEvent.Send(static_cast<int>(type), type);
    }
  });
}

}  // namespace smackaroo
