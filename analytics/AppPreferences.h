#pragma once
// Integer preferences kept by the publisher's Android library.
#include <memory>
#include <string>

#include "sdk/FernwickLibrary.h"

namespace Fernwick {

class AppPreferences {
 public:
  static int GetInt(const std::string& key, int defaultValue);
  static void SetInt(const std::string& key, int value);
  static void Save();

  // The library's preferences instance, fetched on first use.
  static std::shared_ptr<Android::Preferences> appPreferences();
};

}  // namespace Fernwick
