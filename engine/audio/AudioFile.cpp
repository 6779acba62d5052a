// WAV parsing by chunks (unknown chunks are skipped, sizes are checked against the file), Ogg
// Vorbis through stb_vorbis, and the 16-bit WAV writer.
#include "engine/audio/AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// load() reads the whole file into memory and picks a parser by the lower-cased extension; both
// parsers work on the bytes alone, so they also serve sounds that never were a file. A parser that
// gives up returns through refuse(), and one that succeeds hands its samples to an AudioClip
// factory, which checks the layout once more. WAV numbers are little-endian and are put together
// byte by byte, so neither alignment nor the machine's byte order matters to readU16() and
// readU32(). Writing goes the other way: writeWav16() fills a buffer through putU16() and putU32()
// and stores it in one call.
uint32_t readU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t readU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

std::string lowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF, which a plain char above 127 can be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

struct WavFormat {
    int tag = 0;  // 1 integer PCM, 3 float, 0xFFFE extensible (sub-format decides)
    // Still 0 after the chunk walk when no format chunk was met; loadWav() relies on that.
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Returns a null clip so that a caller can log and leave in one statement.
std::shared_ptr<AudioClip> refuse(const std::string& shownPath, const std::string& why) {
    log().error("Sound file {}: {}", shownPath, why);
    return nullptr;
}

// Lowest byte first: 0x12345678 is stored as 78 56 34 12.
void putU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void putU16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

std::shared_ptr<AudioClip> AudioFile::load(const std::filesystem::path& path, std::string name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse(path.string(), "cannot be opened");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string ext = lowerExtension(path);
    if (ext == ".wav") return loadWav(bytes, std::move(name), path.string());
    if (ext == ".ogg") return loadOgg(bytes, std::move(name), path.string());
    return refuse(path.string(), "unknown sound format \"" + ext + "\" (use .wav or .ogg)");
}

std::shared_ptr<AudioClip> AudioFile::loadWav(std::span<const unsigned char> bytes, std::string name,
                                              const std::string& shownPath) {
    // Bytes 4 to 7 hold the size the file claims for itself. It is not read; the chunk walk goes
    // by the real byte count instead.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return refuse(shownPath, "not a RIFF WAVE file");
    WavFormat format;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // A chunk starts with a 4-byte tag and a 4-byte size, so fewer than 8 bytes left over at the
    // end are ignored.
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const size_t size = readU32(chunk + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            // A data chunk cut short keeps what is there; any other truncation is fatal.
            if (std::memcmp(chunk, "data", 4) != 0)
                return refuse(shownPath, "a chunk runs past the end of the file");
            log().warn("Sound file {}: the data chunk is cut short; playing what is there", shownPath);
            data = bytes.data() + body;
            dataSize = bytes.size() - body;
            break;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return refuse(shownPath, "the format chunk is too short");
            format.tag = readU16(bytes.data() + body);
            format.channels = readU16(bytes.data() + body + 2);
            format.rate = static_cast<int>(readU32(bytes.data() + body + 4));
            format.bits = readU16(bytes.data() + body + 14);
            // In the extensible layout the real tag is the first two bytes of the sub-format, at
            // offset 24. With a shorter chunk the tag stays 0xFFFE and is refused below.
            if (format.tag == 0xFFFE && size >= 40) format.tag = readU16(bytes.data() + body + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // A 5-byte body starting at 20 ends at 25, and the next chunk starts at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    // The checks wait until the walk is over, so the format chunk may come before or after the
    // data.
    if (format.channels == 0) return refuse(shownPath, "no format chunk");
    if (format.channels > 2)
        return refuse(shownPath,
                      std::to_string(format.channels) + " channels (only mono or stereo are played)");
    // Rates of 2^31 and more turned negative in the cast to int and are caught here too.
    if (format.rate <= 0) return refuse(shownPath, "a sample rate of 0");
    if (data == nullptr) return refuse(shownPath, "no data chunk");
    // Past this test bits is 8, 16, 24 or 32, so the width below is 1 to 4 and never a zero
    // divisor.
    const bool integer = format.tag == 1 && (format.bits == 8 || format.bits == 16 || format.bits == 24);
    const bool floating = format.tag == 3 && format.bits == 32;
    if (!integer && !floating)
        return refuse(shownPath, "sample format " + std::to_string(format.tag) + " at " +
                                     std::to_string(format.bits) +
                                     " bits is not supported (use 8/16/24-bit PCM or 32-bit float)");
    const size_t width = static_cast<size_t>(format.bits / 8);
    // A sample cut off at the end is dropped: 7 bytes of 16-bit data give 3 samples.
    const size_t count = dataSize / width;
    if (format.bits == 16) {
        std::vector<int16_t> samples(count);
        for (size_t i = 0; i < count; ++i)
            samples[i] = static_cast<int16_t>(readU16(data + 2 * i));
        return AudioClip::fromInt16(std::move(name), format.channels, format.rate, std::move(samples));
    }
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + width * i;
        if (format.bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and
            // 255 about 0.992.
            samples[i] = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
        } else if (format.bits == 24) {
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign: FF FF FF becomes 0xFFFFFF00 and then -1. Dividing by 2^23 brings the range to
            // -1 up to just below 1.
            int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(s[0]) << 8 | static_cast<uint32_t>(s[1]) << 16 |
                                     static_cast<uint32_t>(s[2]) << 24) >>
                8;
            samples[i] = static_cast<float>(v) / 8388608.0f;
        } else {
            // Copied rather than read through a float pointer, as the data may start at an address
            // not aligned for float.
            std::memcpy(&samples[i], s, 4);
        }
    }
    return AudioClip::fromFloat(std::move(name), format.channels, format.rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioFile::loadOgg(std::span<const unsigned char> bytes, std::string name,
                                              const std::string& shownPath) {
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    // The result counts frames, not samples, and is negative on failure. The decoder allocates the
    // buffer with malloc, so each path that got one has to free it.
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || decoded == nullptr) return refuse(shownPath, "not a readable Ogg Vorbis stream");
    if (channels > 2) {
        std::free(decoded);
        return refuse(shownPath, std::to_string(channels) + " channels (only mono or stereo are played)");
    }
    // 1000 stereo frames are 2000 samples. They are copied so that the decoder's buffer can be
    // released right after.
    std::vector<int16_t> samples(decoded,
                                 decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    return AudioClip::fromInt16(std::move(name), channels, rate, std::move(samples));
}

bool AudioFile::writeWav16(const std::filesystem::path& path, std::span<const float> samples,
                           int sampleRate) {
    std::vector<unsigned char> out;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 100 samples are 200 data bytes, 236 is
    // written here, and the file has 244 bytes.
    putU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk: 16 bytes long, integer PCM, one channel, the rate, bytes per second, bytes
    // per frame and bits per sample.
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, 1);
    putU32(out, static_cast<uint32_t>(sampleRate));
    putU32(out, static_cast<uint32_t>(sampleRate * 2));
    putU16(out, 2);
    putU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putU32(out, dataBytes);
    for (float s : samples) {
        const float c = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends within 16 bits: 1 gives 32767, -1 gives -32767 and 0.5
        // rounds to 16384.
        putU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open and a failed write both leave the stream in a failed state, so one test covers
    // them.
    if (!file) {
        log().error("Cannot write sound file {}", path.string());
        return false;
    }
    return true;
}

}  // namespace engine
