/*
 * Synthesises sounds as 16-bit samples and packs them as WAV bytes. Each recipe starts from a
 * silent buffer, adds layers of swept tones and filtered noise to it, and passes it to Finish,
 * which scales the mix to a peak and rounds it. A table pairs clip names with recipes and drives
 * both the name list and the full set. Randomness comes from generators seeded with constants, so
 * a changed seed, or a changed order of draws within a recipe, changes the samples, and files made
 * earlier may then fail the comparison.
 */
#include "tools/sound_gen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace sound_gen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Seconds per sample, the step by which phases are advanced and filter coefficients computed.
constexpr double kDt = 1.0 / kSampleRate;

// A float buffer being mixed; converted to 16 bit at the end.
using Buffer = std::vector<double>;

// Adding 0.5 before the cast rounds to the nearest sample, so a product that lands just under a
// whole number does not lose one.
Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kSampleRate + 0.5), 0.0); }

// Fixed-seed noise (xorshift32), the same sequence on every machine.
class Noise {
 public:
  // Xorshift can never leave the state 0, so a zero seed is replaced by 1.
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  double Next() {  // uniform in [-1, 1]
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The divisor is half of 2^32 - 1, so the largest state maps to exactly 1. The state is never
    // 0, so the result stays just above -1.
    return static_cast<double>(s_) / 2147483647.5 - 1.0;
  }

 private:
  uint32_t s_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
 public:
  double Step(double x, double cutoff) {
    // The share of the gap to x closed in one sample, about 0.29 at 1200 Hz. The cutoff is taken
    // anew on each call so it can sweep, and it must not go negative: a would turn negative too
    // and the output would run away from the input.
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff * kDt);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  // The filter's memory, so each sound needs its own instance.
  double y_ = 0;
};

// x - lowpass(x): a gentle high-pass.
class HighPass {
 public:
  double Step(double x, double cutoff) { return x - lp_.Step(x, cutoff); }

 private:
  LowPass lp_;
};

double Exp(double t, double rate) { return std::exp(-t * rate); }
// Attack then exponential decay.
double Env(double t, double attack, double decayRate) {
  // Time counts from the start of the layer, not of the clip.
  if (t < 0) return 0;
  // An attack of 0 never gets here, so there is no division by zero.
  if (t < attack) return t / attack;
  // The decay starts at 1, where the attack ends, so the level does not jump. With attack 0.06 and
  // rate 25, the level at 0.1 s is exp(-1), about 0.37.
  return Exp(t - attack, decayRate);
}
// Starts at its peak: phase 0 gives 1, 0.25 gives 0, 0.5 gives -1. Unlike a sine it does not begin
// at zero, so it relies on the envelope's attack for a soft start.
double Triangle(double phase) {  // phase in cycles
  double f = phase - std::floor(phase);
  return 4.0 * std::abs(f - 0.5) - 1.0;
}
// High for the first `duty` part of each cycle, low for the rest; floor keeps the fraction in
// range for negative phases too.
double Square(double phase, double duty = 0.5) {
  double f = phase - std::floor(phase);
  return f < duty ? 1.0 : -1.0;
}
double Saw(double phase) {
  double f = phase - std::floor(phase);
  return 2.0 * f - 1.0;
}
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A sine (or other shape) whose frequency follows f(t), integrated sample by sample.
void AddSweep(Buffer& b, double start, double length, const std::function<double(double)>& freq,
              const std::function<double(double)>& amp, double (*shape)(double) = nullptr) {
  // Phase is in cycles and is accumulated because the frequency moves. Using freq(t) * t instead
  // would bend the pitch: for 70 + 90t it would sound as 70 + 180t.
  double phase = 0;
  const size_t from = static_cast<size_t>(start * kSampleRate);
  const size_t n = static_cast<size_t>(length * kSampleRate);
  // A layer that runs past the end of the buffer is cut there, and one that starts past it adds
  // nothing; the buffer never grows.
  for (size_t i = 0; i < n && from + i < b.size(); ++i) {
    const double t = i * kDt;
    const double s = shape ? shape(phase) : std::sin(2.0 * kPi * phase);
    // Added, not assigned, so layers can overlap in any order.
    b[from + i] += s * amp(t);
    phase += freq(t) * kDt;
  }
}

// Each call has its own generator and filters, so the same seed gives the same raw noise wherever
// the layer starts. highCut is the low-pass and runs first, lowCut the high-pass after it; an
// empty highCut or a lowCut of 0 skips that filter.
void AddNoise(Buffer& b, double start, double length, uint32_t seed, const std::function<double(double)>& amp,
              double lowCut = 0, const std::function<double(double)>& highCut = nullptr) {
  Noise noise(seed);
  LowPass lp;
  HighPass hp;
  const size_t from = static_cast<size_t>(start * kSampleRate);
  const size_t n = static_cast<size_t>(length * kSampleRate);
  for (size_t i = 0; i < n && from + i < b.size(); ++i) {
    const double t = i * kDt;
    double x = noise.Next();
    if (highCut) x = lp.Step(x, highCut(t));
    if (lowCut > 0) x = hp.Step(x, lowCut);
    b[from + i] += x * amp(t);
  }
}

// Short linear fades at both ends so no clip starts or stops with a click.
void Fade(Buffer& b, double in = 0.002, double out = 0.01) {
  // Capped at the buffer's length so a very short clip stays in bounds. The defaults come to 44
  // samples in and 220 out; for an empty buffer both counts are 0 and neither loop divides.
  const size_t ni = std::min(b.size(), static_cast<size_t>(in * kSampleRate));
  const size_t no = std::min(b.size(), static_cast<size_t>(out * kSampleRate));
  for (size_t i = 0; i < ni; ++i) b[i] *= static_cast<double>(i) / ni;
  // Runs backwards from the last sample, which becomes exactly 0.
  for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / no;
}

// Scales to the given peak and converts to 16 bit.
std::vector<int16_t> Finish(Buffer b, double peak = 0.8, bool fade = true) {
  // Fading comes before the peak is measured, so a loud first instant that the fade removes does
  // not hold the rest of the clip down.
  if (fade) Fade(b);
  double max = 0;
  for (double v : b) max = std::max(max, std::abs(v));
  // An all-silent buffer stays silent instead of dividing by zero.
  const double k = max > 0 ? peak / max : 0;
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    // The clamp keeps a peak above 1 from overflowing 16 bits. A peak of 0.8 comes out as 26214.
    const double v = std::clamp(b[i] * k, -1.0, 1.0) * 32767.0;
    out[i] = static_cast<int16_t>(std::lround(v));
  }
  return out;
}

// ---------------------------------------------------------------- effects

std::vector<int16_t> BtnPress() {
  Buffer b = Silence(0.07);
  AddSweep(b, 0, 0.07, [](double t) { return 1400 - 4000 * t; }, [](double t) { return Env(t, 0.002, 70); });
  AddSweep(b, 0, 0.07, [](double) { return 2800; }, [](double t) { return 0.3 * Env(t, 0.001, 120); });
  return Finish(b, 0.6);
}

std::vector<int16_t> Win() {
  Buffer b = Silence(1.1);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const double start = i * 0.12;
    // The last note starts at 0.36 s and would run to 1.26 s, so the 1.1 s buffer cuts it. By then
    // its envelope is down to about 0.05, and Finish fades the rest.
    const double len = i == 3 ? 0.9 : 0.3;
    const double f = NoteHz(notes[i]);
    AddSweep(b, start, len, [f](double) { return f; }, [i](double t) { return Env(t, 0.005, i == 3 ? 4 : 9); },
             Triangle);
    AddSweep(b, start, len, [f](double) { return 2 * f; }, [](double t) { return 0.25 * Env(t, 0.005, 12); });
  }
  return Finish(b, 0.8);
}

// A rush of noise that swells for 0.06 s, then the blow at 0.1 s: a sine falling from 205 Hz
// towards 45 plus a short noise burst. The two overlap until 0.18 s.
std::vector<int16_t> Punch() {
  Buffer b = Silence(0.32);
  AddNoise(b, 0, 0.18, 11, [](double t) { return 0.5 * Env(t, 0.06, 25); }, 300,
           [](double t) { return 800 + 6000 * t; });
  AddSweep(b, 0.1, 0.22, [](double t) { return 160 * Exp(t, 9) + 45; }, [](double t) { return Env(t, 0.003, 18); });
  AddNoise(b, 0.1, 0.05, 12, [](double t) { return 0.5 * Exp(t, 60); }, 0, [](double) { return 2500; });
  return Finish(b, 0.85);
}

std::vector<int16_t> WebThrow() {
  Buffer b = Silence(0.26);
  // The cutoff falls from 9000 to 2500 Hz over the clip. It would reach zero at 0.36 s, so a
  // longer clip needs a gentler slope.
  AddNoise(b, 0, 0.26, 21, [](double t) { return Env(t, 0.01, 14); }, 1500, [](double t) { return 9000 - 25000 * t; });
  AddSweep(b, 0, 0.12, [](double t) { return 900 + 5000 * t; }, [](double t) { return 0.3 * Env(t, 0.002, 30); });
  return Finish(b, 0.7);
}

std::vector<int16_t> WhipLash() {
  Buffer b = Silence(0.4);
  // A sin² swell, zero at both ends and full at 0.2 s. The 0.4 in the envelope must match the
  // layer's length.
  AddNoise(b, 0, 0.4, 31, [](double t) { double x = t / 0.4; return std::sin(kPi * x) * std::sin(kPi * x); }, 200,
           [](double t) { return 500 + 7000 * t; });
  return Finish(b, 0.6);
}

std::vector<int16_t> WhipCrack() {
  Buffer b = Silence(0.16);
  AddNoise(b, 0, 0.16, 41, [](double t) { return Env(t, 0.0005, 45); }, 2000);
  // Square is wrapped in a lambda because the shape pointer takes one argument, and default
  // arguments do not carry over to a function pointer.
  AddSweep(b, 0, 0.04, [](double) { return 3100; }, [](double t) { return 0.4 * Exp(t, 120); },
           [](double p) { return Square(p); });
  return Finish(b, 0.9);
}

std::vector<int16_t> MagicWand() {
  Buffer b = Silence(0.75);
  const int notes[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i) {
    const double f = NoteHz(notes[i]);
    // Vibrato: the pitch swings 1% either way, 9 times a second.
    AddSweep(b, i * 0.07, 0.45, [f](double t) { return f * (1 + 0.01 * std::sin(2 * kPi * 9 * t)); },
             [](double t) { return 0.6 * Env(t, 0.004, 8); });
  }
  AddNoise(b, 0, 0.75, 51, [](double t) { return 0.12 * Env(t, 0.2, 5); }, 5000);
  return Finish(b, 0.7);
}

std::vector<int16_t> ArrowCharge() {
  Buffer b = Silence(0.55);
  // The square term, 0.5 + 0.5 * (1 or -1), is a gate of 1 or 0 that opens 28 times a second for
  // 30% of each turn, chopping the saw into a rattle.
  AddSweep(b, 0, 0.55, [](double t) { return 70 + 90 * t; },
           [](double t) { return (0.5 + 0.5 * Square(t * 28, 0.3)) * Env(t, 0.1, 2); }, Saw);
  AddNoise(b, 0, 0.55, 61, [](double t) { return 0.15 * Env(t, 0.2, 3); }, 800, [](double) { return 3000; });
  return Finish(b, 0.6);
}

std::vector<int16_t> SlingShot() {
  Buffer b = Silence(0.35);
  // A falling pitch with a 20 Hz wobble. The fall ends near 115 Hz, so the wobble cannot push the
  // frequency below zero.
  AddSweep(b, 0, 0.35, [](double t) { return 330 * Exp(t, 3) + 20 * std::sin(2 * kPi * 25 * t); },
           [](double t) { return Env(t, 0.003, 10); });
  AddNoise(b, 0, 0.05, 71, [](double t) { return 0.5 * Exp(t, 80); }, 1000);
  return Finish(b, 0.75);
}

std::vector<int16_t> KnifeThrow() {
  Buffer b = Silence(0.22);
  AddNoise(b, 0, 0.22, 81, [](double t) { double x = t / 0.22; return std::sin(kPi * x); }, 2500,
           [](double t) { return 4000 + 30000 * t; });
  return Finish(b, 0.55);
}

std::vector<int16_t> CanonThrow() {
  Buffer b = Silence(0.9);
  AddSweep(b, 0, 0.9, [](double t) { return 90 * Exp(t, 4) + 28; }, [](double t) { return Env(t, 0.004, 5); });
  AddNoise(b, 0, 0.9, 91, [](double t) { return 0.9 * Env(t, 0.002, 7); }, 0, [](double t) { return 2500 * Exp(t, 4) + 150; });
  return Finish(b, 0.9);
}

std::vector<int16_t> FreezeHand() {
  Buffer b = Silence(0.7);
  AddNoise(b, 0, 0.7, 101, [](double t) { return 0.6 * Env(t, 0.08, 4); }, 4000);
  // Three tones at 2400, 3100 and 3800 Hz, entering 0.05 s apart and each gliding upwards; the
  // last ends with the buffer at 0.7 s.
  for (int i = 0; i < 3; ++i) {
    const double f = 2400 + 700 * i;
    AddSweep(b, 0.05 * i, 0.6, [f](double t) { return f + 300 * t; }, [](double t) { return 0.25 * Env(t, 0.01, 6); });
  }
  return Finish(b, 0.65);
}

std::vector<int16_t> AcidAttack() {
  Buffer b = Silence(0.7);
  // This generator only places and tunes the blips. Next() + 1 lies in 0 to 2, so each starts up
  // to 0.03 s after its slot, at 250 to 950 Hz.
  Noise pick(111);
  for (int i = 0; i < 14; ++i) {
    const double start = 0.04 * i + 0.015 * (pick.Next() + 1);
    const double f = 250 + 350 * (pick.Next() + 1);
    AddSweep(b, start, 0.08, [f](double t) { return f + 3000 * t; }, [](double t) { return Env(t, 0.004, 40); });
  }
  AddNoise(b, 0, 0.7, 112, [](double t) { return 0.25 * Env(t, 0.05, 4); }, 1200, [](double) { return 5000; });
  return Finish(b, 0.65);
}

std::vector<int16_t> Metallic(double base, double length, uint32_t seed) {
  Buffer b = Silence(length);
  // The overtones are not whole multiples of the base, which gives the clang. Keep base below
  // about 1234 Hz: 8.93 times more would pass half the sample rate and fold back.
  const double ratios[] = {1.0, 2.76, 5.4, 8.93};
  for (int i = 0; i < 4; ++i) {
    const double f = base * ratios[i];
    // Higher partials are quieter and die sooner: the fourth has a quarter of the level and decay
    // rate 44 against 14.
    AddSweep(b, 0, length, [f](double) { return f; }, [i](double t) { return Env(t, 0.001, 14 + 10 * i) / (1 + i); });
  }
  AddNoise(b, 0, 0.03, seed, [](double t) { return 0.6 * Exp(t, 120); }, 0, [](double) { return 4000; });
  return Finish(b, 0.8);
}

std::vector<int16_t> Thud(double base, double length, double peak, uint32_t seed) {
  Buffer b = Silence(length);
  // The pitch drops from base + 40 towards 40 Hz, so a base of 140 starts at 180.
  AddSweep(b, 0, length, [base](double t) { return base * Exp(t, 14) + 40; }, [](double t) { return Env(t, 0.002, 22); });
  AddNoise(b, 0, length, seed, [](double t) { return 0.6 * Exp(t, 40); }, 0, [](double) { return 1200; });
  return Finish(b, peak);
}

std::vector<int16_t> ObjectHit() {
  Buffer b = Silence(0.18);
  AddSweep(b, 0, 0.18, [](double) { return 420; }, [](double t) { return Env(t, 0.001, 35); });
  AddSweep(b, 0, 0.18, [](double) { return 1030; }, [](double t) { return 0.5 * Env(t, 0.001, 55); });
  AddNoise(b, 0, 0.02, 131, [](double t) { return 0.5 * Exp(t, 150); }, 500);
  return Finish(b, 0.75);
}

std::vector<int16_t> FreezeExplode() {
  Buffer b = Silence(0.8);
  AddNoise(b, 0, 0.8, 141, [](double t) { return Env(t, 0.001, 9); }, 2500);
  Noise pick(142);
  // The last shard starts by 0.665 s at the latest and lasts 0.12 s, so all 18 fit in the 0.8 s
  // buffer.
  for (int i = 0; i < 18; ++i) {
    const double start = 0.03 + 0.035 * i + 0.02 * (pick.Next() + 1);
    const double f = 2500 + 2500 * (pick.Next() + 1);
    AddSweep(b, start, 0.12, [f](double) { return f; }, [](double t) { return 0.35 * Env(t, 0.001, 45); });
  }
  return Finish(b, 0.8);
}

std::vector<int16_t> Dissolve() {
  Buffer b = Silence(0.9);
  // The sine term makes the level waver between 0.4 and 1.0, 13 times a second.
  AddNoise(b, 0, 0.9, 151, [](double t) { return Env(t, 0.1, 3) * (0.7 + 0.3 * std::sin(2 * kPi * 13 * t)); }, 600,
           [](double t) { return 6000 * Exp(t, 2.5) + 400; });
  return Finish(b, 0.6);
}

std::vector<int16_t> Balloon() {
  Buffer b = Silence(0.12);
  AddNoise(b, 0, 0.12, 161, [](double t) { return Env(t, 0.0005, 50); }, 150);
  // Falls from 180 to 90 Hz in the layer's 0.06 s; the line would reach zero at 0.12 s.
  AddSweep(b, 0, 0.06, [](double t) { return 180 - 1500 * t; }, [](double t) { return 0.6 * Exp(t, 60); });
  return Finish(b, 0.9);
}

// ---------------------------------------------------------------- prop clips (template fields)

std::vector<int16_t> BarrelBlast() {
  Buffer b = Silence(1.2);
  // the bang: a falling low sine under a burst of noise that darkens as it rolls off
  AddSweep(b, 0, 0.6, [](double t) { return 90 * Exp(t, 6) + 30; }, [](double t) { return 0.9 * Env(t, 0.003, 5); });
  AddNoise(b, 0, 1.2, 191, [](double t) { return Env(t, 0.002, 3.5); }, 0,
           [](double t) { return 5000 * Exp(t, 4) + 250; });
  // staves clattering down
  Noise pick(192);
  // Six knocks in slots 0.12 s apart, each up to 0.08 s late; the last is over by 1.05 s.
  for (int i = 0; i < 6; ++i) {
    const double start = 0.25 + 0.12 * i + 0.04 * (pick.Next() + 1);
    const double f = 300 + 150 * (pick.Next() + 1);
    AddSweep(b, start, 0.12, [f](double) { return f; }, [](double t) { return 0.25 * Env(t, 0.001, 40); });
  }
  return Finish(b, 0.85);
}

std::vector<int16_t> GlassBreak() {
  Buffer b = Silence(0.9);
  AddNoise(b, 0, 0.9, 201, [](double t) { return 0.8 * Env(t, 0.001, 7); }, 3000);
  Noise pick(202);
  for (int i = 0; i < 26; ++i) {
    // The random factor, 0.6 to 1.4, scales the whole offset, so the shards scatter more widely
    // later on. A late one can fall past 0.9 s, up to 1.06, and then adds nothing.
    const double start = 0.01 + 0.03 * i * (0.6 + 0.4 * (pick.Next() + 1));
    const double f = 3000 + 3500 * (pick.Next() + 1);
    AddSweep(b, start, 0.09, [f](double) { return f; }, [](double t) { return 0.3 * Env(t, 0.0005, 60); });
  }
  return Finish(b, 0.8);
}

std::vector<int16_t> CrateBreak() {
  Buffer b = Silence(0.6);
  AddSweep(b, 0, 0.3, [](double t) { return 160 * Exp(t, 10) + 60; }, [](double t) { return 0.7 * Env(t, 0.002, 18); });
  Noise pick(212);
  for (int i = 0; i < 5; ++i) {
    const double start = 0.02 + 0.08 * i + 0.02 * (pick.Next() + 1);
    // Each knock has its own seed, otherwise all five would carry the same noise.
    AddNoise(b, start, 0.12, 213 + i, [](double t) { return 0.6 * Exp(t, 45); }, 200, [](double) { return 1800; });
    const double f = 220 + 120 * (pick.Next() + 1);
    AddSweep(b, start, 0.1, [f](double) { return f; }, [](double t) { return 0.3 * Env(t, 0.001, 50); });
  }
  return Finish(b, 0.8);
}

// ---------------------------------------------------------------- music

std::vector<int16_t> Music() {
  const double beat = 0.5;  // 120 bpm
  Buffer b = Silence(16 * beat);
  // Four bars: C, A minor, F, G; bass on every beat, an arpeggio in eighths, a light beat.
  const int roots[] = {48, 45, 41, 43};
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int bar = 0; bar < 4; ++bar) {
    for (int q = 0; q < 4; ++q) {
      const double start = (bar * 4 + q) * beat;
      // The third beat plays seven semitones up, a fifth above the root: 48 becomes 55.
      const double bass = NoteHz(roots[bar] + (q == 2 ? 7 : 0));
      AddSweep(b, start, beat * 0.9, [bass](double) { return bass; }, [](double t) { return 0.55 * Env(t, 0.01, 5); },
               Triangle);
      // kick on 1 and 3, hat on every offbeat
      if (q % 2 == 0)
        AddSweep(b, start, 0.18, [](double t) { return 110 * Exp(t, 25) + 45; },
                 [](double t) { return 0.7 * Env(t, 0.002, 20); });
      // The seeds run from 200 to 215, so no two hats share their noise.
      AddNoise(b, start + beat / 2, 0.05, 200 + bar * 4 + q, [](double t) { return 0.12 * Exp(t, 70); }, 6000);
    }
    for (int e = 0; e < 8; ++e) {
      const double start = (bar * 4) * beat + e * beat / 2;
      // Steps through the three chord notes in turn and lifts the last two eighths an octave. The
      // first bar gives 60, 64, 67, 60, 64, 67, 72, 76, and the next line raises all of them by
      // another octave.
      const int note = chords[bar][e % 3] + (e >= 6 ? 12 : 0);
      const double f = NoteHz(note + 12);
      AddSweep(b, start, beat * 0.45, [f](double) { return f; }, [](double t) { return 0.22 * Env(t, 0.005, 9); },
               [](double p) { return Square(p, 0.25) * 0.6 + std::sin(2 * kPi * p) * 0.4; });
    }
  }
  // Every note ends inside the loop (the longest lasts 0.45 s from the last eighth), so the
  // loop's last samples are near silence and no fade is needed.
  return Finish(b, 0.5, false);
}

// `make` is a plain function pointer, so a table lambda may not capture anything.
struct Maker {
  const char* name;
  std::vector<int16_t> (*make)();
};

// One row is all a clip needs: MakeAllClips and ClipNames both walk this table, so its order is
// theirs.
const Maker kMakers[] = {
    {"BG", &Music},
    {"BtnPress", &BtnPress},
    {"Win", &Win},
    {"Punch", &Punch},
    {"WebThrow", &WebThrow},
    {"WhipLash", &WhipLash},
    {"WhipCrack", &WhipCrack},
    {"MagicWand", &MagicWand},
    {"ArrowCharge", &ArrowCharge},
    {"SlingShot", &SlingShot},
    {"KnifeThrow", &KnifeThrow},
    {"CanonThrow", &CanonThrow},
    {"FreezeHand", &FreezeHand},
    {"AcidAttack", &AcidAttack},
    {"KnifeHit", [] { return Metallic(620, 0.3, 171); }},
    {"KnifeHitDown", [] { return Metallic(380, 0.35, 172); }},
    {"HitPerson", [] { return Thud(140, 0.22, 0.9, 181); }},
    {"BodyHit", [] { return Thud(110, 0.16, 0.7, 182); }},
    {"ObjectHit", &ObjectHit},
    {"FreezeExplode", &FreezeExplode},
    {"Dissolve", &Dissolve},
    {"Balloon", &Balloon},
    {"BarrelBlast", &BarrelBlast},
    {"GlassBreak", &GlassBreak},
    {"CrateBreak", &CrateBreak},
};

// Low byte first, as WAV requires, whatever the machine's own byte order: 0x1234 is written as 34
// 12.
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xffff));
  Put16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace

// Reads only the table, so it costs no synthesis.
std::vector<std::string> ClipNames() {
  std::vector<std::string> names;
  for (const Maker& m : kMakers) names.emplace_back(m.name);
  return names;
}

std::vector<Clip> MakeAllClips() {
  std::vector<Clip> clips;
  for (const Maker& m : kMakers) clips.push_back({m.name, m.make()});
  return clips;
}

std::string EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the data.
  Put32(s, 36 + dataBytes);
  s += "WAVE";
  s += "fmt ";
  // Length of the format block that follows, 16 bytes up to "data".
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, 1);  // mono
  Put32(s, static_cast<uint32_t>(sampleRate));
  // Bytes per second, two per sample: 44100 at the default rate.
  Put32(s, static_cast<uint32_t>(sampleRate * 2));
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  // The cast keeps the two's complement bits, so -1 is written as ff ff.
  for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
  return s;
}

std::string CompareWav(const std::string& made, const std::string& onDisk, int tolerance) {
  // Equal sizes are settled first, which lets the sample loop index both strings with one bound.
  if (made.size() != onDisk.size())
    return "size " + std::to_string(onDisk.size()) + " bytes, the tool makes " + std::to_string(made.size());
  if (made.compare(0, 44, onDisk, 0, 44) != 0) return "the header differs";
  int worst = 0;
  for (size_t i = 44; i + 1 < made.size(); i += 2) {
    int16_t a, b;
    // Copied out because the bytes of a string need not be aligned for an int16_t.
    std::memcpy(&a, made.data() + i, 2);
    std::memcpy(&b, onDisk.data() + i, 2);
    worst = std::max(worst, std::abs(static_cast<int>(a) - static_cast<int>(b)));
  }
  // Only the largest difference counts, so a difference equal to the tolerance still passes.
  if (worst > tolerance) return "samples differ by up to " + std::to_string(worst);
  return {};
}

}  // namespace sound_gen
