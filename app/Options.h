#pragma once
// Command line of the game program.
#include <cstdint>
#include <string>
#include <vector>

namespace smackaroo {

struct Options {
  bool headless = false;
  std::string dataDir;    // store folder; empty: the user's data folder (with --level: a scratch store)
  std::string assetsDir;  // empty: the compiled-in assets folder
  int64_t frames = -1;    // stop after this many frames (-1: no limit)
  double seconds = -1;    // stop after this much game time (-1: no limit)
  bool hasSeed = false;
  uint64_t seed = 0;
  int screenWidth = 540, screenHeight = 960;
  int safeArea[4] = {0, 0, 0, 0};  // --safe-area: insets in pixels, left, top, right, bottom
  bool gles = false;               // --gles: draw through an OpenGL ES 3.0 context
  bool fixedStep = false;          // --fixed-step: the window steps 1/60 s per frame
  std::string level;      // level-designer mode on this template
  int weapon = -1;        // --weapon: the PunchType to equip at start (-1: the stored one)
  std::vector<std::string> skins;  // --skin: NAME or NAME@SECONDS (SkinSelection)
  std::string logLevel = "info";
  bool testKills = false;
  bool autoplay = false;
  int appSwitchEvery = 0;  // --app-switch-every: levels done between trips to the background (0: none)
  bool hitTrace = false;  // --hit-trace: report presses, touches and kills as JSON lines
  bool pressSurvey = false;  // --press-survey: press every body point of the level's characters (JSON lines)
  double stallAtReleaseMs = 0;  // --stall-at-release: the frame after a release is this much longer
  std::vector<int> autoplayWeapons;  // --autoplay-weapons: PunchTypes to change to level by level
  std::string record, replay, screenshot;
  int64_t screenshotFrame = -1;
  bool stats = false;     // --stats: frame rate, frame times and the renderer's statistics (FrameStats)
  std::string audioOut;   // --audio-out: headless, the mixed sound goes to this WAV file
  double screenshotAfterWin = -1;  // --screenshot-after-win: seconds after a level's last take-down
  int memoryEvery = 0;    // --memory-every: print resident memory every N completed levels
  // --journal: print the services' event journal of the data folder instead of playing.
  bool journal = false;
  std::string journalService, journalCall, journalName;
  bool journalJson = false;
};

enum class ParseResult { Run, Exit };

// Parses argv. Exit: `exitCode` says how (0 after --help, 2 after a usage error, with the
// message and usage already printed).
ParseResult ParseOptions(int argc, char** argv, Options& out, int& exitCode);

}  // namespace smackaroo
