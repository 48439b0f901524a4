// Which links the engine opens: web links only, whatever a template or remote value holds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/OpenUrl.h"

using namespace engine;

namespace {

// Each link goes through both IsOpenableUrl and OpenUrl, which must agree. The refused ones cover
// other schemes, a missing host, and blanks, line breaks or quotes inside the link or before it.
TEST(OpenUrlTest, OnlyHttpAndHttpsLinksWithAHostAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.example", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/Path", true},
      {"https://example.com:8443/a#b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"market://details?id=com.example", false},
      {"ftp://example.com", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://@evil", false},
      {"/relative/path", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nSecond line", false},
      {" https://example.com", false},
      {"https://example.com/\"; rm -rf ~", false},
  };
  std::vector<std::string> opened;
  // Stands in for the system's opener, so the test records links instead of starting a browser.
  SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture log;
    EXPECT_EQ(IsOpenableUrl(c.url), c.ok);
    EXPECT_EQ(OpenUrl(c.url), c.ok);
    // The log capture is new for each case, so a refused link must warn exactly once and an
    // accepted one not at all.
    EXPECT_EQ(log.Count(LogLevel::Warning, "OpenUrl: refused"), c.ok ? 0 : 1);
    EXPECT_EQ(log.Contains("only http and https links are opened"), !c.ok);
  }
  // The opener refers to the local vector, so it has to go before the test returns.
  SetUrlOpener(nullptr);
  // One entry for each of the four accepted rows. IsOpenableUrl was also called on them and must
  // not open anything itself.
  EXPECT_EQ(opened.size(), 4u);
}

TEST(OpenUrlTest, HeadlessOnlyLogsTheLinkAndARefusedLinkCannotForgeLogLines) {
  ASSERT_TRUE(Screen::headless);
  LogCapture log;
  EXPECT_TRUE(OpenUrl("https://example.com/page"));
  EXPECT_EQ(log.Count(LogLevel::Info, "OpenUrl: https://example.com/page (headless, not opened)"), 1);
  EXPECT_FALSE(OpenUrl("javascript:x\n[info] forged"));
  // The refused link contains a line break. Written out as it is, its second half would look like
  // an entry of its own.
  for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find('\n'), std::string::npos);
}

}  // namespace
