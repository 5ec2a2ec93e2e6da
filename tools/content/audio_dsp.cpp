/*
 * Makes and shapes mono sounds held as vectors of floats. Generators return a new Signal; most
 * other functions change the one they are given, and mixInto, reverb and trimSilence can also
 * change its length. Times are in seconds and become sample counts through sampleAt. The filters
 * share one two-pole section, Biquad, whose coefficients come from biquad and whose history
 * decides how a signal starts.
 */
#include "audio_dsp.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace velkor::content {

namespace {

constexpr float pi = 3.14159265358979f;

// The coefficients are already divided by a0. The last two inputs and outputs are kept, so samples
// must be fed in order, and the coefficients may be replaced midway without losing the history.
struct Biquad {
    float b0, b1, b2, a1, a2;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    float process(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

enum class Shape { Low, High, Band };

// The filters of the Audio EQ Cookbook.
Biquad biquad(Shape shape, float frequency, float q) {
    // The clamp keeps the frequency between 10 Hz and 19845 Hz, below half the sample rate, where
    // the formulas would break down. q must not be zero.
    const float w = 2.0f * pi * std::clamp(frequency, 10.0f, sampleRate * 0.45f) / sampleRate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    Biquad f{};
    switch (shape) {
        case Shape::Low:
            f.b0 = (1.0f - c) / 2.0f / a0;
            f.b1 = (1.0f - c) / a0;
            f.b2 = f.b0;
            break;
        case Shape::High:
            f.b0 = (1.0f + c) / 2.0f / a0;
            f.b1 = -(1.0f + c) / a0;
            f.b2 = f.b0;
            break;
        case Shape::Band:
            f.b0 = alpha / a0;
            f.b1 = 0.0f;
            f.b2 = -alpha / a0;
            break;
    }
    f.a1 = -2.0f * c / a0;
    f.a2 = (1.0f - alpha) / a0;
    return f;
}

// Takes the filter by value: the run starts from the history the caller hands in and leaves the
// caller's filter unchanged.
void filter(Signal& signal, Biquad f) {
    for (float& s : signal) {
        s = f.process(s);
    }
}

}  // namespace

Signal silence(float seconds) { return Signal(static_cast<size_t>(sampleAt(seconds)), 0.0f); }

// Rounds to the nearest sample: 0.0297 s is 1309.77 samples and gives 1310.
int sampleAt(float seconds) { return static_cast<int>(std::lround(seconds * sampleRate)); }

Signal whiteNoise(float seconds, uint32_t seed) {
    Signal s = silence(seconds);
    for (size_t i = 0; i < s.size(); ++i) {
        // Each sample depends only on its index and the seed, so a shorter noise with the same
        // seed is the beginning of a longer one.
        s[i] = hashUnit(static_cast<int>(i), 0, 0, seed) * 2.0f - 1.0f;
    }
    return s;
}

Signal sineSweep(float seconds, float from, float to) {
    Signal s = silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(s.size());
        // Equal steps in time multiply the frequency by equal factors: from 100 to 400 Hz, the
        // halfway point is 200 Hz. Both ends must be above zero.
        const float f = from * std::pow(to / from, t);
        // The phase is summed step by step, because sin(2 pi f t) with a changing f would give the
        // wrong pitch. A double keeps the rounding error small over long sounds.
        phase += 2.0 * pi * f / sampleRate;
        s[i] = static_cast<float>(std::sin(phase));
    }
    return s;
}

void decay(Signal& signal, float timeConstant, float attack) {
    for (size_t i = 0; i < signal.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The test for zero avoids 0 / 0 at the first sample. The exponential stays at 1 until the
        // rise ends, then falls to about 0.37 one timeConstant later.
        const float rise = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
        signal[i] *= rise * std::exp(-std::max(t - attack, 0.0f) / timeConstant);
    }
}

void mixInto(Signal& target, const Signal& source, float at, float gain) {
    // A negative time is moved to 0, so the source is then heard whole from the start, not cut.
    const size_t start = static_cast<size_t>(std::max(sampleAt(at), 0));
    if (target.size() < start + source.size()) {
        target.resize(start + source.size(), 0.0f);
    }
    for (size_t i = 0; i < source.size(); ++i) {
        target[start + i] += source[i] * gain;
    }
}

void lowPass(Signal& signal, float cutoff, float q) { filter(signal, biquad(Shape::Low, cutoff, q)); }
void highPass(Signal& signal, float cutoff, float q) { filter(signal, biquad(Shape::High, cutoff, q)); }
void bandPass(Signal& signal, float centre, float q) { filter(signal, biquad(Shape::Band, centre, q)); }

void sweepingLowPass(Signal& signal, float from, float to) {
    Biquad f = biquad(Shape::Low, from, 0.707f);
    for (size_t i = 0; i < signal.size(); ++i) {
        // New coefficients every 64 samples, about 1.5 ms, spare the powers and sines for each
        // sample. Only the five coefficients are copied: replacing the whole filter would clear
        // its history and cause clicks.
        if (i % 64 == 0) {
            const float t = static_cast<float>(i) / static_cast<float>(signal.size());
            const Biquad next = biquad(Shape::Low, from * std::pow(to / from, t), 0.707f);
            f.b0 = next.b0;
            f.b1 = next.b1;
            f.b2 = next.b2;
            f.a1 = next.a1;
            f.a2 = next.a2;
        }
        signal[i] = f.process(signal[i]);
    }
}

void circularLowPass(Signal& signal, float cutoff) {
    Biquad f = biquad(Shape::Low, cutoff, 0.707f);
    // A first pass around the loop settles the filter's state at the loop's own end.
    for (float s : signal) {
        f.process(s);
    }
    // Passes the settled history on with the filter; lowPass would start from zeros and leave a
    // jump at the loop point.
    filter(signal, f);
}

// Four combs run side by side on the padded input and are averaged; the two all-passes then run
// one after the other on that sum to thicken the echoes. The result is longer than the input by
// roomSeconds, which must be above zero.
void reverb(Signal& signal, float roomSeconds, float wet) {
    const float combDelays[] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    const float allPassDelays[] = {0.005f, 0.0017f};
    const size_t tail = static_cast<size_t>(sampleAt(roomSeconds));
    Signal dry = signal;
    dry.resize(signal.size() + tail, 0.0f);
    Signal out(dry.size(), 0.0f);
    for (float delaySeconds : combDelays) {
        const size_t d = static_cast<size_t>(sampleAt(delaySeconds));
        // Chosen so that an echo has dropped to a thousandth (-60 dB) after roomSeconds, whatever
        // the comb's delay. With a 1 s room, the 0.0297 s comb keeps about 0.81 per round, and
        // some 34 rounds make 0.001.
        const float feedback = std::pow(0.001f, delaySeconds / roomSeconds);
        Signal line(dry.size(), 0.0f);
        for (size_t i = 0; i < dry.size(); ++i) {
            line[i] = dry[i] + (i >= d ? feedback * line[i - d] : 0.0f);
            out[i] += line[i] * 0.25f;
        }
    }
    for (float delaySeconds : allPassDelays) {
        const size_t d = static_cast<size_t>(sampleAt(delaySeconds));
        // The copy is needed because out is overwritten in place while the formula still reads the
        // earlier input. out[i - d] is meant to be the already filtered value.
        Signal in = out;
        for (size_t i = 0; i < out.size(); ++i) {
            const float delayedIn = i >= d ? in[i - d] : 0.0f;
            const float delayedOut = i >= d ? out[i - d] : 0.0f;
            out[i] = -0.7f * in[i] + delayedIn + 0.7f * delayedOut;
        }
    }
    for (size_t i = 0; i < dry.size(); ++i) {
        dry[i] = dry[i] * (1.0f - wet) + out[i] * wet;
    }
    signal = std::move(dry);
}

void softClip(Signal& signal, float drive) {
    for (float& s : signal) {
        // Dividing by tanh(drive) keeps full scale at full scale, while quieter samples gain: with
        // drive 2, 0.5 becomes about 0.79. drive must not be zero.
        s = std::tanh(s * drive) / std::tanh(drive);
    }
}

void normalise(Signal& signal, float peak) {
    float largest = 0.0f;
    for (float s : signal) {
        largest = std::max(largest, std::abs(s));
    }
    // A silent or empty signal is left alone, which avoids a division by zero.
    if (largest > 0.0f) {
        for (float& s : signal) {
            s *= peak / largest;
        }
    }
}

void fadeOut(Signal& signal, float seconds) {
    const size_t n = std::min(signal.size(), static_cast<size_t>(sampleAt(seconds)));
    for (size_t i = 0; i < n; ++i) {
        // i counts from the end, so the last sample becomes exactly 0. A signal shorter than the
        // fade is faded over its whole length.
        signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
    }
}

void trimSilence(Signal& signal, float threshold) {
    auto loud = [threshold](float s) { return std::abs(s) >= threshold; };
    const auto first = std::find_if(signal.begin(), signal.end(), loud);
    // base() turns the reverse iterator into the position just after the last loud sample. If
    // nothing is loud, first is the end and last the beginning, so the comparison fails and the
    // result is empty.
    const auto last = std::find_if(signal.rbegin(), signal.rend(), loud).base();
    signal = first < last ? Signal(first, last) : Signal();
}

Signal resample(const Signal& signal, int fromRate, int toRate) {
    const double ratio = static_cast<double>(fromRate) / toRate;
    const size_t count = static_cast<size_t>(static_cast<double>(signal.size()) / ratio);
    // When the rate goes down, the sinc is widened to remove what the new rate cannot hold:
    // halving the rate gives 0.5. Going up, it stays at 1.
    const double cutoff = std::min(1.0, 1.0 / ratio);
    const int halfWidth = 16;
    Signal out(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const double centre = static_cast<double>(i) * ratio;
        // Covers 32 input samples around the centre: for 100.25 these are 85 to 116. The distance
        // never exceeds 16, where the window reaches zero. Samples beyond either end count as
        // silence.
        const long first = static_cast<long>(std::floor(centre)) - halfWidth + 1;
        double sum = 0.0;
        for (long k = first; k < first + 2 * halfWidth; ++k) {
            if (k < 0 || k >= static_cast<long>(signal.size())) {
                continue;
            }
            const double x = centre - static_cast<double>(k);
            const double sinc = std::abs(x) < 1e-9 ? 1.0 : std::sin(pi * x * cutoff) / (pi * x * cutoff);
            const double window = 0.5 + 0.5 * std::cos(pi * x / halfWidth);
            sum += signal[static_cast<size_t>(k)] * cutoff * sinc * window;
        }
        out[i] = static_cast<float>(sum);
    }
    return out;
}

}  // namespace velkor::content
