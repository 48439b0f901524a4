/*
 * Checks a link's text before passing it on, so OpenUrl and IsOpenableUrl agree on what is
 * accepted. An accepted link goes to the first taker in a fixed order: the replacement opener if
 * one is set, then the log when Screen::headless is true, then SDL. The opener is shared by the
 * whole process and stays until SetUrlOpener is called again.
 */
#include "engine/platform/OpenUrl.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
std::function<void(const std::string&)>& Opener() {
  static std::function<void(const std::string&)> opener;
  return opener;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
// The link as a log line may show it: control characters would start new lines.
std::string Printable(const std::string& url) {
  std::string out = url.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}
}  // namespace

bool IsOpenableUrl(const std::string& url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  // a host must follow, and nothing a shell or a URL parser could split on
  if (rest >= url.size() || url[rest] == '/' || url[rest] == '@' || url[rest] == ':') return false;
  // Bytes from 0x80 up pass because the comparison is unsigned, so UTF-8 text in a link is
  // accepted.
  return std::all_of(url.begin(), url.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u > 0x20 && u != 0x7f && c != '"' && c != '\\' && c != '<' && c != '>' && c != '`';
  });
}

bool OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("OpenUrl: refused " + Printable(url) + ": only http and https links are opened");
    return false;
  }
  // Tested before the headless check, so a replacement opener also receives links in headless
  // runs; its outcome is not known here, hence the plain true.
  if (Opener()) {
    Opener()(url);
    return true;
  }
  if (Screen::headless) {
    Log::Info("OpenUrl: " + url + " (headless, not opened)");
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("OpenUrl: the system could not open " + url + ": " + SDL_GetError());
    return false;
  }
  Log::Info("OpenUrl: " + url);
  return true;
}

void SetUrlOpener(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace engine
