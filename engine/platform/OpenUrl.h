#pragma once
// Opening a link in the system's browser (or the store app the browser hands it to).
//
// Only absolute http:// and https:// links with a host are opened. Anything else (file:,
// javascript:, intent:, market:, a relative path, text with spaces or control characters) is
// refused with the warning "OpenUrl: refused <link>: only http and https links are opened",
// because links come from templates and remote data and another scheme can reach local files
// or other apps. Without a window (headless runs, tests) an accepted link is only logged:
// "OpenUrl: <link> (headless, not opened)".
#include <functional>
#include <string>

namespace engine {

// True when the link was accepted (opened, handed to the opener, or logged headless).
bool OpenUrl(const std::string& url);
// Whether OpenUrl would accept the link.
bool IsOpenableUrl(const std::string& url);
// Replaces what opens accepted links (tests); an empty function restores the default (the
// system browser in a window, the log line headless).
void SetUrlOpener(std::function<void(const std::string&)> opener);

}  // namespace engine
