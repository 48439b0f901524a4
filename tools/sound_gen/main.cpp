// sound_gen: writes every sound clip of the game as WAV.
//
//   sound_gen [DIR]          write the clips into DIR (default: assets/Resources/Sounds)
//   sound_gen --check [DIR]  compare the clips in DIR with what the tool makes; exit 1 if any
//                            is missing or differs
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/sound_gen/Synth.h"

#ifndef SMK_ASSETS_DIR
// Used when the build does not define the folder; being relative, it depends on the working
// directory.
#define SMK_ASSETS_DIR "assets"
#endif

namespace fs = std::filesystem;

// Exit codes: 0 when all is written or matches, 1 for a failed write or any mismatch, 2 for an
// unknown option.
int main(int argc, char** argv) {
  bool check = false;
  fs::path dir = fs::path(SMK_ASSETS_DIR) / "Resources" / "Sounds";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check") {
      check = true;
    } else if (a == "-h" || a == "--help") {
      std::printf("usage: sound_gen [--check] [DIR]\n");
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "sound_gen: unknown option %s\nusage: sound_gen [--check] [DIR]\n", a.c_str());
      return 2;
    } else {
      // With several directories given, the last one wins.
      dir = a;
    }
  }

  int problems = 0;
  if (!check) {
    std::error_code ec;
    // Skipped for --check, which leaves the disk as it is. With the error_code overload a failure
    // is reported below instead of thrown, and a folder that already exists is no error.
    fs::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "sound_gen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
      return 1;
    }
  }
  // All clips are synthesised before the first file is touched.
  for (const sound_gen::Clip& clip : sound_gen::MakeAllClips()) {
    const std::string wav = sound_gen::EncodeWav(clip.samples);
    const fs::path file = dir / (clip.name + ".wav");
    if (check) {
      // Binary mode, since newline translation on some platforms would change the bytes.
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        std::printf("%s: missing\n", file.string().c_str());
        ++problems;
        // Checking goes on after a problem, so one run lists them all; a failed write stops at
        // once.
        continue;
      }
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string diff = sound_gen::CompareWav(wav, ss.str());
      if (!diff.empty()) {
        std::printf("%s: %s (run sound_gen to remake it)\n", file.string().c_str(), diff.c_str());
        ++problems;
      }
      continue;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both.
    if (!out) {
      std::fprintf(stderr, "sound_gen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    // The double keeps the fraction of a second; BG has 176400 samples and prints 8.00.
    std::printf("%s  %.2f s\n", file.string().c_str(), clip.samples.size() / double(sound_gen::kSampleRate));
  }
  if (check && problems == 0) std::printf("sound_gen: %zu clips up to date\n", sound_gen::ClipNames().size());
  return problems ? 1 : 0;
}
