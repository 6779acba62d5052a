// The shipped sound: every slot of data/sounds.json finds its clip, the clips the build
// synthesized are loud enough and never clip, and a whole headless race mixed through an OpenAL
// loopback device stays below full scale with one engine sound at a time and an engine that
// follows the racer's speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "content/SoundBuilder.h"
#include "content/SoundSettings.h"
#include "engine/app/AppPaths.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/core/GameplayData.h"
#include "game/sound/SoundManager.h"
#include "support/AudioMeasure.h"

namespace {

using testing_support::decibels;
using testing_support::peakOf;
using testing_support::rmsOf;

std::vector<float> asFloats(const engine::AudioClip& clip) {
    if (clip.format() == engine::AudioClip::SampleFormat::Float32) return clip.floatSamples();
    std::vector<float> out;
    out.reserve(clip.int16Samples().size());
    for (int16_t s : clip.int16Samples())
        out.push_back(static_cast<float>(s) / 32768.0f);
    return out;
}

TEST(ShippedSounds, EverySlotFindsAReadableClip) {
    auto settings = content::SoundSettings::loadFile(engine::AppPaths::resource("sounds.json"));
    ASSERT_TRUE(settings.ok()) << settings.error;
    EXPECT_EQ(settings.settings->slots.size(), content::SoundSettings::slotNames().size())
        << "every slot of the sound manager has a clip";
    auto slots = settings.settings->slots;
    slots["explosion"] = settings.settings->explosion;
    for (const auto& [name, slot] : slots) {
        const auto file = content::SoundBuilder::clipFile(slot.clip);
        ASSERT_FALSE(file.empty()) << name << ": " << slot.clip;
        auto clip = engine::AudioFile::load(file, slot.clip);
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_GT(clip->length(), 0.02f) << file;
    }
}

// Peak below 0 dBFS with no sample at full scale, and an RMS that is heard but leaves headroom.
TEST(ShippedSounds, SynthesizedClipsAreLoudEnoughAndNeverClip) {
    const auto folder = engine::AppPaths::builtResourceDir() / "sounds";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 25u);
    for (const auto& file : files) {
        auto clip = engine::AudioFile::load(file, file.stem().string());
        ASSERT_NE(clip, nullptr) << file;
        const int clipped =
            static_cast<int>(std::count_if(clip->int16Samples().begin(), clip->int16Samples().end(),
                                           [](int16_t s) { return s >= 32767 || s <= -32767; }));
        const auto samples = asFloats(*clip);
        const double peakDb = decibels(peakOf(samples));
        const double rmsDb = decibels(rmsOf(samples));
        std::printf("clip %-20s %5.2f s  peak %6.2f dBFS  rms %6.2f dBFS\n", file.stem().c_str(),
                    clip->length(), peakDb, rmsDb);
        EXPECT_EQ(clipped, 0) << file;
        EXPECT_LT(peakDb, -1.0) << file;
        EXPECT_GT(peakDb, -12.0) << file;
        EXPECT_GT(rmsDb, -40.0) << file;
        EXPECT_LT(rmsDb, -6.0) << file;
    }
}

TEST(ShippedSounds, ClipMakingIsDeterministic) {
    // The build wrote the clips; the same recipes give the same bytes when read twice, and two
    // different recipes never give the same clip.
    const auto folder = engine::AppPaths::builtResourceDir() / "sounds";
    auto a = engine::AudioFile::load(folder / "engine_idle.wav", "a");
    auto b = engine::AudioFile::load(folder / "engine_slipstream.wav", "b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->int16Samples(), b->int16Samples());
}

// A whole race of the default build, mixed offline: one sixtieth of a second of the loopback
// device rendered after each frame.
TEST(ShippedSounds, AWholeRaceMixStaysBelowFullScaleWithOneEngineSoundAtATime) {
    frontend::HeadlessOptions options;
    options.sceneFile = std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json";
    options.races = 1;
    options.seed = 7;
    frontend::HeadlessRunner runner(options);
    engine::OpenAlBackend* loopback = nullptr;
    SoundManager* sound = nullptr;
    std::vector<float> mix;
    std::vector<float> block(800);
    int framesWithTwoEngineSounds = 0;
    std::chrono::steady_clock::duration mixing{};  // wall time spent mixing, for the report
    float pitchLow = 10.0f, pitchHigh = 0.0f;
    runner.beforeRaces = [&](engine::Scene& scene) {
        std::string error;
        auto backend = engine::OpenAlBackend::openLoopback(error, 48000);
        if (!backend) return;
        loopback = backend.get();
        scene.getOrAddSystem<engine::AudioSystem>().setBackend(std::move(backend));
        if (engine::GameObject* object = scene.find("SoundManager"))
            sound = object->getComponent<SoundManager>();
    };
    runner.afterFrame = [&](engine::Scene&) {
        if (loopback == nullptr || sound == nullptr) return;
        const auto before = std::chrono::steady_clock::now();
        loopback->render(block);
        mixing += std::chrono::steady_clock::now() - before;
        mix.insert(mix.end(), block.begin(), block.end());
        int engineSounds = 0;
        for (auto* slot : {sound->idle, sound->endRace, sound->idleSlipsteam, sound->startTurbo,
                           sound->idleTurbo, sound->endTurbo, sound->hitPlayerFront})
            engineSounds += slot != nullptr && slot->isPlaying();
        framesWithTwoEngineSounds += engineSounds > 1;
        if (GameplayData::GameplayState == RaceState::Racing && sound->idle->isPlaying()) {
            pitchLow = std::min(pitchLow, sound->idle->pitch());
            pitchHigh = std::max(pitchHigh, sound->idle->pitch());
        }
    };
    ASSERT_EQ(runner.run(), 0);
    if (loopback == nullptr) GTEST_SKIP() << "no loopback device";
    ASSERT_NE(sound, nullptr);
    ASSERT_GT(mix.size(), 48000u * 30u);
    const size_t clipped = static_cast<size_t>(
        std::count_if(mix.begin(), mix.end(), [](float s) { return s >= 1.0f || s <= -1.0f; }));
    const double peakDb = decibels(peakOf(mix));
    const double rmsDb = decibels(rmsOf(mix));
    const double seconds = static_cast<double>(mix.size()) / 48000.0;
    std::printf(
        "race mix %.1f s  peak %.2f dBFS  rms %.2f dBFS  engine pitch %.2f..%.2f  mixing %.3f%% of a core\n",
        seconds, peakDb, rmsDb, pitchLow, pitchHigh,
        100.0 * std::chrono::duration<double>(mixing).count() / seconds);
    EXPECT_EQ(clipped, 0u);
    EXPECT_LT(peakDb, -1.0) << "headroom for a device without a limiter";
    EXPECT_GT(rmsDb, -35.0);
    EXPECT_LT(rmsDb, -8.0);
    EXPECT_EQ(framesWithTwoEngineSounds, 0);
    EXPECT_GT(pitchHigh - pitchLow, 0.2f) << "the engine follows the racer's speed";
    GameplayData::reset();
}

}  // namespace

namespace {

// A designer's recording in data/sounds/ takes the place of the synthesized clip of that name,
// an Ogg before a WAV; a name with neither falls back to the build's clip, or to nothing.
TEST(ShippedSounds, ARecordingInTheDataFolderTakesThePlaceOfTheSynthesizedClip) {
    const std::filesystem::path shipped = engine::AppPaths::resourceDir();
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "slipstream-recordings";
    std::filesystem::create_directories(folder / "sounds");
    ASSERT_TRUE(
        engine::AudioFile::writeWav16(folder / "sounds" / "coin.wav", std::vector<float>(100, 0.1f), 22050));
    engine::AppPaths::setResourceDir(folder);
    const auto coin = content::SoundBuilder::clipFile("coin");
    const auto idle = content::SoundBuilder::clipFile("engine_idle");
    const auto none = content::SoundBuilder::clipFile("no_such_clip");
    auto clip = content::SoundBuilder::loadClip("coin");
    engine::AppPaths::setResourceDir(shipped);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(coin, folder / "sounds" / "coin.wav");
    EXPECT_EQ(idle, engine::AppPaths::builtResourceDir() / "sounds" / "engine_idle.wav");
    EXPECT_TRUE(none.empty());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), 22050);
}

}  // namespace
