#include "Music.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace sfx {
namespace {

struct Note {
    double beat;    // start, in beats from the loop's start
    double length;  // beats
    int midi;
};

// "E5:1 G5:0.5 R:1 F#4:2" -> notes placed one after another (R is a rest).
std::vector<Note> ParseMelody(const std::string& text) {
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    double beat = 0;
    while (in >> token) {
        size_t colon = token.find(':');
        if (colon == std::string::npos) throw std::runtime_error("melody token without length: " + token);
        double length = std::strtod(token.c_str() + colon + 1, nullptr);
        if (token[0] != 'R') {
            int pitch = letters[token[0] - 'A'];
            size_t i = 1;
            if (token[i] == '#') pitch += 1, ++i;
            if (token[i] == 'b') pitch -= 1, ++i;
            int octave = token[i] - '0';
            notes.push_back({beat, length, 12 * (octave + 1) + pitch});
        }
        beat += length;
    }
    return notes;
}

struct Pattern {
    double beat, length;
    int interval;  // semitones above the bar's root
};

struct Song {
    double bpm;
    int bars;
    std::vector<std::vector<int>> chords;  // per bar, the pad voicing; bass root = first note - 12 (or -24)
    std::vector<Pattern> bass;             // one bar's bass rhythm
    std::string melody;
    double leadGain;
    bool arpeggio;
    std::vector<double> kicks;  // beats of one bar
    bool hats;
    bool claps;
    uint64_t seed;
    // One letter per bar, what plays besides pad, bass and lead (empty: "F" throughout):
    //   F  full: the arpeggio and the drums as the song has them
    //   H  hats only: the arpeggio, no kick and no clap (a lift before the theme comes back)
    //   N  no drums: the arpeggio alone
    //   P  plain: neither (the arpeggio is added in a song without one: its bars marked A)
    //   A  the arpeggio, softer, and no drums
    std::string arrangement;
};

char Part(const Song& song, int bar) {
    return song.arrangement.empty() ? 'F' : song.arrangement[size_t(bar) % song.arrangement.size()];
}

class Loop {
public:
    Loop(const Song& song) : mSong(song), mBeat(60.0 / song.bpm), mLength(Samples(song.bars * 4 * mBeat)) {}

    int Length() const { return mLength; }
    double BeatSeconds() const { return mBeat; }

    Buffer Bus() const { return Buffer(mLength, 0.f); }

    // Adds a note rendered by voice(t) for `seconds` seconds into bus, wrapping round the loop's end.
    template <class Voice>
    void Add(Buffer& bus, double atBeat, double seconds, Voice&& voice) const {
        int start = Samples(atBeat * mBeat), n = Samples(seconds);
        for (int i = 0; i < n; ++i) bus[(start + i) % mLength] += float(voice(double(i) / kRate));
    }

    // Runs a per-sample process round the loop `passes` times and keeps the last pass: the state at the
    // loop's start is then the state its end leaves, so the filter itself makes no seam.
    template <class Process>
    void Steady(Buffer& bus, int passes, Process&& process) const {
        Buffer out(bus.size());
        for (int p = 0; p < passes; ++p) {
            for (int i = 0; i < mLength; ++i) out[i] = process(bus[i], i);
        }
        bus = out;
    }

    void LowPass(Buffer& bus, double hz) const {
        Biquad f;
        f.LowPass(hz);
        Steady(bus, 2, [&](float x, int) { return f.Process(x); });
    }

    // Feedback echo: y = x + feedback * y(t - delay), round the loop.
    void Echo(Buffer& bus, double delayBeats, double feedback, double wet) const {
        int d = Samples(delayBeats * mBeat);
        Buffer y(bus.size(), 0.f);
        for (int p = 0; p < 4; ++p) {
            for (int i = 0; i < mLength; ++i) {
                y[i] = float(bus[i] + feedback * y[(i - d + mLength) % mLength]);
            }
        }
        for (int i = 0; i < mLength; ++i) bus[i] = float(bus[i] + wet * (y[(i - d + mLength) % mLength]));
    }

    // The loop at kMusicRate: low-passed under the new Nyquist frequency (two passes of a 9 kHz low-pass,
    // round the loop) and every second sample kept. The loop's length is even, so it still wraps cleanly.
    Buffer HalfRate(Buffer bus) const {
        LowPass(bus, 9000);
        LowPass(bus, 9000);
        Buffer half(bus.size() / 2);
        for (size_t i = 0; i < half.size(); ++i) half[i] = bus[2 * i];
        return half;
    }

private:
    const Song& mSong;
    double mBeat;
    int mLength;
};

Buffer Render(const Song& song) {
    Loop loop(song);
    Random random(song.seed);
    const double beat = loop.BeatSeconds();

    // Pad: two detuned band-limited saws per chord note, slow attack, through a warm low-pass.
    Buffer pad = loop.Bus();
    for (int bar = 0; bar < song.bars; ++bar) {
        for (int midi : song.chords[bar % song.chords.size()]) {
            double hz = NoteHz(midi), hold = 4 * beat - 0.05;
            double phaseA = random.Uniform(), phaseB = random.Uniform();
            loop.Add(pad, bar * 4, hold + 0.6, [=](double t) mutable {
                double a = hz * 1.003 / kRate, b = hz * 0.997 / kRate;
                phaseA += a;
                phaseB += b;
                return 0.12 * Adsr(t, hold, 0.35, 0.8, 0.8, 0.6) * (Saw(phaseA, a) + Saw(phaseB, b));
            });
        }
    }
    loop.LowPass(pad, 1500);

    // Bass: a sine with some band-limited saw for presence on small speakers.
    Buffer bass = loop.Bus();
    for (int bar = 0; bar < song.bars; ++bar) {
        int root = song.chords[bar % song.chords.size()][0];
        while (root >= 48) root -= 12;
        for (const Pattern& p : song.bass) {
            double hz = NoteHz(root + p.interval), hold = p.length * beat;
            double phase = 0;
            loop.Add(bass, bar * 4 + p.beat, hold + 0.08, [=](double t) mutable {
                double step = hz / kRate;
                phase += step;
                double env = Adsr(t, hold, 0.006, 0.25, 0.6, 0.08);
                return env * (0.55 * std::sin(2 * kPi * phase) + 0.25 * Saw(phase, step));
            });
        }
    }
    loop.LowPass(bass, 900);

    // Lead: a triangle with a sine an octave up, gentle vibrato, and an echo.
    Buffer lead = loop.Bus();
    for (const Note& n : ParseMelody(song.melody)) {
        double hz = NoteHz(n.midi), hold = n.length * beat - 0.03, gain = song.leadGain;
        double phase = 0;
        loop.Add(lead, n.beat, hold + 0.25, [=](double t) mutable {
            double vibrato = 1.0 + 0.0035 * std::min(1.0, t / 0.4) * std::sin(2 * kPi * 5.2 * t);
            phase += hz * vibrato / kRate;
            double env = Adsr(t, hold, 0.02, 0.3, 0.65, 0.25);
            return gain * env * (Triangle(phase) + 0.3 * std::sin(4 * kPi * phase));
        });
    }
    loop.LowPass(lead, 4500);
    loop.Echo(lead, 0.75, 0.3, 0.25);

    // Arpeggio: plucked chord tones an octave over the pad, in eighths.
    Buffer arp = loop.Bus();
    for (int bar = 0; bar < song.bars; ++bar) {
        const char part = Part(song, bar);
        const bool on = part == 'A' || (song.arpeggio && (part == 'F' || part == 'H' || part == 'N'));
        if (!on) continue;
        const double gain = part == 'A' ? 0.08 : 0.13;
        const auto& chord = song.chords[bar % song.chords.size()];
        for (int step = 0; step < 8; ++step) {
            static const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
            double hz = NoteHz(chord[order[step] % chord.size()] + 12);
            loop.Add(arp, bar * 4 + step * 0.5, 0.4, [=](double t) {
                double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.12);
                return gain * env * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t));
            });
        }
    }
    loop.Echo(arp, 0.5, 0.25, 0.2);

    // Drums: a round soft kick, closed hats, a clap on the back beats.
    Buffer drums = loop.Bus();
    for (int bar = 0; bar < song.bars; ++bar) {
        const char part = Part(song, bar);
        if (part != 'F' && part != 'H') continue;
        const bool beat = part == 'F';
        for (double k : song.kicks) {
            if (!beat) break;
            loop.Add(drums, bar * 4 + k, 0.25, [](double t) {
                double phase = 45 * t + (110.0 - 45.0) * 0.03 * (1 - std::exp(-t / 0.03));
                return 0.55 * std::exp(-t / 0.07) * std::sin(2 * kPi * phase);
            });
        }
        for (int e = 0; song.hats && e < 8; ++e) {
            Buffer hat = NoiseBurst(random, 0.05, e % 2 ? 0.008 : 0.014);
            HighPassInPlace(hat, 7000);
            double gain = e % 2 ? 0.05 : 0.08;
            loop.Add(drums, bar * 4 + e * 0.5, 0.05, [&, i = 0](double) mutable { return gain * hat[i++]; });
        }
        for (int b = 1; beat && song.claps && b < 4; b += 2) {
            Buffer clap = NoiseBurst(random, 0.15, 0.035);
            Biquad band;
            band.BandPass(1600, 0.9);
            for (float& x : clap) x = band.Process(x);
            loop.Add(drums, bar * 4 + b, 0.15, [&, i = 0](double) mutable { return 0.22 * clap[i++]; });
        }
    }

    Buffer mix = loop.Bus();
    for (int i = 0; i < loop.Length(); ++i) mix[i] = pad[i] + bass[i] + lead[i] + arp[i] + drums[i];
    // Remove the sub-bass no phone plays, round the loop as well.
    Biquad hp;
    hp.HighPass(40);
    loop.Steady(mix, 2, [&](float x, int) { return hp.Process(x); });
    return loop.HalfRate(mix);
}

// C major, calm, 40 s: the theme on I - vi - IV - V and its answer an octave up, then a middle part on
// IV - V - iii - vi and ii - V - I - V with a soft arpeggio, which turns back into the theme.
Buffer Menu() {
    // clang-format off
    static const Song song = {
        96, 16,
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
         {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
         {53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64},
         {50, 53, 57}, {55, 59, 62}, {60, 64, 67}, {55, 59, 62}},
        {{0, 1.8, 0}, {2, 1.8, 7}},
        "E5:1 G5:1 C6:1.5 B5:0.5 A5:2 E5:2 F5:1 A5:1 C6:1 A5:1 G5:1.5 F5:0.5 D5:2 "
        "E5:1 G5:1 C6:1.5 D6:0.5 E6:2 C6:2 A5:1 C6:1 F6:1 E6:1 D6:2 B5:2 "
        "A5:1.5 G5:0.5 F5:1 A5:1 B5:1.5 A5:0.5 G5:1 D5:1 G5:1.5 E5:0.5 B4:1 E5:1 C5:1 E5:1 A5:2 "
        "F5:1 A5:1 D6:1.5 C6:0.5 B5:1 G5:1 D5:2 E5:1 G5:1 C6:1 E6:1 D6:2 B5:1 G5:1",
        0.21, false, {}, false, false, 101,
        "PPPPPPPPAAAAAAAA"};
    // clang-format on
    return Render(song);
}

// G major, bright and moving, 32 s: the theme (I - vi - IV - V twice), then a middle part on IV - V - iii -
// vi with the beat held back to the hats, and ii - V - I - V with the full beat leading home.
Buffer Level1() {
    // clang-format off
    static const Song song = {
        120, 16,
        {{55, 59, 62}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57},
         {55, 59, 62}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57},
         {48, 52, 55}, {50, 54, 57}, {47, 50, 54}, {52, 55, 59},
         {45, 48, 52}, {50, 54, 57}, {55, 59, 62}, {50, 54, 57}},
        {{0, 0.45, 0}, {0.5, 0.45, 12}, {1, 0.45, 0}, {1.5, 0.45, 12},
         {2, 0.45, 0}, {2.5, 0.45, 12}, {3, 0.45, 7}, {3.5, 0.45, 12}},
        "D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 "
        "E5:1 G5:0.5 B5:0.5 A5:1 G5:1 "
        "E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1 "
        "F#5:1 A5:1 D5:2 "
        "D5:0.5 G5:0.5 B5:1 D6:1 B5:1 "
        "G5:0.5 A5:0.5 B5:1 E5:2 "
        "C5:0.5 E5:0.5 G5:1 A5:1 G5:1 "
        "F#5:1 E5:1 D5:2 "
        "E5:0.5 G5:0.5 C6:1 E6:1 C6:1 "
        "D6:0.5 C6:0.5 A5:1 F#5:1 A5:1 "
        "B5:1 D6:0.5 B5:0.5 F#5:2 "
        "G5:0.5 F#5:0.5 E5:1 B4:1 E5:1 "
        "C6:1 B5:0.5 A5:0.5 E5:1 A5:1 "
        "F#5:1 A5:1 D6:1 C6:1 "
        "B5:0.5 A5:0.5 G5:1 D5:1 G5:1 "
        "A5:1 F#5:1 D5:2",
        0.17, true, {0, 2}, true, true, 102,
        "FFFFFFFFHHHHFFFF"};
    // clang-format on
    return Render(song);
}

// A minor, driving, 30 s: the theme (i - VI - III - VII twice), then a break on VI - VII - v - i with the
// arpeggio alone, and iv - v - VI - VII with the beat back, climbing into the theme.
Buffer Level2() {
    // clang-format off
    static const Song song = {
        128, 16,
        {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
         {57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
         {53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64},
         {50, 53, 57}, {52, 55, 59}, {53, 57, 60}, {55, 59, 62}},
        {{0, 0.9, 0}, {1, 0.45, 0}, {1.5, 0.45, 7}, {2, 0.9, 0}, {3, 0.45, 12}, {3.5, 0.45, 7}},
        "A4:0.5 C5:0.5 E5:1 D5:0.5 C5:0.5 E5:1 "
        "F5:1 E5:0.5 D5:0.5 C5:1 A4:1 "
        "G4:0.5 C5:0.5 E5:1 G5:1 E5:1 "
        "D5:1.5 B4:0.5 G4:2 "
        "E5:0.5 A5:0.5 C6:1 B5:0.5 A5:0.5 E5:1 "
        "F5:0.5 A5:0.5 C6:1 A5:1 F5:1 "
        "E5:0.5 G5:0.5 C6:1 G5:1 E5:1 "
        "D5:1 B4:1 D5:1 E5:1 "
        "A5:1 C6:0.5 A5:0.5 F5:1 C5:1 "
        "B5:1 D6:0.5 B5:0.5 G5:1 D5:1 "
        "E5:0.5 G5:0.5 B5:1 E6:1 B5:1 "
        "C6:1.5 B5:0.5 A5:2 "
        "F5:0.5 A5:0.5 D6:1 C6:0.5 A5:0.5 F5:1 "
        "G5:0.5 B5:0.5 E6:1 D6:0.5 B5:0.5 G5:1 "
        "A5:1 C6:1 F6:1 E6:1 "
        "D6:1 B5:1 G5:1 E5:1",
        0.17, true, {0, 1.5, 2, 3}, true, true, 103,
        "FFFFFFFFNNNNFFFF"};
    // clang-format on
    return Render(song);
}

}  // namespace

const std::vector<MusicRecipe>& MusicTracks() {
    static const std::vector<MusicRecipe> tracks = {{"menu", Menu}, {"level_1", Level1}, {"level_2", Level2}};
    return tracks;
}

}  // namespace sfx
