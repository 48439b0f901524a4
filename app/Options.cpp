/*
 * Turns the argument list into a filled `Options` or an exit status. `ParseOptions` first declares
 * the options, binding some straight to fields and those that need a stricter reading to local
 * text. Then the parser runs, and after it the text is converted and the combinations are checked.
 * A failed check ends the call through the `usageError` lambda, with status 2 and the message on
 * standard error. The safe area is compared with the screen last, because both must be final by
 * then.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string_view>

#include "app/SkinSelection.h"
#include "core/PunchType.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Platform.h"

namespace smackaroo {

namespace {

// Numbers on the command line are decimal: "0x10" is not 16 and "010" is not 8, as the parser's
// own reading would have them.
std::string_view WithoutPlus(std::string_view t) {
  // `std::from_chars` refuses a leading plus, so one is dropped: "+5" is read as "5". A plus
  // followed by another sign stays and makes the reading fail, so "+-5" does not pass as -5. A
  // lone "+" stays too, rather than turning into empty text.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
  return t;
}

// A whole number from `least` to `most`, or the error naming the option and its range.
bool ReadWhole(const char* option, const std::string& text, int64_t least, int64_t most, int64_t& out,
               std::string& error) {
  std::string_view t = WithoutPlus(text);
  int64_t n = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The whole text must be used up: "12x" stops at the x and is refused. Digits too large for 64
  // bits leave `n` at 0, which a range starting at 0 would accept, so the error code is tested as
  // well as the range.
  if (t.empty() || ptr != t.data() + t.size() || ec != std::errc() || n < least || n > most) {
    error = std::string(option) + " must be a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
            " (not \"" + text + "\")";
    return false;
  }
  // Written after all the tests, so a failed read leaves the caller's value as it was.
  out = n;
  return true;
}

// A decimal number ("90", "2.5", "1e3"); false for anything else, "nan" and "inf" included.
bool ReadDecimal(const std::string& text, double& out) {
  std::string_view t = WithoutPlus(text);
  double v = 0;
  auto [ptr, ec] = engine::ParseNumber(t.data(), t.data() + t.size(), v);
  if (t.empty() || ptr != t.data() + t.size()) return false;
  // A value reported as out of range is still a well-formed number, so it is accepted as what
  // `strtod` makes of it: infinity for one too large, zero or a tiny value for one too small. The
  // callers must therefore set an upper bound themselves; all of them do, and infinity fails it.
  if (ec == std::errc::result_out_of_range) v = std::strtod(std::string(t).c_str(), nullptr);  // the nearest
  else if (ec != std::errc() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

// Fields bound directly to an option are written while the parser runs, so after `Exit` the
// contents of `o` may be half filled and are not for use. `exitCode` is set on the `Exit` paths
// and left untouched on `Run`.
ParseResult ParseOptions(int argc, char** argv, Options& o, int& exitCode) {
  CLI::App app{"Smackaroo: knock the ragdolls down, level after level."};
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.get_formatter()->column_width(34);
  app.footer(
      "Exit status: 0 when the run ended normally; 1 when the game could not start or a screenshot asked for was not "
      "written; 2 for a usage error; 3 when the run's progress could not be saved (the log says why).");
  app.add_flag("--headless", o.headless, "Run without a window: fixed 1/60 s frames, silent audio");
  // The returned pointer is kept because `count()` tells an option given with an empty value from
  // one that was not given, which the string alone cannot show.
  auto* dataDir = app.add_option("--data-dir", o.dataDir,
                 "Folder of the saved progress (default: the user's data folder; with --level a scratch store)")
      ->type_name("DIR");
  auto* assetsDir = app.add_option("--assets", o.assetsDir, "Assets folder to load scenes and resources from")->type_name("DIR");
  // Numbers are read here rather than by the parser, which clamps values out of range silently.
  std::string framesText, secondsText;
  // The parser holds a reference to the text, so these locals have to stay in scope until it has
  // run and the checks below have read them.
  auto* frames = app.add_option("--frames", framesText, "Stop after N frames")->type_name("N");
  auto* seconds = app.add_option("--seconds", secondsText, "Stop after S seconds (headless: of game time)")->type_name("S");
  auto* seed = app.add_option("--seed", o.seed, "Seed of the random source, for repeatable runs")->type_name("N");
  std::string screen;
  app.add_option("--screen", screen, "Screen size in pixels (default 540x960)")
      ->type_name("WxH")
      ->check([](const std::string& s) -> std::string {
        // The size found here is thrown away: the check exists to turn bad text into a parse
        // error, where an empty string means accepted. The kept text is read a second time at the
        // end to fill the fields.
        int w = 0, h = 0;
        std::string error;
        return engine::Platform::ParseScreenSize(s, w, h, &error) ? std::string() : error;
      });
  app.add_flag("--gles", o.gles, "Draw through an OpenGL ES 3.0 context, as on a phone (window only)");
  app.add_flag("--fixed-step", o.fixedStep,
               "Window: step a fixed 1/60 s per frame as headless runs do, so a run repeats exactly");
  std::string safeArea;
  app.add_option("--safe-area", safeArea,
                 "Stand in for a phone's notch and system bars: insets in pixels from the left, top, right and "
                 "bottom edges (e.g. 0,88,0,68); the interface and the banner strip stay inside")
      ->type_name("L,T,R,B")
      ->check([](const std::string& s) -> std::string {
        // Checks the form of the four insets and no more. Whether they leave any room has to wait
        // for the screen size, since the two options can come in either order.
        int v[4];
        std::string error;
        return engine::Platform::ParseSafeArea(s, v, &error) ? std::string() : error;
      });
  app.add_option("--level", o.level,
                 "Level-designer mode: play this level template (a NewLevels/ name); progress goes to a scratch "
                 "store that is not kept, the player's own store is left alone, unless --data-dir is given")
      ->type_name("NAME");
  std::string weaponName;
  auto* weapon = app.add_option("--weapon", weaponName,
                                "Equip this weapon at start instead of the stored one (a PunchType name: "
                                SMK_WEAPON_NAMES_TEXT ")")
                     ->type_name("NAME");
  // Bound to a vector, so repeated uses add up. The entries stay as typed, with the "@S" part
  // still in them.
  app.add_option("--skin", o.skins,
                 "Test hook: equip this skin (a SkinType name) at start, or after S seconds with NAME@S; repeatable")
      ->type_name("NAME[@S]");
  app.add_option("--log-level", o.logLevel, "Lowest log level printed: debug, info, warning, error or off")
      ->type_name("LEVEL");
  app.add_flag("--test-kills", o.testKills,
               "Test hook: take the current level's characters down one by one (every 0.25 s)");
  app.add_flag("--hit-trace", o.hitTrace,
               "Test hook: print each release, the first body part the glove touches, the kill and the "
               "part's first movement (JSON lines), and the screen points of all body parts at frame 45");
  app.add_flag("--press-survey", o.pressSurvey,
               "Test hook (with --level and --weapon Simple): press the punch on every point 16 px apart where a "
               "standing character's body shows, each on a fresh build of the level, and print whether each press "
               "took that character down (JSON lines); the run then ends");
  std::string stallText;
  auto* stall = app.add_option("--stall-at-release", stallText,
                               "Test hook: make the frame after each release MS milliseconds longer, as a device stall "
                               "(0 to 1000)")
                    ->type_name("MS");
  app.add_flag("--autoplay", o.autoplay, "Let the automatic player aim at standing characters");
  std::string appSwitchText;
  auto* appSwitch = app.add_option("--app-switch-every", appSwitchText,
                                   "With --autoplay: send the app to the background and back after every N levels "
                                   "done (app-open ads show on the return; 1 to 1000000)")
                        ->type_name("N");
  std::string autoplayWeapons;
  auto* rotation = app.add_option("--autoplay-weapons", autoplayWeapons,
                                  "With --autoplay: change to the next of these weapons (comma-separated PunchType "
                                  "names) at each new level")
                       ->type_name("LIST");
  auto* record = app.add_option("--record", o.record, "Record the input to FILE")->type_name("FILE");
  auto* replay = app.add_option("--replay", o.replay, "Replay the input recorded in FILE")->type_name("FILE");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the screen to FILE")->type_name("FILE");
  std::string screenshotFrameText;
  auto* screenshotFrame = app.add_option("--screenshot-frame", screenshotFrameText,
                                         "Frame at which --screenshot is taken (default: the last, else the first)")
                              ->type_name("N");

  std::string afterWinText;
  auto* afterWin = app.add_option("--screenshot-after-win", afterWinText,
                                  "With --screenshot: take it S seconds (real time) after a level's last take-down "
                                  "(the first from --screenshot-frame on) instead of at a frame (0 to 60)")
                       ->type_name("S");
  app.add_flag("--stats", o.stats,
               "Show frames per second, a frame's CPU time (logic, physics, drawing) and the renderer's statistics "
               "(draw calls, state changes, triangles): a box in the window; headless, a JSON line every second of "
               "game time");
  auto* audioOut = app.add_option("--audio-out", o.audioOut,
                                  "Headless: write the mixed sound of the run (what a device would play) to this WAV "
                                  "file")
                       ->type_name("FILE");
  std::string memoryEveryText;
  auto* memoryEvery = app.add_option("--memory-every", memoryEveryText,
                                     "Soak report: print a JSON line with the resident memory every N completed levels "
                                     "(1 to 1000000)")
                          ->type_name("N");

  app.add_flag("--journal", o.journal,
               "Print the event journal of the stand-in services (of --data-dir) and exit");
  auto* service = app.add_option("--service", o.journalService, "--journal: only rows of this service (glob)")
                      ->type_name("NAME");
  auto* call = app.add_option("--call", o.journalCall, "--journal: only rows of this call (glob)")->type_name("NAME");
  auto* name = app.add_option("--name", o.journalName, "--journal: only rows with this event name (glob)")
                   ->type_name("NAME");
  auto* json = app.add_flag("--json", o.journalJson, "--journal: one JSON object per row instead of a table");

  // Captures `exitCode` by reference and returns `Exit`, so a check can report, set the status and
  // leave in a single return statement.
  auto usageError = [&](const std::string& message) {
    std::cerr << "smackaroo: " << message << "\nUsage: smackaroo [OPTIONS]   (smackaroo --help lists them)\n";
    exitCode = 2;
    return ParseResult::Exit;
  };
  try {
    // The parser reports by throwing. `CallForHelp` is itself a kind of `ParseError`, so its
    // handler must come first; in the other order --help would print a usage error and end with
    // status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    exitCode = 0;
    return ParseResult::Exit;
  } catch (const CLI::ParseError& e) {
    return usageError(e.what());
  }
  // Checked here rather than by the parser so that --help keeps one line per option.
  // An empty folder name would silently mean the default folder: for --data-dir the player's own progress.
  if (dataDir->count() && o.dataDir.empty())
    return usageError("--data-dir needs a folder (an empty name would be the player's own data folder)");
  if (assetsDir->count() && o.assetsDir.empty())
    return usageError("--assets needs a folder (an empty name would be the built-in assets)");
  // Shared by the three whole-number options below. `number` is read just after a successful
  // `ReadWhole`, so a value left by an earlier option cannot slip into the next.
  std::string numberError;
  int64_t number = 0;
  if (appSwitch->count()) {
    // The upper bound also makes the narrowing to `int` exact. A typed 0 is refused, which leaves
    // 0 in the field to mean that the option was not given.
    if (!ReadWhole("--app-switch-every", appSwitchText, 1, 1000000, number, numberError)) return usageError(numberError);
    o.appSwitchEvery = static_cast<int>(number);
  }
  if (memoryEvery->count()) {
    if (!ReadWhole("--memory-every", memoryEveryText, 1, 1000000, number, numberError)) return usageError(numberError);
    o.memoryEvery = static_cast<int>(number);
  }
  // Frame 0 is a valid request here, so the absence of the option is told by the default of -1 and
  // not by 0.
  if (screenshotFrame->count()) {
    if (!ReadWhole("--screenshot-frame", screenshotFrameText, 0, std::numeric_limits<int64_t>::max(), number, numberError))
      return usageError(numberError);
    o.screenshotFrame = number;
  }
  if (stall->count()) {
    // Reads straight into the field and tests the range afterwards. A value out of range does stay
    // in the field, but the same statement then ends the run. Both ends are allowed: 0 and 1000
    // pass.
    if (!ReadDecimal(stallText, o.stallAtReleaseMs) || o.stallAtReleaseMs < 0 || o.stallAtReleaseMs > 1000)
      return usageError("--stall-at-release must be a number of milliseconds from 0 to 1000 (not \"" + stallText + "\")");
  }
  if (afterWin->count()) {
    if (!ReadDecimal(afterWinText, o.screenshotAfterWin) || o.screenshotAfterWin < 0 || o.screenshotAfterWin > 60)
      return usageError("--screenshot-after-win must be a number of seconds from 0 to 60 (not \"" + afterWinText + "\")");
  }
  if (weapon->count()) {
    // The lookup goes by the enum's names, and the number it yields is stored as a plain `int`,
    // with -1 left for "keep the stored weapon".
    int64_t value = -1;
    if (!engine::EnumInfoOf<Torvik::Smackaroo::Scripts::Enums::PunchType>().ValueOf(weaponName, value))
      return usageError("--weapon: no weapon named \"" + weaponName + "\"");
    o.weapon = static_cast<int>(value);
  }
  // Called even without --skin, then with an empty list. Checking the entries now makes a mistyped
  // skin a usage error before the game starts.
  if (std::string skinError; !SkinSelection::Parse(o.skins, skinError)) return usageError(skinError);
  if (rotation->count()) {
    std::string listed;
    // `i` runs one past the last character so that the end of the text closes the final name just
    // as a comma does. For "A,B" the comma at 1 looks up "A" and the end at 3 looks up "B". Spaces
    // are kept as part of a name, so "A, B" looks up " B".
    for (size_t i = 0; i <= autoplayWeapons.size(); ++i) {
      if (i < autoplayWeapons.size() && autoplayWeapons[i] != ',') {
        listed += autoplayWeapons[i];
        continue;
      }
      int64_t value = -1;
      if (!engine::EnumInfoOf<Torvik::Smackaroo::Scripts::Enums::PunchType>().ValueOf(listed, value))
        return usageError("--autoplay-weapons: no weapon named \"" + listed + "\"");
      // Names are added in the order typed and repeats are kept, so a weapon can be listed twice
      // to come round more often.
      o.autoplayWeapons.push_back(static_cast<int>(value));
      listed.clear();
    }
    // Tested after the names, so a list with an unknown weapon is reported for that weapon first,
    // even when --autoplay is missing as well.
    if (!o.autoplay) return usageError("--autoplay-weapons needs --autoplay");
  }
  // These dependencies go by whether the option was typed, not by its value, so an option that
  // would have no effect is refused instead of being ignored.
  if (appSwitch->count() && !o.autoplay) return usageError("--app-switch-every needs --autoplay");
  // The weapon is not tested here. The survey looks at the controller in hand once the game is
  // running, and logs an error if it is not the plain punch.
  if (o.pressSurvey && o.level.empty()) return usageError("--press-survey needs --level");
  if (o.pressSurvey && o.autoplay) return usageError("give --press-survey or --autoplay, not both");
  if (!o.journal && (service->count() || call->count() || name->count() || json->count()))
    return usageError("--service, --call, --name and --json go with --journal");
  if (frames->count()) {
    int64_t n = 0;
    const char* end = framesText.data() + framesText.size();
    // Three failures get their own messages: digits beyond 64 bits, text that is not wholly a
    // number, and a negative number. The overflow test comes first because the second test would
    // also catch it and call it "not a whole number". 0 is accepted.
    auto [ptr, ec] = std::from_chars(framesText.data(), end, n);
    if (ec == std::errc::result_out_of_range) return usageError("--frames is too large");
    if (ec != std::errc() || ptr != end) return usageError("--frames must be a whole number");
    if (n < 0) return usageError("--frames must not be negative");
    o.frames = n;
  }
  if (seconds->count()) {
    double v = 0;
    if (!ReadDecimal(secondsText, v))
      return usageError("--seconds must be a decimal number of seconds, such as 90 or 2.5 (not \"" + secondsText + "\")");
    // An overflowing number such as 1e999 arrives as infinity and passes this test; the limit of a
    // year below stops it.
    if (v < 0) return usageError("--seconds must not be negative");
    // A year is 31,536,000 seconds, or 1,892,160,000 frames at 60 per second, which still fits a
    // signed 32-bit count.
    o.seconds = v;
  }
  // a year of frames at 60 per second is the most a run counts; more would overflow the count
  if (seconds->count() && o.seconds > 365.0 * 24 * 3600) return usageError("--seconds is too large (at most a year)");
  // Both would set the end of the run, and no rule says which should win, so the pair is refused.
  if (frames->count() && seconds->count()) return usageError("give --frames or --seconds, not both");
  if (record->count() && replay->count()) return usageError("give --record or --replay, not both");
  if (audioOut->count() && !o.headless) return usageError("--audio-out needs --headless (a window plays its sound)");
  if (audioOut->count() && o.audioOut.empty()) return usageError("--audio-out needs a file name");
  if (afterWin->count() && o.screenshot.empty()) return usageError("--screenshot-after-win needs --screenshot");
  // Lower-cased so that "INFO" is accepted too. The cast to `unsigned char` is needed because
  // `std::tolower` is undefined for negative values, which a plain `char` can hold.
  for (char& c : o.logLevel) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Serves the validity test alone; what is passed on is the lower-case text in `o.logLevel`.
  engine::LogLevel parsedLevel;
  if (!engine::Log::ParseLevel(o.logLevel, parsedLevel)) return usageError("--log-level: use debug, info, warning, error or off");
  // Kept apart from the value so that an explicit --seed 0 differs from no seed.
  o.hasSeed = seed->count() > 0;
  // The parser has already accepted this text, so the result is not tested again. Without the
  // option the default size in `Options` stands.
  if (!screen.empty()) engine::Platform::ParseScreenSize(screen, o.screenWidth, o.screenHeight);
  if (!safeArea.empty()) engine::Platform::ParseSafeArea(safeArea, o.safeArea);
  // Needs the final size and insets, so it must follow the two reads above. Opposite insets are
  // added, and a sum equal to the size is refused as well: 270 left and 270 right on a 540 pixel
  // wide screen leave a width of 0.
  if (o.safeArea[0] + o.safeArea[2] >= o.screenWidth || o.safeArea[1] + o.safeArea[3] >= o.screenHeight)
    return usageError("--safe-area leaves nothing of the " + std::to_string(o.screenWidth) + "x" +
                      std::to_string(o.screenHeight) + " screen");
  return ParseResult::Run;
}

}  // namespace smackaroo
