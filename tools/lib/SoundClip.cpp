/*
 * Loads, writes, edits and measures audio clips held as interleaved float samples, and builds MIDI
 * files from lists of notes. Editing functions change the clip in place and mostly work on whole
 * frames, so that the channels stay in step. Loudness measurements pass through WeightedPower,
 * which filters and squares the samples, then WindowPowers, which averages them over sliding
 * windows, then PowerToLufs. The filters carry state from sample to sample, so each channel starts
 * with fresh ones and is run through in time order.
 */
#include "SoundClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>

namespace tools {

namespace {

// Full scale, 1.0, is 0 dB and 0.5 is about -6 dB. Zero gives minus infinity, which compares below
// every finite limit.
double ToDb(double amplitude) {
  return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

// Takes samples, not frames, so the channels of an interleaved stretch are averaged together. The
// sum is kept in double because a long clip would lose small squares in a float.
double Rms(const float* s, size_t n) {
  if (n == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(n));
}

// Low byte first, as WAV wants it: 0x1234 is written as 34 12. The MIDI writer needs the opposite
// order and has its own helper.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

// Decodes the whole file into memory. Once the file is open, every way out has to pass through
// ov_clear, which closes it and frees the decoder.
std::optional<Clip> DecodeOgg(const std::string& file, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) {
    error = file + ": not a readable Ogg Vorbis file";
    return std::nullopt;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  Clip clip;
  clip.rate = static_cast<int>(info->rate);
  clip.channels = info->channels;
  int section = 0;
  while (true) {
    float** pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    // Zero marks the end of the stream and a negative value an error; a positive one is the number
    // of frames in this piece, which may be fewer than asked for.
    if (n == 0) break;
    if (n < 0) {
      ov_clear(&vf);
      error = file + ": damaged audio data";
      return std::nullopt;
    }
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < clip.channels; ++c) clip.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return clip;
}

// Reads floats in the machine's own byte order with no header, so the caller has to know the rate
// and the channel count. An empty file gives an empty clip, not an error.
std::optional<Clip> ReadRawFloat(const std::string& file, int rate, int channels,
                                 std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return std::nullopt;
  }
  Clip clip;
  clip.rate = rate;
  clip.channels = channels;
  float v = 0;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) clip.samples.push_back(v);
  // Drops an incomplete last frame, so that the sample count is a multiple of the channel count.
  clip.samples.resize(clip.frames() * channels);
  return clip;
}

// Writes 16-bit PCM, two bytes for each sample. The sizes stand in the header ahead of the data,
// so they are worked out first.
bool WriteWav(const Clip& clip, const std::string& file) {
  const uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header, 36 in all, plus the samples.
  Put32(out, 36 + bytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(clip.channels));
  Put32(out, static_cast<uint32_t>(clip.rate));
  Put32(out, static_cast<uint32_t>(clip.rate * clip.channels * 2));
  Put16(out, static_cast<uint32_t>(clip.channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, bytes);
  for (float s : clip.samples) {
    // Clamping comes before scaling, since a value past full scale would wrap round to the other
    // sign in 16 bits. Both 1.0 and anything above it become 32767.
    const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
    Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  std::ofstream f(file, std::ios::binary);
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

// Looks at the stored samples only; TruePeakDb also looks between them and can read higher.
double PeakDb(const Clip& clip) {
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
  return ToDb(peak);
}

double RmsDb(const Clip& clip) {
  return ToDb(Rms(clip.samples.data(), clip.samples.size()));
}

double LoudestWindowDb(const Clip& clip, double seconds) {
  const size_t window =
      std::max<size_t>(1, static_cast<size_t>(seconds * clip.rate)) * clip.channels;
  // A clip no longer than the window is measured whole.
  if (clip.samples.size() <= window) return RmsDb(clip);
  // Steps by a tenth of the window, rounded down to whole frames and at least one. For 0.1 s of
  // stereo at 48000 Hz the window is 9600 samples and the hop 960, which is 10 ms.
  const size_t hop = std::max<size_t>(clip.channels, window / 10 / clip.channels * clip.channels);
  double best = 0;
  for (size_t at = 0; at + window <= clip.samples.size(); at += hop)
    best = std::max(best, Rms(clip.samples.data() + at, window));
  return ToDb(best);
}

// Counts samples that reach the largest positive 16-bit value, in either sign. A frame clipped in
// two channels counts twice.
size_t ClippedSamples(const Clip& clip) {
  return static_cast<size_t>(std::count_if(clip.samples.begin(), clip.samples.end(), [](float s) {
    return std::fabs(s) >= 32767.f / 32768.f;
  }));
}

// Compares the jump from the last frame to the first with the largest step between neighbours near
// the joint. A jump of 0.3 where the signal itself moves by up to 0.1 gives 3; up to about 1 the
// joint does not stand out.
double LoopJoinRatio(const Clip& clip) {
  const size_t frames = clip.frames(), ch = clip.channels;
  // From four frames up, frames / 2 - 1 is at least 1; with fewer it could reach zero or wrap
  // below it.
  if (frames < 4) return 0;
  auto at = [&](size_t frame, size_t c) { return clip.samples[frame * ch + c]; };
  double joint = 0;
  for (size_t c = 0; c < ch; ++c)
    joint = std::max<double>(joint, std::fabs(at(0, c) - at(frames - 1, c)));
  // The usual step between neighbours over the 50 ms on either side of the joint.
  const size_t span = std::min<size_t>(frames / 2 - 1, static_cast<size_t>(clip.rate / 20));
  double usual = 0;
  for (size_t i = 1; i <= span; ++i)
    for (size_t c = 0; c < ch; ++c) {
      usual = std::max<double>(usual, std::fabs(at(i, c) - at(i - 1, c)));
      usual = std::max<double>(usual, std::fabs(at(frames - i, c) - at(frames - i - 1, c)));
    }
  // With flat surroundings there is nothing to divide by: no jump gives 0, any jump infinity.
  if (usual == 0) return joint == 0 ? 0 : std::numeric_limits<double>::infinity();
  return joint / usual;
}

double HeadDb(const Clip& clip, double seconds) {
  const size_t n =
      std::min(clip.samples.size(), static_cast<size_t>(seconds * clip.rate) * clip.channels);
  return ToDb(Rms(clip.samples.data(), n));
}

double TailDb(const Clip& clip, double seconds) {
  // A clip shorter than the asked time is measured whole, so stepping back n samples from the end
  // never passes the start.
  const size_t n =
      std::min(clip.samples.size(), static_cast<size_t>(seconds * clip.rate) * clip.channels);
  return ToDb(Rms(clip.samples.data() + clip.samples.size() - n, n));
}

// A frame is kept as loud when any one channel exceeds the floor. Only the two ends are cut; quiet
// stretches in between remain. A wholly silent clip becomes empty, because the second search stops
// where the first one ended.
void TrimSilence(Clip& clip, double floorDb) {
  const float floor = static_cast<float>(std::pow(10.0, floorDb / 20.0));
  const size_t frames = clip.frames(), ch = clip.channels;
  auto loud = [&](size_t f) {
    for (size_t c = 0; c < ch; ++c)
      if (std::fabs(clip.samples[f * ch + c]) > floor) return true;
    return false;
  };
  size_t first = 0, last = frames;
  while (first < frames && !loud(first)) ++first;
  while (last > first && !loud(last - 1)) --last;
  clip = Slice(clip, first, last - first);
}

// Both ramps follow half a cosine: 0 at the outer frame, 0.5 halfway, and close to 1 where the
// untouched part begins. If they overlap in a short clip, the two gains multiply.
void Fade(Clip& clip, double inSeconds, double outSeconds) {
  const size_t frames = clip.frames(), ch = clip.channels;
  const size_t in = std::min(frames, static_cast<size_t>(inSeconds * clip.rate));
  const size_t out = std::min(frames, static_cast<size_t>(outSeconds * clip.rate));
  for (size_t f = 0; f < in; ++f) {
    const float g = 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * f / in);
    for (size_t c = 0; c < ch; ++c) clip.samples[f * ch + c] *= g;
  }
  for (size_t i = 0; i < out; ++i) {
    // The last frame reaches zero exactly.
    const float g = 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * i / out);
    const size_t f = frames - 1 - i;
    for (size_t c = 0; c < ch; ++c) clip.samples[f * ch + c] *= g;
  }
}

// A gain of 6 dB nearly doubles each sample. Nothing is clamped, so values may pass full scale.
void Gain(Clip& clip, double db) {
  const float g = static_cast<float>(std::pow(10.0, db / 20.0));
  for (float& s : clip.samples) s *= g;
}

// A plain cut without a fade; a clip that is already shorter keeps its length.
void Truncate(Clip& clip, double seconds) {
  const size_t frames = std::min(clip.frames(), static_cast<size_t>(seconds * clip.rate));
  clip.samples.resize(frames * clip.channels);
}

void PadSilence(Clip& clip, double beforeSeconds, double afterSeconds) {
  // The time is rounded to whole frames before multiplying by the channels; otherwise the left and
  // right samples could change places.
  const size_t before = static_cast<size_t>(beforeSeconds * clip.rate) * clip.channels;
  const size_t after = static_cast<size_t>(afterSeconds * clip.rate) * clip.channels;
  clip.samples.insert(clip.samples.begin(), before, 0.f);
  clip.samples.insert(clip.samples.end(), after, 0.f);
}

// Averages the channels instead of summing them, so no sample can exceed the loudest one in its
// frame.
void ToMono(Clip& clip) {
  if (clip.channels == 1) return;
  std::vector<float> mono(clip.frames());
  for (size_t f = 0; f < mono.size(); ++f) {
    float sum = 0;
    for (int c = 0; c < clip.channels; ++c) sum += clip.samples[f * clip.channels + c];
    mono[f] = sum / static_cast<float>(clip.channels);
  }
  clip.samples = std::move(mono);
  clip.channels = 1;
}

Clip Slice(const Clip& clip, size_t from, size_t count) {
  Clip out;
  out.rate = clip.rate;
  out.channels = clip.channels;
  // The start is limited first, so the subtraction below cannot wrap. Of 100 frames, asking for 20
  // from frame 90 gives 10, and from frame 200 gives none.
  from = std::min(from, clip.frames());
  count = std::min(count, clip.frames() - from);
  out.samples.assign(
      clip.samples.begin() + static_cast<std::ptrdiff_t>(from * clip.channels),
      clip.samples.begin() + static_cast<std::ptrdiff_t>((from + count) * clip.channels));
  return out;
}

namespace {

// MIDI's variable-length number: seven bits a byte, highest group first, with the top bit set on
// all but the last byte. The groups are gathered lowest first and then written backwards: 480
// becomes 83 60. Five bytes hold any 32-bit value.
void PutVarLen(std::string& out, uint32_t v) {
  char bytes[5];
  int n = 0;
  bytes[n++] = static_cast<char>(v & 0x7f);
  while (v >>= 7) bytes[n++] = static_cast<char>((v & 0x7f) | 0x80);
  while (n) out += bytes[--n];
}

void PutBigEndian(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

// Merges all parts into a single track. Events are first collected under their absolute tick, then
// written in order with the time since the previous one. The tempo must be above about 3.6 beats a
// minute, for a beat's microseconds to fit their three bytes.
std::string MidiFile(const std::vector<MidiPart>& parts, double bpm, double tailBeats) {
  constexpr int kTicks = 480;
  // tick -> events; note-offs sort before note-ons of the same tick.
  std::multimap<std::pair<long, int>, std::string> events;
  // Order 0 is channel setup, 1 note-off, 2 note-on. When a key is struck again on the tick where
  // it ends, the off has to come first or it would silence the new note. Events with equal keys
  // keep the order they were added in.
  auto add = [&](long tick, int order, std::string bytes) {
    events.emplace(std::make_pair(tick, order), std::move(bytes));
  };
  long end = 0;
  for (const MidiPart& p : parts) {
    // Only the low four bits are kept, so the channel cannot spill into the event type it is
    // combined with.
    const char ch = static_cast<char>(p.channel & 0x0f);
    add(0, 0, std::string{static_cast<char>(0xC0 | ch), static_cast<char>(p.program)});
    add(0, 0, std::string{static_cast<char>(0xB0 | ch), 7, static_cast<char>(p.volume)});
    add(0, 0, std::string{static_cast<char>(0xB0 | ch), 91, static_cast<char>(p.reverb)});
    add(0, 0, std::string{static_cast<char>(0xB0 | ch), 93, 0});
    add(0, 0, std::string{static_cast<char>(0xB0 | ch), 10, static_cast<char>(p.pan)});
    for (const Note& n : p.notes) {
      const long on = std::lround(n.start * kTicks);
      // The end is rounded from the sum, not from the length alone, so a note that starts where
      // this one ends gets the same tick. A third of a beat from 1/3 runs from tick 160 to 320.
      const long off = std::lround((n.start + n.length) * kTicks);
      add(on, 2,
          std::string{static_cast<char>(0x90 | ch), static_cast<char>(n.key),
                      static_cast<char>(n.velocity)});
      add(off, 1, std::string{static_cast<char>(0x80 | ch), static_cast<char>(n.key), 0});
      end = std::max(end, off);
    }
  }
  std::string track;
  // Tempo.
  const uint32_t usPerBeat = static_cast<uint32_t>(std::lround(60e6 / bpm));
  // Added as a single char: a "\0" literal would count as an empty string and add nothing.
  track += '\0';
  track += "\xFF\x51\x03";
  // At 120 beats a minute this is 500000 microseconds.
  PutBigEndian(track, usPerBeat, 3);
  long last = 0;
  for (const auto& [when, bytes] : events) {
    // The map is sorted by tick, so the difference from the previous event does not go negative.
    PutVarLen(track, static_cast<uint32_t>(when.first - last));
    last = when.first;
    track += bytes;
  }
  // The track ends tailBeats after the last note-off, which leaves time for notes to ring out: 2
  // beats are 960 ticks.
  PutVarLen(track, static_cast<uint32_t>(end + std::lround(tailBeats * kTicks) - last));
  track += "\xFF\x2F";
  track += '\0';

  std::string file = "MThd";
  PutBigEndian(file, 6, 4);
  // Format 0, with its one track, and then the ticks in a quarter note.
  PutBigEndian(file, 0, 2);
  PutBigEndian(file, 1, 2);
  PutBigEndian(file, kTicks, 2);
  file += "MTrk";
  PutBigEndian(file, static_cast<uint32_t>(track.size()), 4);
  return file + track;
}

}  // namespace tools

namespace tools {

namespace {

// One biquad section (direct form I), coefficients normalised by a0.
struct Biquad {
  // The defaults pass the input through unchanged.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  // The last two inputs and outputs. They belong to one signal, so sharing a section between
  // channels would mix them.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value has to move on before the newer one overwrites it.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}

// The three input weights add up to zero, so a constant offset dies away. The q sets the gain at
// hz itself: 0.7071 gives -3 dB there. The corner must lie below half the sample rate.
Biquad HighPassSection(double hz, double q, int rate) {
  const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The two stages of the K-weighting: a shelf that lifts the highs by 4 dB,
// and a high-pass near 38 Hz.
std::array<Biquad, 2> KWeighting(int rate) {
  const double gainDb = 3.99984385397, q = 0.7071752369554193, hz = 1681.9744509555319;
  // The shelf's gain in the highs is a squared, hence the 40: 4 dB gives a = 1.26 and a gain of
  // about 1.58, while the lows keep a gain of 1.
  const double a = std::pow(10.0, gainDb / 40), w = 2 * M_PI * hz / rate, c = std::cos(w);
  const double alpha = std::sin(w) / (2 * q), sa = 2 * std::sqrt(a) * alpha;
  const Biquad shelf =
      Normalised(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
                 a * ((a + 1) + (a - 1) * c - sa), (a + 1) - (a - 1) * c + sa,
                 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
  return {shelf, HighPassSection(38.13547087613982, 0.5003270373253953, rate)};
}

// The clip's frames as K-weighted squares summed over the channels.
std::vector<double> WeightedPower(const Clip& clip) {
  const size_t frames = clip.frames(), ch = clip.channels;
  std::vector<double> power(frames, 0.0);
  for (size_t c = 0; c < ch; ++c) {
    auto k = KWeighting(clip.rate);
    for (size_t f = 0; f < frames; ++f) {
      const double y = k[1](k[0](clip.samples[f * ch + c]));
      // Channels are added, not averaged, so the same signal on two channels reads 3 dB louder
      // than on one.
      power[f] += y * y;
    }
  }
  return power;
}

// Mean power of each window of `window` frames, every `hop` frames.
std::vector<double> WindowPowers(const std::vector<double>& power, size_t window, size_t hop) {
  // Keeps a running sum, adding the frames that enter and taking off those that leave, so the cost
  // does not grow with the window. Ten frames with a window of 4 and a hop of 3 give windows at 0,
  // 3 and 6. A hop of at least 1 is required for the loop to move on; too short an input gives no
  // windows.
  std::vector<double> out;
  if (power.size() < window || window == 0) return out;
  double sum = 0;
  for (size_t f = 0; f < window; ++f) sum += power[f];
  for (size_t at = 0;; at += hop) {
    out.push_back(sum / static_cast<double>(window));
    // Tested before sliding, so that power[f + window] stays inside the data.
    if (at + hop + window > power.size()) break;
    for (size_t f = at; f < at + hop; ++f) sum += power[f + window] - power[f];
  }
  return out;
}

// The factor is 10, not 20, because the input is already a power.
double PowerToLufs(double power) {
  return power > 0 ? -0.691 + 10 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

}  // namespace

// Extends the clip with silence when the other is longer, then adds sample by sample. Both need
// the same rate and channel count. The sum is not limited and may pass full scale.
void MixInto(Clip& clip, const Clip& other) {
  if (clip.samples.size() < other.samples.size()) clip.samples.resize(other.samples.size(), 0.f);
  for (size_t i = 0; i < other.samples.size(); ++i) clip.samples[i] += other.samples[i];
}

double TruePeakDb(const Clip& clip) {
  // Windowed-sinc interpolation of the three points between each two samples.
  constexpr int kTaps = 16, kFactor = 4;
  constexpr size_t kWidth = 2 * static_cast<size_t>(kTaps);
  std::array<std::array<double, kWidth>, kFactor> h{};
  for (int p = 1; p < kFactor; ++p)
    for (int k = 0; k < 2 * kTaps; ++k) {
      // The distance from the wanted point, p quarters past frame f, to the k-th sample around it.
      // For p = 2 the two nearest samples lie at -0.5 and 0.5 and weigh about 0.635 each.
      const double t = (k - kTaps + 1) - static_cast<double>(p) / kFactor;
      const double window = 0.5 + 0.5 * std::cos(M_PI * t / kTaps);
      h[p][k] = (t == 0 ? 1 : std::sin(M_PI * t) / (M_PI * t)) * window;
    }
  const long frames = static_cast<long>(clip.frames()), ch = clip.channels;
  double peak = 0;
  for (long c = 0; c < ch; ++c)
    for (long f = 0; f < frames; ++f) {
      const auto at = [&](long i) -> double {
        return i < 0 || i >= frames ? 0.0 : clip.samples[i * ch + c];
      };
      // The stored sample itself is checked directly, so row 0 of the table stays unused.
      peak = std::max(peak, std::fabs(at(f)));
      for (int p = 1; p < kFactor; ++p) {
        double y = 0;
        // Reaches from 15 frames before f to 16 after it; places outside the clip count as zero.
        for (int k = 0; k < 2 * kTaps; ++k) y += h[p][k] * at(f + k - kTaps + 1);
        peak = std::max(peak, std::fabs(y));
      }
    }
  return ToDb(peak);
}

std::vector<double> ChannelMeans(const Clip& clip) {
  std::vector<double> means(clip.channels, 0.0);
  const size_t frames = clip.frames();
  if (frames == 0) return means;
  for (size_t i = 0; i < clip.samples.size(); ++i) means[i % clip.channels] += clip.samples[i];
  for (double& m : means) m /= static_cast<double>(frames);
  return means;
}

// Averages the power of 400 ms blocks taken every 100 ms, in two passes. The first skips blocks at
// or below -70 LUFS; the second skips those 10 or more below the first result, so pauses do not
// pull the loudness down. A first result of -14 puts the second gate at -24. Clips shorter than
// one block give minus infinity.
double IntegratedLufs(const Clip& clip) {
  const auto blocks = WindowPowers(WeightedPower(clip), static_cast<size_t>(0.4 * clip.rate),
                                   static_cast<size_t>(0.1 * clip.rate));
  auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    size_t n = 0;
    for (double b : blocks)
      if (PowerToLufs(b) > gateLufs) sum += b, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double ungated = gatedMean(-70);
  if (ungated == 0) return -std::numeric_limits<double>::infinity();
  return PowerToLufs(gatedMean(PowerToLufs(ungated) - 10));
}

double LoudestWindowLufs(const Clip& clip, double seconds) {
  const auto power = WeightedPower(clip);
  const size_t window = std::max<size_t>(1, static_cast<size_t>(seconds * clip.rate));
  // The window shrinks to the length of a short clip, which is then measured whole; an empty clip
  // has no windows and gives minus infinity.
  auto windows =
      WindowPowers(power, std::min(window, power.size()), std::max<size_t>(1, window / 10));
  double best = 0;
  for (double w : windows) best = std::max(best, w);
  return PowerToLufs(best);
}

// Compares the power left after a steep high-pass with the power before it. The two sections' q
// values multiply to 0.7071, so the pair is 3 dB down at hz. Silence gives 0.
double PowerShareAbove(const Clip& clip, double hz) {
  double all = 0, above = 0;
  const size_t frames = clip.frames(), ch = clip.channels;
  for (size_t c = 0; c < ch; ++c) {
    // Fourth order: two Butterworth sections.
    Biquad s1 = HighPassSection(hz, 0.5411961, clip.rate),
           s2 = HighPassSection(hz, 1.3065630, clip.rate);
    for (size_t f = 0; f < frames; ++f) {
      const double x = clip.samples[f * ch + c], y = s2(s1(x));
      all += x * x;
      above += y * y;
    }
  }
  return all > 0 ? above / all : 0;
}

// The filter state is new for each channel and runs on through the clip, so samples are replaced
// in time order.
void HighPass(Clip& clip, double hz, bool isLoop) {
  const size_t frames = clip.frames(), ch = clip.channels;
  for (size_t c = 0; c < ch; ++c) {
    Biquad f = HighPassSection(hz, M_SQRT1_2, clip.rate);
    // A loop is filtered twice round, the first time only to settle the
    // filter into the state the loop's end leaves it in.
    if (isLoop)
      for (size_t i = 0; i < frames; ++i) f(clip.samples[i * ch + c]);
    for (size_t i = 0; i < frames; ++i) {
      float& s = clip.samples[i * ch + c];
      s = static_cast<float>(f(s));
    }
  }
}

// Turns the clip down around its peaks in three steps: the gain each frame needs, a smoothed
// version that starts falling before the peak, and a slow recovery. One gain serves all channels
// of a frame, which keeps their balance. The ceiling holds for the samples themselves, not for
// points between them.
void Limit(Clip& clip, double ceilingDb, bool isLoop) {
  const long frames = static_cast<long>(clip.frames()), ch = clip.channels;
  if (frames == 0) return;
  const double ceiling = std::pow(10.0, ceilingDb / 20.0);
  // The gain each frame needs on its own.
  std::vector<double> need(frames, 1.0);
  // With a ceiling of 0.5, a sample of 0.8 needs a gain of 0.625; quieter frames stay at 1.
  for (long f = 0; f < frames; ++f)
    for (long c = 0; c < ch; ++c)
      need[f] =
          std::min(need[f], ceiling / std::max(1e-12, std::fabs(1.0 * clip.samples[f * ch + c])));
  const long half = std::max(1L, static_cast<long>(0.0015 * clip.rate));
  auto at = [&](const std::vector<double>& v, long i) {
    // Wraps round the loop. The remainder of a negative index is negative in C++, so frames is
    // added before the second one.
    if (isLoop) return v[((i % frames) + frames) % frames];
    return i < 0 || i >= frames ? 1.0 : v[i];
  };
  // The least gain within 1.5 ms either side, then averaged over the same
  // width: every frame averaged is a least over a window that holds this
  // frame, so the average never lets it pass the ceiling.
  std::vector<double> least(frames), smooth(frames);
  for (long f = 0; f < frames; ++f) {
    double m = 1;
    for (long k = -half; k <= half; ++k) m = std::min(m, at(need, f + k));
    least[f] = m;
  }
  for (long f = 0; f < frames; ++f) {
    double sum = 0;
    for (long k = -half; k <= half; ++k) sum += at(least, f + k);
    smooth[f] = sum / static_cast<double>(2 * half + 1);
  }
  // The slow return towards unity after a peak; a loop goes twice round so
  // that its start follows on from its end.
  const double back = 1.0 / (0.1 * clip.rate);
  double g = 1;
  for (int round = isLoop ? 0 : 1; round < 2; ++round)
    for (long f = 0; f < frames; ++f) {
      // Follows smooth down at once but climbs by only a small share of the missing gain each
      // frame, over about a tenth of a second. Taking the lesser of the two keeps the recovery
      // from passing the gain the ceiling allows.
      g = std::min(smooth[f], g + (1 - g) * back);
      // The first round of a loop only carries g to the start; applying it there as well would
      // turn the samples down twice.
      if (round == 1)
        for (long c = 0; c < ch; ++c)
          clip.samples[f * ch + c] = static_cast<float>(clip.samples[f * ch + c] * g);
    }
}

}  // namespace tools
