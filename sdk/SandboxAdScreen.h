#pragma once
// What the stand-in ad services put on the screen, and how a person answers it.
//
//   full-screen ads  window: an overlay over everything with the service and format, a countdown,
//                    and a close button that appears when the countdown ends (a rewarded ad earns
//                    its reward then); an ad left open closes itself windowCloseGraceSeconds later.
//                    headless: closes itself after showSeconds, reward earned.
//   banners, MRECs   window: a strip in the bottom 8 % of the screen (the level camera keeps it
//                    free) and a 300 x 250 rectangle in the middle; headless: state only.
//   consent form     window: a form with "Consent" and "Do not consent"; headless: answers as
//                    the sandbox says after formSeconds.
//
// A full-screen ad sends the app to the background while it shows and back when it closes
// (engine::AppState), as the ad's own activity does on a phone.
// All of it on the main thread; the services hand their calls over before they get here.
#include <functional>
#include <string>

class SandboxAdScreen {
 public:
  // `completed`: the ad ran to its end (the reward is earned for a rewarded ad).
  static void ShowFullScreen(const std::string& service, const std::string& format, std::function<void(bool completed)> onClosed);
  static bool IsFullScreenShowing();
  // Closes the shown full-screen ad now, as its close button would (tests).
  static void CloseFullScreen();

  enum class View { Banner, MRec };
  // One view per owner (for example "MAX banner"); the last shown banner is the one drawn.
  static void SetView(const std::string& owner, View view, bool visible);
  static bool IsViewVisible(const std::string& owner);
  // Any banner strip on screen.
  static bool AnyBannerVisible();

  // The answer is "accept", "refuse" or "rejectAll".
  static void ShowConsentForm(std::function<void(const std::string& answer)> onAnswer);
  static bool IsConsentFormShowing();
  // Answers the shown form now, as pressing one of its buttons would (tests).
  static void AnswerConsentForm(const std::string& answer);
};
