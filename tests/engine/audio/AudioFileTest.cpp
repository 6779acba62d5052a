// Sound files as a designer drops them in: WAV in its common sample formats read back to the
// same samples, and damaged or foreign files refused with a line that names the file.
#include "engine/audio/AudioFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "../storage/TempDir.h"
#include "engine/storage/LogCapture.h"

namespace {

// Builds sound files in memory or in a temporary folder, loads them and compares the samples, or
// the logged error where loading must fail. wavBytes makes the input for the format cases and for
// several of the refused files, while the round trip uses the library's own writer. samplesOf
// brings both storage formats of a clip to one float scale, so the expected values can be written
// the same way for all of them.
std::vector<unsigned char> wavBytes(int tag, int channels, int rate, int bits,
                                    const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own field: WAVE (4), the fmt chunk (8 + 16), the
    // LIST chunk (8 + 6), the data header (8) and the samples. A chunk added below must be added
    // to this sum too.
    u32(static_cast<uint32_t>(4 + 8 + 16 + 8 + 6 + 8 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(static_cast<uint16_t>(tag));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    out.insert(out.end(), {'L', 'I', 'S', 'T'});  // a chunk the reader must step over
    u32(6);
    out.insert(out.end(), {'I', 'N', 'F', 'O', 0, 0});
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<float> samplesOf(const engine::AudioClip& clip) {
    if (clip.format() == engine::AudioClip::SampleFormat::Float32) return clip.floatSamples();
    std::vector<float> out;
    // 32768 is the magnitude of the lowest 16-bit value, so -32768 becomes -1 and 32767 just under
    // 1.
    for (int16_t s : clip.int16Samples())
        out.push_back(static_cast<float>(s) / 32768.0f);
    return out;
}

TEST(AudioFile, ReadsTheCommonWavSampleFormats) {
    float half = 0.5f;
    unsigned char floatHalf[4];
    std::memcpy(floatHalf, &half, 4);
    struct Case {
        const char* name;
        int tag, channels, bits;
        std::vector<unsigned char> data;
        std::vector<float> expected;
    };
    // 8-bit samples are unsigned around 128, so 192 gives 64 / 128 = 0.5. The wider integers are
    // signed with the low byte first: 0x4000 / 32768 and 0x400000 / 8388608 both give 0.5. The
    // stereo bytes hold one sample per channel, so two values come back.
    const Case cases[] = {
        {"8-bit", 1, 1, 8, {128, 192, 64}, {0.0f, 0.5f, -0.5f}},
        {"16-bit stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"24-bit", 1, 1, 24, {0x00, 0x00, 0x40}, {0.5f}},
        {"32-bit float", 3, 1, 32, {floatHalf[0], floatHalf[1], floatHalf[2], floatHalf[3]}, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip =
            engine::AudioFile::loadWav(wavBytes(c.tag, c.channels, 22050, c.bits, c.data), "t", "t.wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), 22050);
        const auto got = samplesOf(*clip);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-3f) << i;
    }
}

TEST(AudioFile, AWrittenClipReadsBackTheSame) {
    TempDir dir;
    // The last two lie outside the 16-bit range and must come back at full scale instead of
    // wrapping round.
    const std::vector<float> samples = {0.0f, 0.25f, -0.25f, 1.5f, -1.5f};
    ASSERT_TRUE(engine::AudioFile::writeWav16(dir.path() / "clip.wav", samples, 44100));
    auto clip = engine::AudioFile::load(dir.path() / "clip.wav", "clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), 44100);
    const auto got = samplesOf(*clip);
    const std::vector<float> clippedToFullScale = {0.0f, 0.25f, -0.25f, 1.0f, -1.0f};
    ASSERT_EQ(got.size(), samples.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], clippedToFullScale[i], 1e-3f) << i;
}

TEST(AudioFile, RefusesDamagedAndForeignFilesWithALineNamingThem) {
    TempDir dir;
    auto good = wavBytes(1, 1, 8000, 16, {0, 0, 0, 0});
    // The sum is 36, the RIFF header (12) and the fmt chunk (8 + 16), so LIST and data are cut
    // off.
    std::vector<unsigned char> noData(good.begin(), good.begin() + 44 - 8 - 6 - 8 + 8 + 6);
    // The size was 4 + 24 + 14 + 8 + 4 = 54, which fits in this lowest byte, so clearing it makes
    // the whole field 0.
    noData[4] = 0;
    struct Case {
        const char* file;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    // Eight 16-bit channels take 16 bytes a frame, so stereo8ch.wav holds one whole frame and is
    // refused for its channel count.
    const Case cases[] = {
        {"text.wav", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF WAVE file"},
        {"adpcm.wav", wavBytes(2, 1, 8000, 4, {0, 0}), "is not supported"},
        {"nodata.wav", noData, "no data chunk"},
        {"stereo8ch.wav", wavBytes(1, 8, 8000, 16, std::vector<unsigned char>(16, 0)), "8 channels"},
        {"noise.ogg", {'O', 'g', 'g', 'S', 1, 2, 3}, "not a readable Ogg Vorbis stream"},
        {"clip.mp3", {1, 2, 3}, "unknown sound format"},
        {"missing.wav", {}, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = dir.path() / c.file;
        if (std::string(c.file) != "missing.wav") {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.bytes.data()),
                      static_cast<std::streamsize>(c.bytes.size()));
        }
        // A new capture for each file keeps the errors of earlier cases out of this check.
        LogCapture log;
        EXPECT_EQ(engine::AudioFile::load(path, "x"), nullptr);
        const auto errors = log.errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find(c.file), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find(c.reason), std::string::npos) << errors.back();
    }
}

}  // namespace
