// slipstream_soundsynth OUT_DIR: writes every shipped clip as a 16-bit mono WAV into OUT_DIR.
// The build runs it, so the clips are made from their recipes and no binary clip lives in git.
#include <cstdio>
#include <filesystem>

#include "ClipRecipes.h"
#include "engine/audio/AudioFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& recipe : soundsynth::clipRecipes()) {
        const soundsynth::SynthBuffer clip = recipe.make();
        if (!engine::AudioFile::writeWav16(out / (recipe.file + ".wav"), clip.samples(),
                                           soundsynth::sampleRate))
            return 1;
    }
    return 0;
}
