#pragma once
// A back end that hears what a device would and writes it to a WAV file: every voice is mixed
// from its clip's own samples (resampled to the output rate, at its gain and pitch) into 16-bit
// stereo PCM at 44100 Hz. Time is real time, as on a device: each frame adds that frame's
// unscaled time to the file (a slowed game still plays its sounds at their own speed), and a
// held back end (the app in the background) writes silence while its voices wait.
//
// The file's timeline starts with the first frame: a voice started during frame N (frame
// counts start at 1) begins at the sum of the frame times of frames 1 .. N-1. With the headless
// fixed 1/60 s frames that is (N - 1) / 60 s.
//
// Placement: a 2D voice (relative position zero) plays at its gain on both channels; a placed
// one is attenuated as the device is set up (inverse distance, clamped at 1 unit) and balanced
// between left and right by the direction of its position.
//
// The header's sizes are brought up to date every two seconds of sound and when the back end
// goes away, so a run that is stopped still leaves a readable file.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioBackend;

// Null, with *error set, when the file cannot be written.
std::unique_ptr<AudioBackend> MakeWavMixBackend(const std::filesystem::path& file, std::string* error);

}  // namespace engine
