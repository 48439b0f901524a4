#pragma once
// The text of the player's name label: the name alone when the title is empty or "None",
// otherwise the title, one space and the name ("Your Bob").
#include <string>

namespace Torvik::Smackaroo::Scripts::Helpers {

struct NameLabel {
  static bool IsNoName(const std::string& name) { return name.empty() || name == "None"; }
  static std::string Text(const std::string& title, const std::string& name) {
    if (title.empty() || title == "None") return name;
    return title + " " + name;
  }
  // The label of the stored title and name.
  static std::string Stored();
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
