#pragma once
// Persistent player state: one static property per key of the key/value store.
//
// Every property reads or writes the store on each access; nothing is cached, so a write is
// visible to the next read anywhere. Flags are ints holding 0/1 and callers compare with 1.
//
//   int count = PrefsData::GetLevelCount;     // reads "levelCount" (default 1)
//   PrefsData::GetLevelCount = count + 1;     // writes it
//   if (PrefsData::AreAdsRemoved) ...
//
// Key names, types and defaults must stay as they are: stored data of earlier installs
// depends on them. "FirstLaunch" is deliberately shared by IsFirstLaunch and LaunchCounter.
#include <string>

#include "core/PunchType.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

// An int property backed by one store key, valid from `least` to `most`. A stored value outside
// that range, or one that does not read as a whole number, is reported with its key and
// replaced by the nearest valid value (the default when it does not read at all).
class IntPref {
 public:
  constexpr IntPref(const char* key, int defaultValue, int least = kMinInt, int most = kMaxInt)
      : key_(key), default_(defaultValue), least_(least), most_(most) {}
  IntPref(const IntPref&) = delete;
  int Get() const;
  void Set(int value) const;
  operator int() const { return Get(); }
  const IntPref& operator=(int value) const {
    Set(value);
    return *this;
  }
  const char* key() const { return key_; }
  int defaultValue() const { return default_; }
  int least() const { return least_; }
  int most() const { return most_; }

  static constexpr int kMinInt = -2147483647 - 1;
  static constexpr int kMaxInt = 2147483647;

 private:
  const char* key_;
  int default_;
  int least_, most_;
};

// A read-only int property, read as it is stored ("RemoveAd" 2 is not 1 and so not removed).
class ReadOnlyIntPref {
 public:
  constexpr ReadOnlyIntPref(const char* key, int defaultValue) : key_(key), default_(defaultValue) {}
  ReadOnlyIntPref(const ReadOnlyIntPref&) = delete;
  int Get() const;
  operator int() const { return Get(); }
  const char* key() const { return key_; }

 private:
  const char* key_;
  int default_;
};

// A string property backed by one store key.
class StringPref {
 public:
  constexpr StringPref(const char* key, const char* defaultValue) : key_(key), default_(defaultValue) {}
  StringPref(const StringPref&) = delete;
  std::string Get() const;
  void Set(const std::string& value) const;
  operator std::string() const { return Get(); }
  const StringPref& operator=(const std::string& value) const {
    Set(value);
    return *this;
  }
  const char* key() const { return key_; }

 private:
  const char* key_;
  const char* default_;
};

// True when "RemoveAd" holds 1 or, failing that, "MegaDeal" holds 1.
class AdsRemovedPref {
 public:
  constexpr AdsRemovedPref() = default;
  AdsRemovedPref(const AdsRemovedPref&) = delete;
  bool Get() const;
  operator bool() const { return Get(); }
};

class PrefsData {
 public:
  PrefsData() = delete;

  // Ranges: the level count starts at 1; counts and the unlock positions start at 0; the
  // switches are 0 or 1. The level index is any int (it is wrapped into the sequence), the
  // shop indices are checked against their lists by the shops, and "MatureLevels" is read by
  // its owners as they define it.
  static constexpr IntPref GetLevelCount{"levelCount", 1, 1, IntPref::kMaxInt};  // 1-based level being played
  static constexpr IntPref GetLevelIndex{"curLevelIndex", 0};  // position in the level sequence
  static constexpr IntPref IsMatureLevels{"MatureLevels", 1};  // 1: mature levels are played
  static constexpr IntPref IsSoundOn{"Sound", 0, 0, 1};              // 1: sound effects muted
  static constexpr IntPref IsMusicOn{"Music", 1, 0, 1};              // 1: music at volume 0 (default)
  static constexpr IntPref IsVibrationOn{"Vibrations", 0, 0, 1};     // 1: vibration switched off
  static constexpr IntPref GetCurPunchIndex{"CurPunchIndex", 0};
  static constexpr IntPref GetCurSkinIndex{"CurSkinIndex", 0};
  static constexpr IntPref GetCurPunchSpawningIndex{"CurPunchSpawningIndex", 0, 0, IntPref::kMaxInt};
  static constexpr IntPref GetCurSkinSpawningIndex{"CurSkinSpawningIndex", 0, 0, IntPref::kMaxInt};
  static constexpr IntPref IsPlayingWithPremiumControls{"PremiumControls", 0, 0, 1};
  static constexpr IntPref IsAlreadyDataFetched{"AlreadyDataFetched", 0, 0, 1};
  // A switch for one, a count of launches for the other: both valid from 0 up.
  static constexpr IntPref IsFirstLaunch{"FirstLaunch", 0, 0, IntPref::kMaxInt};
  static constexpr IntPref LaunchCounter{"FirstLaunch", 0, 0, IntPref::kMaxInt};  // the same key as IsFirstLaunch
  static constexpr IntPref HasRatedBefore{"HasRated", 0, 0, 1};
  static constexpr IntPref HasAskedForAge{"AskedForAge", 0, 0, 1};
  static constexpr IntPref IsAlreadyClickedOnSetting{"ClickedOnSetting", 0, 0, 1};
  static constexpr IntPref IsOrganicUser{"IsOrganic", 0, 0, 1};
  static constexpr ReadOnlyIntPref HasGotMegaDeal{"MegaDeal", 0};
  static constexpr ReadOnlyIntPref RemoveAd{"RemoveAd", 0};
  static constexpr AdsRemovedPref AreAdsRemoved{};
  static constexpr StringPref SelectedTitle{"SelectedTitle", "None"};
  static constexpr StringPref SelectedPunchingName{"PunchingName", "None"};

  // Help-text flags: key "IsShown" + the weapon's member name ("IsShownAcidHand").
  static bool HasShownTextFor(Enums::PunchType type);
  static void SetTextFor(Enums::PunchType type, int value);
  static std::string ShownTextKey(Enums::PunchType type);

  // Keys their owners read and write directly, kept here so no key is spelt twice.
  static constexpr const char* KilledKey = "Killed";        // total characters killed
  static constexpr const char* ShownFirstKey = "ShownFirst";  // chooses the first ad timer
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
