#pragma once
// What the automatic player does about ads, as a player would: every 12th level done it asks for
// a rewarded ad (the way a shop's early unlock does), and, when asked (--app-switch-every N),
// every Nth it sends the app to the background and back (which is when app-open ads show).
// Each is logged ("AutoPlay: ...").
namespace smackaroo {

class AutoPlayAds {
 public:
  static void Enable();
  static void SetAppSwitchEvery(int levels);  // 0: never
};

}  // namespace smackaroo
