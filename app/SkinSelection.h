#pragma once
// Test hook (--skin NAME[@SECONDS]). Without a time the skin is the equipped one from the start
// (the skin shop starts with it instead of the stored one; not stored); with one, after that many
// seconds of game time the skin is equipped as the shop does it: PlayerPrefsHandler's current
// skin is set and SelectSkinEvent(index, type) is sent, so the wearer changes at once.
#include <string>
#include <vector>

namespace smackaroo {

class SkinSelection {
 public:
  // Parses the entries; false, with `error` set, for a bad one.
  static bool Parse(const std::vector<std::string>& entries, std::string& error);
  // Applies the start skin and registers the timed changes in the frame loop (once).
  static void Enable();
};

}  // namespace smackaroo
