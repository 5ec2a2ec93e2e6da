/*
 * Synthesises the game's sounds from noise, sine sweeps and a speech synthesiser. Small helpers
 * shape single layers; the shot, the explosion and the crash mix such layers at chosen times and
 * pass the sum through finish for room, level and fade. engineLoop skips finish and wraps around
 * its own end instead, since a tail or a fade would be heard at each repeat. Noise and random
 * choices come from fixed seeds. The write functions hand the finished signals to writeOgg.
 */
#include "sounds.h"

#include "noise.h"
#include "ogg_writer.h"
#include "speech.h"

#include <cmath>

namespace velkor::content {

namespace {

constexpr float pi = 3.14159265358979f;

// Noise through a low-pass gliding from one cutoff to another, dying away.
Signal rushingNoise(float seconds, uint32_t seed, float from, float to, float timeConstant) {
    Signal s = whiteNoise(seconds, seed);
    sweepingLowPass(s, from, to);
    decay(s, timeConstant, 0.003f);
    return s;
}

// A low sine gliding down, dying away: the body of a bang.
Signal thump(float seconds, float from, float to, float timeConstant) {
    Signal s = sineSweep(seconds, from, to);
    decay(s, timeConstant, 0.004f);
    return s;
}

// One combustion knock: a short low thump with a little bite.
Signal knock(uint32_t seed) {
    Signal body = thump(0.09f, 120.0f, 55.0f, 0.018f);
    Signal bite = whiteNoise(0.09f, seed);
    lowPass(bite, 900.0f);
    // The noise dies away faster than the body (0.008 against 0.018), so it only sharpens the
    // start of the knock.
    decay(bite, 0.008f, 0.001f);
    mixInto(body, bite, 0.0f, 0.6f);
    return body;
}

// Adds source at a sample offset, wrapping around the loop's end.
void mixCircular(Signal& loop, const Signal& source, size_t at, float gain) {
    for (size_t i = 0; i < source.size(); ++i) {
        // The tail of the last knock continues under the first one, so the repeat has no gap. The
        // loop must not be empty, as its size is the divisor.
        loop[(at + i) % loop.size()] += source[i] * gain;
    }
}

Signal partial(float seconds, float frequency, float timeConstant) {
    // The pitch sags by half a percent while ringing: 1000 Hz ends at 995 Hz.
    Signal s = sineSweep(seconds, frequency, frequency * 0.995f);
    decay(s, timeConstant, 0.001f);
    return s;
}

Signal finish(Signal s, float roomSeconds, float wet) {
    // The order matters: the room comes first so that its tail is clipped and levelled too, the
    // level is set after clipping has changed it, and the fade comes last to bring the cut end
    // down.
    reverb(s, roomSeconds, wet);
    softClip(s, 1.5f);
    // Vorbis rings above sharp peaks; the headroom keeps the decoded sound unclipped.
    normalise(s, 0.75f);
    fadeOut(s, 0.05f);
    return s;
}

}  // namespace

Signal engineLoop() {
    const size_t length = static_cast<size_t>(sampleRate) * 2;
    Signal loop(length, 0.0f);
    // Thirty knocks a second with the uneven rhythm of four cylinders; 60 fit the loop exactly.
    const float cylinder[] = {1.0f, 0.78f, 0.92f, 0.7f};
    const int knocks = 60;
    for (int k = 0; k < knocks; ++k) {
        const float jitter = (hashUnit(k, 0, 0, 5u) - 0.5f) * 0.002f;
        // The extra 100 samples keep the first position from going negative before the cast to an
        // unsigned type. At 44,100 samples a second a jitter of -0.001 s is -44 samples, which
        // becomes 56. Shifting all knocks alike does no harm in a loop.
        const size_t at = (length * static_cast<size_t>(k)) / knocks + static_cast<size_t>(std::lround(jitter * sampleRate + 100));
        // Sixty knocks are fifteen full rounds of the four cylinder strengths, so the pattern also
        // fits across the loop's end.
        mixCircular(loop, knock(static_cast<uint32_t>(k) + 17u), at, cylinder[k % 4] * (0.9f + 0.2f * hashUnit(k, 1, 0, 5u)));
    }
    // Rumble and a gearbox whine whose periods divide the loop.
    Signal rumble = whiteNoise(2.0f, 23u);
    // Filtering twice cuts more steeply above 180 Hz. The noise has the loop's two seconds,
    // because the mix below reads both with the same index.
    circularLowPass(rumble, 180.0f);
    circularLowPass(rumble, 180.0f);
    for (size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // In two seconds 240 Hz makes 480 cycles and 480.5 Hz makes 961, both whole numbers, so
        // each sine ends where it began. Other pitches must be multiples of 0.5 Hz or the loop
        // will click.
        loop[i] += rumble[i] * 1.6f + 0.05f * std::sin(2.0f * pi * 240.0f * t) + 0.03f * std::sin(2.0f * pi * 480.5f * t);
    }
    circularLowPass(loop, 2200.0f);
    normalise(loop, 0.8f);
    return loop;
}

Signal cannonShot() {
    Signal shot = silence(2.2f);
    Signal crack = whiteNoise(0.03f, 31u);
    highPass(crack, 1500.0f);
    decay(crack, 0.006f);
    mixInto(shot, crack, 0.0f, 1.0f);
    mixInto(shot, thump(0.8f, 110.0f, 35.0f, 0.22f), 0.0f, 1.2f);
    mixInto(shot, rushingNoise(2.0f, 37u, 3500.0f, 120.0f, 0.3f), 0.0f, 2.5f);
    // The valley answers twice.
    Signal echo = shot;
    // The copy was taken before any echo was mixed in, so the second echo repeats the shot and not
    // the first echo. Losing its highs makes it sound distant.
    lowPass(echo, 600.0f);
    mixInto(shot, echo, 0.38f, 0.22f);
    mixInto(shot, echo, 0.8f, 0.1f);
    // Sets the length to 2.2 s, although an echo of that length placed at 0.8 s would run to 3.0
    // s.
    shot.resize(static_cast<size_t>(sampleAt(2.2f)));
    return finish(std::move(shot), 1.2f, 0.12f);
}

Signal explosion() {
    Signal bang = silence(3.2f);
    mixInto(bang, rushingNoise(3.0f, 41u, 2500.0f, 90.0f, 0.45f), 0.0f, 3.0f);
    mixInto(bang, thump(1.6f, 60.0f, 24.0f, 0.5f), 0.0f, 1.3f);
    mixInto(bang, rushingNoise(1.5f, 43u, 1800.0f, 100.0f, 0.3f), 0.22f, 1.6f);
    // Falling debris: short clicks, thinning out.
    Random random(47u);
    for (int i = 0; i < 70; ++i) {
        // Multiplying two values in 0..1 favours small results: the mean is 0.25, so clicks fall
        // at 0.6 s on average and by 2.1 s at the latest. The factor 1 - at / 2.3 then stays
        // positive, from 0.96 down to 0.09. An extra draw from random would change the clicks that
        // follow.
        const float at = 0.1f + 2.0f * random.next() * random.next();
        Signal click = whiteNoise(0.03f, 100u + static_cast<uint32_t>(i));
        bandPass(click, random.range(800.0f, 3500.0f), 2.0f);
        decay(click, 0.006f);
        mixInto(bang, click, at, random.range(0.2f, 0.7f) * (1.0f - at / 2.3f));
    }
    bang.resize(static_cast<size_t>(sampleAt(3.2f)));
    return finish(std::move(bang), 1.8f, 0.18f);
}

Signal metalCrash() {
    Signal crash = silence(1.4f);
    // Two hits a moment apart, each ringing in the inharmonic modes of a steel plate.
    const float modes[] = {131.0f, 347.0f, 612.0f, 893.0f, 1241.0f, 1783.0f, 2459.0f, 3352.0f};
    // Paired by index with modes; higher modes die sooner, as the bright part of a clang does. The
    // loop below counts to 8, so both arrays must keep that length.
    const float decays[] = {0.45f, 0.38f, 0.3f, 0.26f, 0.2f, 0.15f, 0.1f, 0.07f};
    for (int hit = 0; hit < 2; ++hit) {
        const float at = hit * 0.085f;
        const float strength = hit == 0 ? 1.0f : 0.55f;
        for (int m = 0; m < 8; ++m) {
            // The second hit is 1.3 percent higher and weaker, so it does not sound like a copy.
            // Gain falls from 0.35 for the lowest mode to about 0.13 for the highest.
            mixInto(crash, partial(1.2f, modes[m] * (1.0f + 0.013f * hit), decays[m]), at, strength * 0.35f / (1.0f + 0.25f * m));
        }
        Signal impact = whiteNoise(0.05f, 53u + static_cast<uint32_t>(hit));
        bandPass(impact, 1600.0f, 0.8f);
        decay(impact, 0.01f);
        mixInto(crash, impact, at, strength * 2.0f);
    }
    mixInto(crash, thump(0.3f, 90.0f, 50.0f, 0.07f), 0.0f, 0.9f);
    crash.resize(static_cast<size_t>(sampleAt(1.4f)));
    return finish(std::move(crash), 0.8f, 0.1f);
}

Signal quack() {
    // A nasal buzz, falling in pitch, through the formants of a duck's bill.
    const float seconds = 0.24f;
    Signal buzz = silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < buzz.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float f = 420.0f - 260.0f * t / seconds + 25.0f * std::sin(2.0f * pi * 23.0f * t);
        // The phase is summed sample by sample because the pitch changes, from 420 Hz to 160 Hz
        // with a wobble of 25 Hz; multiplying the current pitch by the time would give wrong
        // frequencies.
        phase += f / sampleRate;
        const float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        buzz[i] = saw + 0.12f * (hashUnit(static_cast<int>(i), 0, 0, 61u) * 2.0f - 1.0f);
    }
    Signal voiced = silence(seconds);
    for (const auto& [centre, gain] : {std::pair{1050.0f, 1.0f}, std::pair{1750.0f, 0.7f}, std::pair{2900.0f, 0.35f}}) {
        // Each formant filters a fresh copy of the buzz; filtering one after another would leave
        // almost nothing, as the bands lie apart.
        Signal band = buzz;
        bandPass(band, centre, 6.0f);
        mixInto(voiced, band, 0.0f, gain);
    }
    for (size_t i = 0; i < voiced.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(voiced.size());
        // Rises over the first twelfth, 20 ms, then falls to nearly zero at the end, so the quack
        // needs no separate fade.
        voiced[i] *= std::min(t * 12.0f, 1.0f) * std::pow(1.0f - t, 1.5f);
    }
    lowPass(voiced, 4000.0f);
    normalise(voiced, 0.9f);
    return voiced;
}

const std::vector<SpokenLine>& spokenLines() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<SpokenLine> lines = {
        {"2kill.ogg", "Double kill!", true},   {"3kill.ogg", "Triple kill!", true},
        {"4kill.ogg", "Ultra kill!", true},    {"5kill.ogg", "Rampage!", true},
        {"6kill.ogg", "Unstoppable!", true},   {"10kill.ogg", "Godlike!", true},
        {"scissors.ogg", "Scissors!", false},  {"rock.ogg", "Rock!", false},
        {"paper.ogg", "Paper!", false},        {"duck.ogg", "Duck!", false},
    };
    return lines;
}

Signal spokenLine(const SpokenLine& line) {
    const Voice voice = line.announcer ? Voice{"en-us+m3", 125, 28} : Voice{"en-us+m1", 160, 55};
    Signal speech = speak(line.text, voice);
    // Trimming comes before the length is measured below, so that the quacks follow the word
    // itself and not trailing silence.
    trimSilence(speech, 0.003f);
    normalise(speech, 0.8f);
    softClip(speech, line.announcer ? 2.5f : 1.5f);
    if (line.file == "duck.ogg") {
        // Measured before mixing, so both quacks are placed from the end of the word. A quack
        // lasts 0.24 s: the first fills 0.05 to 0.29 s after the word, and the second starts at
        // 0.38 s.
        const float end = static_cast<float>(speech.size()) / sampleRate;
        const Signal q = quack();
        mixInto(speech, q, end + 0.05f, 0.9f);
        mixInto(speech, q, end + 0.38f, 0.8f);
    }
    // Applied after the quacks so that word and duck share one room; both steps change the peak,
    // hence the second normalise.
    reverb(speech, line.announcer ? 1.4f : 0.5f, line.announcer ? 0.25f : 0.1f);
    normalise(speech, 0.85f);
    fadeOut(speech, 0.05f);
    return speech;
}

void writeEffectSounds(const std::filesystem::path& folder) {
    writeOgg(folder / "engine.ogg", engineLoop());
    writeOgg(folder / "shoot.ogg", cannonShot());
    writeOgg(folder / "explosion.ogg", explosion());
    writeOgg(folder / "crash.ogg", metalCrash());
}

void writeSpokenLine(const std::filesystem::path& folder, const SpokenLine& line) {
    writeOgg(folder / line.file, spokenLine(line));
}

}  // namespace velkor::content
