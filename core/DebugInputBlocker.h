#pragma once
// A switch for debug tools: while IsBlocking is true no weapon hold can start (a hold already
// in progress still ends normally). The game itself never sets it; a world reset clears it.

namespace Torvik::Smackaroo::Scripts::Helpers {

class DebugInputBlocker {
 public:
  DebugInputBlocker() = delete;
  static inline bool IsBlocking = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
