/*
 * Builds the game's sounds in code, from tones and filtered noise, and lists them by clip name in
 * one table. Each recipe makes a SynthBuffer of a length in seconds, adds its parts at start times
 * in seconds, and sets the peak last, since the sum of the parts has no fixed height.
 * engineLoop(), chime(), beep() and whoosh() hold the shared patterns, so a change there alters
 * several clips at once. The recipes take no input and share no state beyond constants.
 */
#include "ClipRecipes.h"

#include <cmath>
#include <numbers>

namespace soundsynth {
namespace {

constexpr float effectPeak = 0.7f;  // -3 dBFS: room for several sounds at once in the mix
// Lower than effectPeak, so effects stand out over the engine loops. engineTimeOut() uses it too,
// so the dying engine peaks at the level of the idle loop.
constexpr float loopPeak = 0.6f;

// Equal temperament: each semitone multiplies the frequency by the twelfth root of two. note(0) is
// 440 Hz, note(12) 880 Hz, note(3) about 523 Hz and note(-36) 55 Hz.
float note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// The engine hum at a base pitch: a detuned saw pair with a sub sine and a slow throb, a
// seamless loop of `seconds`. Integer cycles of every part in the loop keep the seam clean.
SynthBuffer engineLoop(float baseHz, float brightness, float seconds, float throbHz) {
    // The extra 0.2 s is the material for the crossfade below and must match its length. Every
    // part is made that long too, or the fade would run into silence.
    SynthBuffer b(seconds + 0.2f);
    Tone saw{.wave = Wave::Saw,
             .hz = {baseHz},
             .length = seconds + 0.2f,
             .level = 0.6f,
             .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
             .detuneCents = 12.0f,
             .lowpassHz = brightness};
    b.add(saw, 0.0f);
    b.add(Tone{.wave = Wave::Sine,
               .hz = {baseHz * 0.5f},
               .length = seconds + 0.2f,
               .level = 0.35f,
               .envelope = {0.0f, 0.0f, 1.0f, 0.0f}},
          0.0f);
    b.add(Noise{.length = seconds + 0.2f,
                .level = 0.08f,
                .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
                .lowpassHz = {brightness * 0.5f},
                .seed = 11},
          0.0f);
    // Swings the level between 0.7 and 1.0. For a clean seam throbHz times seconds must be whole:
    // 6 Hz over 2 s gives 12 throbs. At 2 s baseHz must be a whole number as well, because the sub
    // sine runs at half of it: 72 Hz gives 72 cycles at 36 Hz.
    b.shape([throbHz](float t) {
        return 0.85f + 0.15f * std::sin(2.0f * std::numbers::pi_v<float> * throbHz * t);
    });
    b.crossfadeLoop(0.2f);
    b.normalizePeak(loopPeak);
    return b;
}

SynthBuffer engineIdle() {
    return engineLoop(72.0f, 900.0f, 2.0f, 6.0f);
}

SynthBuffer engineSlipstream() {
    // The engine part arrives already at peak 0.6, so the wind is mixed against a known level; the
    // sum is then brought back to that same peak.
    SynthBuffer b = engineLoop(84.0f, 1200.0f, 2.0f, 8.0f);
    SynthBuffer wind(2.2f);
    wind.add(Noise{.length = 2.2f,
                   .level = 0.3f,
                   .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
                   .lowpassHz = {2500.0f},
                   .highpassHz = 600.0f,
                   .seed = 21},
             0.0f);
    // One slow gust per loop: 0.5 Hz over 2 s is exactly one cycle, with the level between 0.4 and
    // 1.0. Another loop length would need another rate.
    wind.shape([](float t) { return 0.7f + 0.3f * std::sin(2.0f * std::numbers::pi_v<float> * 0.5f * t); });
    wind.crossfadeLoop(0.2f);
    // Both buffers are made 2.2 s long and crossfaded by 0.2 s, so they run in step; the double
    // bound stops at the shorter one should they ever differ.
    for (size_t i = 0; i < b.samples().size() && i < wind.samples().size(); ++i)
        b.samples()[i] += wind.samples()[i];
    b.normalizePeak(loopPeak);
    return b;
}

SynthBuffer engineTurbo() {
    return engineLoop(110.0f, 2200.0f, 2.0f, 12.0f);
}

SynthBuffer turboLayer() {
    SynthBuffer b(2.2f);
    b.add(Noise{.length = 2.2f,
                .level = 0.5f,
                .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
                .lowpassHz = {4000.0f},
                .highpassHz = 1200.0f,
                .seed = 31},
          0.0f);
    b.add(Tone{.wave = Wave::Triangle,
               .hz = {440.0f},
               .length = 2.2f,
               .level = 0.12f,
               .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
               .vibratoHz = 5.0f,
               .vibratoCents = 30.0f},
          0.0f);
    b.crossfadeLoop(0.2f);
    b.normalizePeak(0.45f);
    return b;
}

SynthBuffer turboStart() {
    SynthBuffer b(1.0f);
    // The sweep starts at 72 Hz, the base pitch of engineIdle(), so the clip can pick up from the
    // idle hum; turboEnd() runs the same sweep backwards.
    b.add(Tone{.wave = Wave::Saw,
               .hz = {72.0f, 150.0f, 1.0f},
               .length = 1.0f,
               .level = 0.6f,
               .envelope = {0.02f, 0.0f, 1.0f, 0.15f},
               .detuneCents = 15.0f,
               .lowpassHz = 2000.0f},
          0.0f);
    b.add(Noise{.length = 0.6f,
                .level = 0.5f,
                .envelope = {0.01f, 0.3f, 0.4f, 0.2f},
                .lowpassHz = {1500.0f, 6000.0f},
                .seed = 41},
          0.0f);
    b.normalizePeak(effectPeak);
    return b;
}

SynthBuffer turboEnd() {
    SynthBuffer b(1.0f);
    b.add(Tone{.wave = Wave::Saw,
               .hz = {150.0f, 72.0f, 1.0f},
               .length = 1.0f,
               .level = 0.6f,
               .envelope = {0.01f, 0.0f, 1.0f, 0.3f},
               .detuneCents = 15.0f,
               .lowpassHz = 1500.0f},
          0.0f);
    b.normalizePeak(effectPeak * 0.85f);
    return b;
}

// A noise burst and a falling sine make the blow, and a rising saw follows from 0.3 s. That saw
// lasts 0.9 s and so reaches the end of the 1.2 s buffer exactly; a longer one needs a longer
// buffer.
SynthBuffer engineHit() {
    SynthBuffer b(1.2f);
    b.add(Noise{.length = 0.35f,
                .level = 0.9f,
                .envelope = {0.001f, 0.1f, 0.3f, 0.2f},
                .lowpassHz = {5000.0f, 400.0f},
                .seed = 51},
          0.0f);
    b.add(Tone{.wave = Wave::Sine,
               .hz = {110.0f, 40.0f, 1.0f},
               .length = 0.3f,
               .level = 0.8f,
               .envelope = {0.001f, 0.05f, 0.6f, 0.2f}},
          0.0f);
    // The engine coughs back: a low, stuttering hum.
    b.add(Tone{.wave = Wave::Saw,
               .hz = {50.0f, 68.0f},
               .length = 0.9f,
               .level = 0.4f,
               .envelope = {0.05f, 0.0f, 1.0f, 0.3f},
               .detuneCents = 20.0f,
               .lowpassHz = 600.0f},
          0.3f);
    // Up to 0.3 s the level is unchanged. After that the comparison counts as 1 or 0, so the level
    // jumps between 1.0 and 0.6 nine times a second, about 56 ms in each state.
    b.shape([](float t) {
        return t < 0.3f ? 1.0f : 0.6f + 0.4f * (std::sin(2.0f * std::numbers::pi_v<float> * 9.0f * t) > 0.0f);
    });
    b.normalizePeak(effectPeak);
    return b;
}

SynthBuffer engineTimeOut() {
    SynthBuffer b(2.5f);
    // Falls from 72 Hz, the base pitch of engineIdle(), over the whole 2.5 s, so it can follow the
    // idle loop without a jump in pitch.
    b.add(Tone{.wave = Wave::Saw,
               .hz = {72.0f, 22.0f, 1.0f},
               .length = 2.5f,
               .level = 0.6f,
               .envelope = {0.0f, 0.0f, 1.0f, 1.2f},
               .detuneCents = 14.0f,
               .lowpassHz = 800.0f},
          0.0f);
    b.normalizePeak(loopPeak);
    return b;
}

SynthBuffer raceStart() {
    SynthBuffer b(1.4f);
    b.add(Tone{.wave = Wave::Saw,
               .hz = {60.0f, 160.0f, 1.0f},
               .length = 0.7f,
               .level = 0.6f,
               .envelope = {0.03f, 0.0f, 1.0f, 0.1f},
               .detuneCents = 12.0f,
               .lowpassHz = 1800.0f},
          0.0f);
    // Takes over at 0.7 s, when the first sweep ends, and starts at the 160 Hz that one reached,
    // so the two join into one rise and fall. A change to the pitch or length of one must be made
    // in both.
    b.add(Tone{.wave = Wave::Saw,
               .hz = {160.0f, 80.0f, 1.0f},
               .length = 0.7f,
               .level = 0.5f,
               .envelope = {0.0f, 0.0f, 1.0f, 0.4f},
               .detuneCents = 12.0f,
               .lowpassHz = 1400.0f},
          0.7f);
    b.normalizePeak(effectPeak);
    return b;
}

// Plays notes, given in semitones from A4, one every step seconds; a note longer than step
// overlaps the next. The buffer has one step to spare: two notes of 0.25 s at a step of 0.07 s end
// at 0.32 s of 0.39 s.
SynthBuffer chime(std::vector<int> notes, float step, float noteLength, Wave wave, float peak) {
    SynthBuffer b(step * static_cast<float>(notes.size()) + noteLength);
    float at = 0.0f;
    for (int n : notes) {
        b.add(Tone{.wave = wave,
                   .hz = {note(n)},
                   .length = noteLength,
                   .level = 0.5f,
                   .envelope = {0.003f, noteLength * 0.3f, 0.35f, noteLength * 0.6f}},
              at);
        // The octave above, quieter and over sooner, brightens mainly the start of the note.
        b.add(Tone{.wave = Wave::Sine,
                   .hz = {note(n + 12)},
                   .length = noteLength * 0.6f,
                   .level = 0.15f,
                   .envelope = {0.003f, 0.05f, 0.2f, noteLength * 0.3f}},
              at);
        at += step;
    }
    b.normalizePeak(peak);
    return b;
}

SynthBuffer startButton() {
    return chime({3, 10}, 0.07f, 0.25f, Wave::Triangle, 0.6f);
}
SynthBuffer coin() {
    return chime({14, 19}, 0.07f, 0.3f, Wave::Square, 0.45f);
}
SynthBuffer turboPickup() {
    return chime({3, 7, 10, 15}, 0.05f, 0.18f, Wave::Square, 0.5f);
}
SynthBuffer checkpoint() {
    return chime({7, 12, 19}, 0.09f, 0.45f, Wave::Triangle, effectPeak);
}
SynthBuffer buy() {
    return chime({0, 4, 7, 12, 16}, 0.06f, 0.4f, Wave::Triangle, effectPeak);
}
SynthBuffer resultLine() {
    return chime({12}, 0.0f, 0.18f, Wave::Triangle, 0.55f);
}
// The one chime that falls, from E to C, with slow steps of 0.25 s.
SynthBuffer saveMe() {
    return chime({7, 3}, 0.25f, 0.5f, Wave::Triangle, 0.6f);
}

// One combo step; the game raises its pitch with the combo count.
SynthBuffer comboStep() {
    SynthBuffer b(0.35f);
    // Moves from C to the G above, about 523 to 784 Hz. The second tone enters at 0.06 s, half-way
    // through this one, on the C an octave up.
    b.add(Tone{.wave = Wave::Square,
               .hz = {note(3), note(10), 1.0f},
               .length = 0.12f,
               .level = 0.4f,
               .envelope = {0.002f, 0.04f, 0.5f, 0.05f},
               .lowpassHz = 3500.0f},
          0.0f);
    b.add(Tone{.wave = Wave::Triangle,
               .hz = {note(15)},
               .length = 0.3f,
               .level = 0.4f,
               .envelope = {0.002f, 0.08f, 0.3f, 0.2f}},
          0.06f);
    b.normalizePeak(0.55f);
    return b;
}

SynthBuffer beep(float hz, float length, float peak) {
    SynthBuffer b(length + 0.02f);
    b.add(Tone{.wave = Wave::Square,
               .hz = {hz},
               .length = length,
               .level = 0.5f,
               .envelope = {0.004f, 0.0f, 1.0f, 0.03f},
               .lowpassHz = 4000.0f},
          0.0f);
    b.normalizePeak(peak);
    return b;
}

SynthBuffer countDown() {
    return beep(note(12), 0.16f, 0.55f);
}
SynthBuffer timeWarning() {
    return beep(note(19), 0.09f, 0.5f);
}

SynthBuffer uiClick() {
    SynthBuffer b(0.06f);
    b.add(Noise{.length = 0.02f,
                .level = 0.6f,
                .envelope = {0.0005f, 0.005f, 0.3f, 0.01f},
                .lowpassHz = {6000.0f},
                .highpassHz = 1500.0f,
                .seed = 61},
          0.0f);
    b.add(Tone{.wave = Wave::Sine,
               .hz = {1800.0f, 900.0f},
               .length = 0.04f,
               .level = 0.5f,
               .envelope = {0.001f, 0.0f, 1.0f, 0.03f}},
          0.0f);
    b.normalizePeak(0.45f);
    return b;
}

// The score counter: a short tick, a loop of eight per second.
SynthBuffer scoreTicks() {
    // Ticks start every 0.125 s and last 0.05 s, so the last ends at 0.925 s and the loop closes
    // in silence without a crossfade. With an even number of ticks the two pitches, 1760 and about
    // 2093 Hz, keep alternating across the seam.
    SynthBuffer b(1.0f);
    for (int i = 0; i < 8; ++i)
        b.add(Tone{.wave = Wave::Triangle,
                   .hz = {note(i % 2 == 0 ? 24 : 27)},
                   .length = 0.05f,
                   .level = 0.4f,
                   .envelope = {0.001f, 0.0f, 1.0f, 0.04f}},
              0.125f * static_cast<float>(i));
    b.normalizePeak(0.45f);
    return b;
}

// Noise that darkens from 3000 to 300 Hz makes this the duller hit; in hitSide() it ends at 1500
// Hz and the lows below 400 Hz are cut.
SynthBuffer hitFront() {
    SynthBuffer b(0.5f);
    b.add(Noise{.length = 0.25f,
                .level = 0.8f,
                .envelope = {0.001f, 0.05f, 0.3f, 0.15f},
                .lowpassHz = {3000.0f, 300.0f},
                .seed = 71},
          0.0f);
    b.add(Tone{.wave = Wave::Triangle,
               .hz = {320.0f, 180.0f},
               .length = 0.4f,
               .level = 0.4f,
               .envelope = {0.001f, 0.05f, 0.4f, 0.3f},
               .detuneCents = 40.0f},
          0.0f);
    b.normalizePeak(effectPeak);
    return b;
}

SynthBuffer hitSide() {
    SynthBuffer b(0.4f);
    b.add(Noise{.length = 0.15f,
                .level = 0.7f,
                .envelope = {0.001f, 0.03f, 0.2f, 0.1f},
                .lowpassHz = {6000.0f, 1500.0f},
                .highpassHz = 400.0f,
                .seed = 81},
          0.0f);
    b.add(Tone{.wave = Wave::Square,
               .hz = {520.0f, 470.0f},
               .length = 0.3f,
               .level = 0.25f,
               .envelope = {0.001f, 0.03f, 0.3f, 0.25f},
               .detuneCents = 35.0f,
               .lowpassHz = 2500.0f},
          0.0f);
    b.normalizePeak(0.6f);
    return b;
}

SynthBuffer explosion() {
    SynthBuffer b(1.8f);
    b.add(Noise{.length = 1.8f,
                .level = 1.0f,
                .envelope = {0.002f, 0.2f, 0.5f, 1.3f},
                .lowpassHz = {6000.0f, 180.0f, 1.0f},
                .seed = 91},
          0.0f);
    b.add(Tone{.wave = Wave::Sine,
               .hz = {90.0f, 28.0f, 1.0f},
               .length = 1.0f,
               .level = 0.9f,
               .envelope = {0.002f, 0.1f, 0.6f, 0.7f}},
          0.0f);
    b.add(Noise{.length = 0.7f,
                .level = 0.3f,
                .envelope = {0.0f, 0.0f, 1.0f, 0.6f},
                .lowpassHz = {9000.0f, 2000.0f},
                .highpassHz = 2000.0f,
                .seed = 92},
          0.15f);  // debris crackle
    b.normalizePeak(0.8f);
    return b;
}

// The upper limit of the noise moves from fromHz to toHz. Both should stay above the fixed lower
// limit of 300 Hz, or hardly any band is left. The envelope follows length: 0.6 s gives times of
// 0.18 and 0.36 s.
SynthBuffer whoosh(float fromHz, float toHz, float length, uint32_t seed, float peak) {
    SynthBuffer b(length);
    b.add(Noise{.length = length,
                .level = 0.8f,
                .envelope = {length * 0.3f, 0.0f, 1.0f, length * 0.6f},
                .lowpassHz = {fromHz, toHz, 1.0f},
                .highpassHz = 300.0f,
                .seed = seed},
          0.0f);
    b.normalizePeak(peak);
    return b;
}

SynthBuffer slipstreamStart() {
    return whoosh(800.0f, 5000.0f, 0.6f, 101, 0.55f);
}
SynthBuffer rampStart() {
    return whoosh(600.0f, 4000.0f, 0.5f, 111, 0.6f);
}

SynthBuffer rampIdle() {
    SynthBuffer b(2.2f);
    b.add(Noise{.length = 2.2f,
                .level = 0.6f,
                .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
                .lowpassHz = {1800.0f},
                .highpassHz = 400.0f,
                .seed = 121},
          0.0f);
    // 1.5 Hz over the 2 s loop is three whole cycles, with the level between 0.5 and 1.0; the rate
    // must stay a multiple of 0.5 Hz for the seam.
    b.shape([](float t) { return 0.75f + 0.25f * std::sin(2.0f * std::numbers::pi_v<float> * 1.5f * t); });
    b.crossfadeLoop(0.2f);
    b.normalizePeak(0.4f);
    return b;
}

SynthBuffer rampEnd() {
    SynthBuffer b(0.5f);
    b.add(Tone{.wave = Wave::Sine,
               .hz = {120.0f, 45.0f, 1.0f},
               .length = 0.35f,
               .level = 0.9f,
               .envelope = {0.001f, 0.05f, 0.5f, 0.25f}},
          0.0f);
    b.add(Noise{.length = 0.2f,
                .level = 0.5f,
                .envelope = {0.001f, 0.05f, 0.3f, 0.1f},
                .lowpassHz = {2000.0f, 300.0f},
                .seed = 131},
          0.0f);
    b.normalizePeak(effectPeak);
    return b;
}

// Two bars at 128 beats a minute in A minor: kick on the beats, snare on two and four, hi-hats
// on the off-beats, a pumping saw bass and a square lead arpeggio.
SynthBuffer raceMusic() {
    // A beat is 0.46875 s, a bar of four beats 1.875 s and the loop of four bars 7.5 s. The buffer
    // adds a second, so that sound past the loop point has room until wrapToLoop() deals with it.
    constexpr float beat = 60.0f / 128.0f;
    constexpr float bar = 4.0f * beat;
    constexpr float loop = 4.0f * bar;
    SynthBuffer b(loop + 1.0f);
    const int bassLine[4] = {-36, -31, -29, -33};  // A1, D2, E2, C2 roots, one per bar
    // One chord a bar over the bass roots: A minor, D minor, E major, C major, each ending on its
    // root an octave up. The lead plays the four notes twice a bar, in half-beat steps.
    const int arp[4][4] = {{0, 3, 7, 12}, {5, 8, 12, 17}, {7, 11, 14, 19}, {3, 7, 10, 15}};
    for (int barIndex = 0; barIndex < 4; ++barIndex) {
        const float barStart = bar * static_cast<float>(barIndex);
        for (int q = 0; q < 4; ++q) {
            const float t = barStart + beat * static_cast<float>(q);
            b.add(Tone{.wave = Wave::Sine,
                       .hz = {130.0f, 42.0f, 1.0f},
                       .length = 0.28f,
                       .level = 0.9f,
                       .envelope = {0.001f, 0.05f, 0.6f, 0.2f}},
                  t);
            // q counts from 0, so odd values are beats two and four. The seed depends on q alone,
            // so a given beat has the same noise settings in every bar.
            if (q % 2 == 1)
                b.add(Noise{.length = 0.18f,
                            .level = 0.45f,
                            .envelope = {0.001f, 0.04f, 0.3f, 0.12f},
                            .lowpassHz = {6000.0f},
                            .highpassHz = 700.0f,
                            .seed = static_cast<uint32_t>(200 + q)},
                      t);
            b.add(Noise{.length = 0.05f,
                        .level = 0.2f,
                        .envelope = {0.001f, 0.0f, 1.0f, 0.04f},
                        .lowpassHz = {12000.0f},
                        .highpassHz = 6000.0f,
                        .seed = static_cast<uint32_t>(300 + q)},
                  t + 0.5f * beat);
            for (int e = 0; e < 2; ++e)
                b.add(Tone{.wave = Wave::Saw,
                           .hz = {note(bassLine[barIndex])},
                           .length = beat * 0.45f,
                           .level = 0.45f,
                           .envelope = {0.005f, 0.05f, 0.6f, 0.08f},
                           .detuneCents = 8.0f,
                           .lowpassHz = 500.0f},
                      t + 0.5f * beat * static_cast<float>(e));
        }
        for (int s = 0; s < 8; ++s)
            b.add(Tone{.wave = Wave::Square,
                       .hz = {note(arp[barIndex][s % 4])},
                       .length = 0.5f * beat,
                       .level = 0.12f,
                       .envelope = {0.004f, 0.06f, 0.4f, 0.1f},
                       .vibratoHz = 6.0f,
                       .vibratoCents = 8.0f,
                       .lowpassHz = 3000.0f},
                  barStart + 0.5f * beat * static_cast<float>(s));
    }
    b.wrapToLoop(loop);
    b.normalizePeak(0.5f);
    return b;
}

}  // namespace

const std::vector<ClipRecipe>& clipRecipes() {
    // Built on the first call and shared by later ones. It pairs names with functions, so no sound
    // is made until a recipe is called. The functions are local to this source, so a new recipe
    // needs a row here to be reached. Some names differ from the function: ramp_air is rampIdle()
    // and ramp_land is rampEnd().
    static const std::vector<ClipRecipe> recipes = {
        {"engine_idle", &engineIdle},
        {"engine_slipstream", &engineSlipstream},
        {"engine_turbo", &engineTurbo},
        {"turbo_layer", &turboLayer},
        {"turbo_start", &turboStart},
        {"turbo_end", &turboEnd},
        {"engine_hit", &engineHit},
        {"engine_timeout", &engineTimeOut},
        {"race_start", &raceStart},
        {"start_button", &startButton},
        {"slipstream_start", &slipstreamStart},
        {"hit_front", &hitFront},
        {"hit_side", &hitSide},
        {"explosion", &explosion},
        {"checkpoint", &checkpoint},
        {"turbo_pickup", &turboPickup},
        {"coin", &coin},
        {"countdown", &countDown},
        {"time_warning", &timeWarning},
        {"score_ticks", &scoreTicks},
        {"buy", &buy},
        {"combo_step", &comboStep},
        {"result_line", &resultLine},
        {"save_me", &saveMe},
        {"ramp_start", &rampStart},
        {"ramp_air", &rampIdle},
        {"ramp_land", &rampEnd},
        {"ui_click", &uiClick},
        {"music_race", &raceMusic},
    };
    return recipes;
}

}  // namespace soundsynth
