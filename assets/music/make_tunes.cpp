// Build-time tool: composes the club's songs, short original tunes written as Standard MIDI files for
// General MIDI, plays each through FluidSynth and has `lame` encode it as "Artist~Title.mp3" (with "_" for
// every space: the name the song keeps on the music server). Every tune follows its own recipe (key, mode,
// metre, tempo, harmony, band, groove); the melody is drawn from the chords by a small seeded composer, so
// the songs are the same on every build.
// Usage: make_tunes LAME OUT_DIR
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/song/midi_writer.h"
#include "assets/sounds/wav_writer.h"
#include "media/song_synth.h"

namespace {

using tarvel::assets::kTicksPerQuarter;
using tarvel::assets::MidiFile;
using tarvel::assets::MidiTrack;

// A chord as scale degree (0-6) of the tune's key; the chord's tones are stacked thirds of the scale.
using Progression = std::vector<int>;

enum class Groove { kWaltz, kPolka, kBallad, kMarch, kBossa, kFolk };

struct Recipe {
  const char* fileName;  // Artist~Title, "_" for spaces
  int tonic;             // MIDI key of the tonic around the melody's middle
  bool minor;
  int beatsPerBar;
  double bpm;
  Groove groove;
  int lead, answer, comp, bass, pad;  // General MIDI programs (zero-based)
  Progression verse, bridge;          // eight bars each
  std::uint32_t seed;
};

const Recipe kRecipes[] = {
    {"Tarvel_Club_Band~Trump_Card_Waltz",
     69,
     true,
     3,
     168,
     Groove::kWaltz,
     21,
     73,
     24,
     32,
     48,
     {0, 3, 6, 2, 5, 3, 4, 0},
     {2, 6, 0, 5, 3, 0, 4, 0},
     11},
    {"Tarvel_Club_Band~Six_of_Spades_Polka",
     67,
     false,
     2,
     116,
     Groove::kPolka,
     21,
     71,
     24,
     58,
     61,
     {0, 0, 4, 4, 4, 4, 0, 0},
     {3, 3, 0, 0, 4, 4, 0, 0},
     23},
    {"Evening_Table~Last_Bout_Ballad",
     64,
     true,
     3,
     92,
     Groove::kBallad,
     0,
     40,
     4,
     33,
     49,
     {0, 5, 2, 6, 3, 0, 4, 0},
     {5, 6, 2, 5, 3, 4, 4, 0},
     37},
    {"Evening_Table~Partner_Across_the_Table",
     65,
     false,
     4,
     120,
     Groove::kBossa,
     11,
     65,
     25,
     32,
     52,
     {0, 1, 4, 0, 3, 1, 4, 0},
     {3, 2, 1, 4, 0, 5, 1, 4},
     41},
    {"The_Deck_Shufflers~March_of_the_Trumps",
     62,
     false,
     4,
     120,
     Groove::kMarch,
     56,
     60,
     61,
     58,
     48,
     {0, 3, 4, 0, 5, 1, 4, 0},
     {3, 0, 4, 0, 3, 0, 4, 0},
     53},
    {"The_Deck_Shufflers~Road_to_the_Stock",
     62,
     true,
     4,
     132,
     Groove::kFolk,
     22,
     105,
     24,
     32,
     48,
     {0, 6, 5, 6, 0, 6, 4, 0},
     {2, 6, 3, 0, 5, 6, 4, 4},
     67},
};

class Random {  // a fixed generator: the same tunes on every machine and library
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  int Below(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t state_;
};

// Semitones of the scale degrees 0-6 above the tonic (harmonic minor, for a leading tone).
int DegreeOffset(const Recipe& r, int degree) {
  static const int major[] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[] = {0, 2, 3, 5, 7, 8, 11};
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int step = degree - 7 * octave;
  return 12 * octave + (r.minor ? minor : major)[step];
}
int KeyOfDegree(const Recipe& r, int degree) {
  return r.tonic + DegreeOffset(r, degree);
}
bool InChord(int degree, int chord) {
  const int d = ((degree - chord) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

struct Band {
  MidiTrack& lead;
  MidiTrack& answer;
  MidiTrack& comp;
  MidiTrack& bass;
  MidiTrack& pad;
  MidiTrack& drums;
};

enum Drum {
  kKick = 36,
  kSnare = 38,
  kSideStick = 37,
  kClosedHat = 42,
  kShaker = 70,
  kCrash = 49,
  kRide = 51
};

// One bar of the band under `chord`.
void Accompany(const Recipe& r, Band& b, long bar, int chord, bool full) {
  const long beat = kTicksPerQuarter;
  const int root = KeyOfDegree(r, chord) - 24;
  const int fifth = KeyOfDegree(r, chord + 4) - 24;
  std::vector<int> tones;
  for (int k = 0; k < 3; ++k) tones.push_back(KeyOfDegree(r, chord + 2 * k) - 12);
  auto strum = [&](long at, long length, int velocity) {
    for (std::size_t k = 0; k < tones.size(); ++k)
      b.comp.Note(at + 10 * static_cast<long>(k), length, tones[k], velocity);
  };
  switch (r.groove) {
    case Groove::kWaltz:
      b.bass.Note(bar, beat, root, 92);
      strum(bar + beat, beat - 30, 56);
      strum(bar + 2 * beat, beat - 30, 50);
      b.drums.Note(bar, beat / 2, kKick, 60);
      b.drums.Note(bar + beat, beat / 4, kClosedHat, 34);
      b.drums.Note(bar + 2 * beat, beat / 4, kClosedHat, 30);
      break;
    case Groove::kPolka:
      for (int i = 0; i < 2; ++i) {
        b.bass.Note(bar + i * beat, beat / 2, i ? fifth : root, 96);
        strum(bar + i * beat + beat / 2, beat / 2 - 20, 58);
        b.drums.Note(bar + i * beat, beat / 2, kKick, 70);
        b.drums.Note(bar + i * beat + beat / 2, beat / 4, kSnare, 44);
      }
      break;
    case Groove::kBallad:
      b.bass.Note(bar, 2 * beat, root, 80);
      b.bass.Note(bar + 2 * beat, beat, fifth, 72);
      for (int e = 0; e < 2 * r.beatsPerBar; ++e) {  // a broken chord on the piano, in quavers
        const int pattern[] = {0, 1, 2, 1};
        b.comp.Note(bar + e * beat / 2, beat / 2, tones[static_cast<std::size_t>(pattern[e % 4])] + 12,
                    e % 2 ? 44 : 54);
      }
      if (full) {
        b.drums.Note(bar, beat, kKick, 50);
        b.drums.Note(bar + beat, beat / 2, kSideStick, 40);
      }
      break;
    case Groove::kBossa: {
      const long bassAt[] = {0, 3 * beat / 2, 2 * beat, 7 * beat / 2};
      for (int i = 0; i < 4; ++i) b.bass.Note(bar + bassAt[i], beat / 2 + 60, i % 2 ? fifth : root, 84);
      const long compAt[] = {0, 3 * beat / 2, 3 * beat, 5 * beat / 2};
      for (long at : compAt) strum(bar + at, beat / 2, 52);
      for (int e = 0; e < 8; ++e) b.drums.Note(bar + e * beat / 2, beat / 4, kShaker, e % 2 ? 30 : 44);
      b.drums.Note(bar + 3 * beat / 2, beat / 4, kSideStick, 46);
      b.drums.Note(bar + 3 * beat, beat / 4, kSideStick, 46);
      break;
    }
    case Groove::kMarch:
      for (int i = 0; i < 4; ++i) {
        b.bass.Note(bar + i * beat, beat - 40, i % 2 ? fifth : root, 94);
        if (i % 2) strum(bar + i * beat, beat / 2, 60);
        b.drums.Note(bar + i * beat, beat / 4, i % 2 ? kSnare : kKick, i % 2 ? 60 : 76);
        if (full) b.drums.Note(bar + i * beat + 3 * beat / 4, beat / 4, kSnare, 36);
      }
      break;
    case Groove::kFolk:
      for (int i = 0; i < 4; ++i) {
        b.bass.Note(bar + i * beat, beat / 2, i % 2 ? fifth : root, 90);
        strum(bar + i * beat + beat / 2, beat / 2 - 20, 54);
        b.drums.Note(bar + i * beat, beat / 4, i % 2 ? kSnare : kKick, 62);
        b.drums.Note(bar + i * beat + beat / 2, beat / 4, kRide, 34);
      }
      break;
  }
  if (full)
    for (int t : tones) b.pad.Note(bar, r.beatsPerBar * beat, t + 12, 40);
}

// The rhythms of one bar of melody, in quavers; one is drawn for each bar.
const std::vector<std::vector<int>>& Rhythms(int beatsPerBar) {
  static const std::vector<std::vector<int>> two = {{2, 2}, {1, 1, 2}, {2, 1, 1}, {1, 1, 1, 1}, {3, 1}};
  static const std::vector<std::vector<int>> three = {{2, 2, 2}, {4, 2}, {3, 1, 2}, {2, 1, 1, 2}, {2, 4}};
  static const std::vector<std::vector<int>> four = {{2, 2, 2, 2}, {3, 1, 2, 2}, {4, 2, 2},
                                                     {2, 1, 1, 4}, {2, 2, 4},    {1, 1, 2, 2, 2}};
  return beatsPerBar == 2 ? two : beatsPerBar == 3 ? three : four;
}

// Eight bars of melody over `chords`, as scale degrees and lengths in quavers; the phrase ends on the tonic.
struct Phrase {
  std::vector<int> degrees, quavers;
};
Phrase Compose(const Recipe& r, const Progression& chords, Random& random) {
  Phrase p;
  int degree = 7 + chords[0] + 2 * random.Below(2);  // a chord tone near the tonic's upper octave
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const bool last = bar + 1 == chords.size();
    std::vector<int> rhythm = last ? std::vector<int>{2 * r.beatsPerBar}
                                   : Rhythms(r.beatsPerBar)[static_cast<std::size_t>(
                                         random.Below(static_cast<int>(Rhythms(r.beatsPerBar).size())))];
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
      const int chord = chords[bar];
      if (last) {
        degree = degree > 10 ? 14 : 7;
      } else if (i == 0) {  // a strong beat: the nearest chord tone
        int best = degree;
        for (int d = degree - 3; d <= degree + 3; ++d)
          if (InChord(d, chord) &&
              std::abs(d - degree) < std::abs(best - degree) + (InChord(best, chord) ? 0 : 9))
            best = d;
        degree = best;
      } else {  // a step or a leap to a chord tone, drawn
        const int move = random.Below(6);
        degree += move < 2 ? 1 : move < 4 ? -1 : move == 4 ? 2 : -2;
      }
      if (degree < 3) degree += 2;
      if (degree > 13) degree -= 2;
      p.degrees.push_back(degree);
      p.quavers.push_back(rhythm[i]);
    }
  }
  return p;
}

long Sing(const Recipe& r, MidiTrack& track, long at, const Phrase& p, int transpose, int velocity) {
  for (std::size_t i = 0; i < p.degrees.size(); ++i) {
    const long length = p.quavers[i] * kTicksPerQuarter / 2;
    track.Note(at, length, KeyOfDegree(r, p.degrees[i]) - 12 + transpose, velocity);
    at += length;
  }
  return at;
}

std::string Tune(const Recipe& r) {
  MidiFile song;
  song.Tempo(0, r.bpm);
  song.TimeSignature(r.beatsPerBar, 2);
  Band b{song.AddTrack("Lead", 0), song.AddTrack("Answer", 1), song.AddTrack("Chords", 2),
         song.AddTrack("Bass", 3), song.AddTrack("Pad", 4),    song.AddTrack("Drums", 9)};
  const std::pair<MidiTrack*, int> parts[] = {
      {&b.lead, r.lead}, {&b.answer, r.answer}, {&b.comp, r.comp}, {&b.bass, r.bass}, {&b.pad, r.pad}};
  const int volumes[] = {110, 90, 84, 100, 62};
  const int pans[] = {64, 84, 40, 64, 90};
  for (std::size_t i = 0; i < 5; ++i) {
    parts[i].first->Program(0, parts[i].second);
    parts[i].first->Control(0, 7, volumes[i]);
    parts[i].first->Control(0, 10, pans[i]);
    parts[i].first->Control(0, 91, 44);
  }
  b.drums.Control(0, 7, 80);
  b.drums.Control(0, 91, 30);

  Random random(r.seed);
  const Phrase verse = Compose(r, r.verse, random);
  const Phrase verseAgain = Compose(r, r.verse, random);
  const Phrase bridge = Compose(r, r.bridge, random);
  const long bar = static_cast<long>(r.beatsPerBar) * kTicksPerQuarter;

  long t = 0;
  for (int chord : {0, 4}) Accompany(r, b, t, chord, false), t += bar;  // the band alone
  struct Section {
    const Phrase& melody;
    const Progression& chords;
    bool answer;  // the second instrument doubles the melody an octave up
    bool full;
  };
  const Section form[] = {
      {verse, r.verse, false, false}, {bridge, r.bridge, true, true}, {verseAgain, r.verse, true, true}};
  for (const Section& s : form) {
    b.drums.Note(t, kTicksPerQuarter, kCrash, 62);
    Sing(r, b.lead, t, s.melody, 0, 88);
    if (s.answer) Sing(r, b.answer, t, s.melody, 12, 62);
    for (int chord : s.chords) Accompany(r, b, t, chord, s.full), t += bar;
  }
  // The last chord, held.
  for (int k = 0; k < 3; ++k) {
    b.comp.Note(t, 2 * bar, KeyOfDegree(r, 2 * k) - 12, 60);
    b.pad.Note(t, 2 * bar, KeyOfDegree(r, 2 * k), 46);
  }
  b.lead.Note(t, 2 * bar, KeyOfDegree(r, 0), 80);
  b.bass.Note(t, 2 * bar, KeyOfDegree(r, 0) - 24, 90);
  b.drums.Note(t, kTicksPerQuarter, kCrash, 60);
  b.drums.Note(t, kTicksPerQuarter, kKick, 70);
  t += 2 * bar;
  return song.Bytes(t);
}

// The samples as a 16-bit stereo WAV file at the synthesiser's rate.
std::string Wav(const std::vector<std::int16_t>& samples) {
  auto put = [](std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
  const std::uint32_t rate = tarvel::SongSynth::kSampleRate, channels = tarvel::SongSynth::kChannels;
  std::string out = "RIFF";
  put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, channels, 2);
  put(out, rate, 4);
  put(out, rate * channels * 2, 4);
  put(out, channels * 2, 2);
  put(out, 16, 2);
  out += "data";
  put(out, dataBytes, 4);
  for (std::int16_t s : samples) put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

// Plays the song through the synthesiser and has `lame` encode it to `mp3`: 128 kbit/s constant bit rate,
// joint stereo, raised by 6 dB (the synthesiser leaves the songs well below full scale).
bool Encode(const std::string& lame, const std::string& smf, const std::string& mp3) {
  tarvel::SongSynth synth;
  if (!synth.Ok() || !synth.Start(smf)) {
    std::fprintf(stderr, "make_tunes: no General MIDI sound font for FluidSynth\n");
    return false;
  }
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> block(4096 * tarvel::SongSynth::kChannels);
  while (const std::size_t frames = synth.Render(block.data(), 4096))
    samples.insert(samples.end(), block.begin(),
                   block.begin() + static_cast<long>(frames * tarvel::SongSynth::kChannels));
  const std::string wav = mp3 + ".wav";
  if (!tarvel::assets::WriteFile(wav, Wav(samples))) return false;
  const std::string command =
      "'" + lame + "' --quiet --scale 2 -m j -b 128 --cbr '" + wav + "' '" + mp3 + "'";
  const bool encoded = std::system(command.c_str()) == 0;
  std::remove(wav.c_str());
  return encoded;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_tunes LAME OUT_DIR\n");
    return 2;
  }
  for (const Recipe& r : kRecipes) {
    const std::string path = std::string(argv[2]) + "/" + r.fileName + ".mp3";
    if (!Encode(argv[1], Tune(r), path)) {
      std::fprintf(stderr, "make_tunes: cannot make %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
