// Ogg Vorbis clips: a synthesized clip encoded by oggenc at build time decodes to the rate,
// channels, length and loudness contour of the WAV it came from, and a designer's Ogg in
// data/sounds/ is what the shipped sound slot of that clip plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "content/SoundBuilder.h"
#include "content/SoundSettings.h"
#include "engine/app/AppPaths.h"
#include "engine/audio/AudioFile.h"
#include "support/AudioMeasure.h"

namespace {

using testing_support::decibels;
using testing_support::rmsOf;

const std::filesystem::path encodedOgg = SLIPSTREAM_TEST_OGG;

std::filesystem::path sourceWav() {
    return engine::AppPaths::builtResourceDir() / "sounds" / "engine_idle.wav";
}

std::vector<float> asFloats(const engine::AudioClip& clip) {
    std::vector<float> out;
    out.reserve(clip.int16Samples().size());
    for (int16_t s : clip.int16Samples())
        out.push_back(static_cast<float>(s) / 32768.0f);
    return out;
}

TEST(OggClips, AnEncodedClipDecodesToTheShapeOfItsSource) {
    auto wav = engine::AudioFile::load(sourceWav(), "wav");
    auto ogg = engine::AudioFile::load(encodedOgg, "ogg");
    ASSERT_NE(wav, nullptr);
    ASSERT_NE(ogg, nullptr) << encodedOgg;
    EXPECT_EQ(ogg->name(), "ogg");
    EXPECT_EQ(ogg->sampleRate(), wav->sampleRate());
    EXPECT_EQ(ogg->channels(), wav->channels());
    EXPECT_LE(std::llabs(ogg->frameCount() - wav->frameCount()), 1) << "length within a frame";

    // Lossy: compare the loudness of each 20 ms window rather than samples.
    const auto a = asFloats(*wav);
    const auto b = asFloats(*ogg);
    const size_t window = static_cast<size_t>(wav->sampleRate() / 50 * wav->channels());
    const size_t windows = std::min(a.size(), b.size()) / window;
    ASSERT_GE(windows, 10u);
    double worst = 0.0;
    for (size_t w = 0; w < windows; ++w) {
        const std::span<const float> sa(a.data() + w * window, window);
        const std::span<const float> sb(b.data() + w * window, window);
        if (rmsOf(sa) < 1e-3) continue;  // near-silent windows say nothing about the codec
        worst = std::max(worst, std::abs(decibels(rmsOf(sa)) - decibels(rmsOf(sb))));
    }
    std::printf("ogg %lld frames, wav %lld frames, worst window %.3f dB\n",
                static_cast<long long>(ogg->frameCount()), static_cast<long long>(wav->frameCount()), worst);
    EXPECT_LT(worst, 1.0) << "worst window differs by " << worst << " dB";
    EXPECT_NEAR(decibels(rmsOf(b)), decibels(rmsOf(a)), 0.5);
}

TEST(OggClips, ATruncatedStreamIsRefused) {
    std::vector<unsigned char> bytes;
    {
        std::FILE* f = std::fopen(encodedOgg.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        bytes.resize(std::filesystem::file_size(encodedOgg));
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }
    // Only the identification header survives: no stream to decode.
    bytes.resize(40);
    EXPECT_EQ(engine::AudioFile::loadOgg(bytes, "cut", "cut.ogg"), nullptr);
}

// The shipped "idle" slot plays the clip "engine_idle"; with a designer's Ogg of that name in the
// data folder the slot's clip is the Ogg's, not the synthesized WAV.
TEST(OggClips, ADesignersOggReplacesTheBuiltInClipOfTheShippedSlot) {
    auto settings = content::SoundSettings::loadFile(engine::AppPaths::resource("sounds.json"));
    ASSERT_TRUE(settings.ok()) << settings.error;
    const std::string clipName = settings.settings->slots.at("idle").clip;
    ASSERT_EQ(clipName, "engine_idle");

    const std::filesystem::path shipped = engine::AppPaths::resourceDir();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "slipstream-ogg";
    std::filesystem::create_directories(folder / "sounds");
    std::filesystem::copy_file(encodedOgg, folder / "sounds" / (clipName + ".ogg"),
                               std::filesystem::copy_options::overwrite_existing);
    engine::AppPaths::setResourceDir(folder);
    const auto file = content::SoundBuilder::clipFile(clipName);
    auto clip = content::SoundBuilder::loadClip(clipName);
    engine::AppPaths::setResourceDir(shipped);
    std::filesystem::remove_all(folder);

    EXPECT_EQ(file, folder / "sounds" / "engine_idle.ogg");
    ASSERT_NE(clip, nullptr);
    auto decoded = engine::AudioFile::load(encodedOgg, "decoded");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(clip->int16Samples(), decoded->int16Samples()) << "the slot plays the designer's Ogg";
}

}  // namespace
