#pragma once
// The automatic player's answers to the menu screens, given as a person would through pointer
// presses on the buttons: it looks at a screen for a moment, then
//   offline cover   presses Retry (again every few seconds while the check finds no network)
//   age screen      reads the privacy policy now and then, then Accept
//   rate-us panel   waits for "Later" to appear, then mostly rates five or four stars, now and
//                   then three or fewer, "Later" or the close button
//   thank-you       Close;   no-ad panel   OK
//   settings        every 30th level opens the panel, flips a switch and back, and closes it
//   level complete  the panel of the next-button flow: Next
// A button that a press at its middle would not reach (something else over it) is reported.
namespace smackaroo {

class AutoPlayMenus {
 public:
  // One frame of answering. True while a menu screen is up, so the game is not pressed.
  static bool Frame();
  static void Reset();
  // Logs what was answered in the run.
  static void Finish();
};

}  // namespace smackaroo
