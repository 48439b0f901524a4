#pragma once
// The game's sound clips, synthesised: every clip the sound manager names, made from
// oscillators, noise and envelopes with a fixed-seed noise source, so each run of the tool
// writes the same files (and they are ours to ship).
//
// Clips are mono, 16-bit, 22050 Hz. "BG" is an 8-second loop (120 bpm, four bars) whose
// notes all end inside the loop, so it repeats without a click.
#include <cstdint>
#include <string>
#include <vector>

namespace sound_gen {

constexpr int kSampleRate = 22050;

struct Clip {
  std::string name;             // resource name below Sounds/ ("Punch")
  std::vector<int16_t> samples;  // mono
};

// Every clip, in the order of the sound table.
std::vector<Clip> MakeAllClips();
// The names MakeAllClips makes, in that order.
std::vector<std::string> ClipNames();
// A complete WAV file (RIFF, PCM 16-bit mono).
std::string EncodeWav(const std::vector<int16_t>& samples, int sampleRate = kSampleRate);

// Compares a WAV file's bytes with what the tool makes: header identical and every sample
// within `tolerance` (floating-point libraries may differ in the last bit on other machines).
// Empty when they match, else what differs.
std::string CompareWav(const std::string& made, const std::string& onDisk, int tolerance = 2);

}  // namespace sound_gen
