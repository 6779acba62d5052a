// Runs a fuzz target without libFuzzer (the GCC build and the quick check of `make test`): every
// file of the seed folders, then a fixed number of mutations of them with a seeded generator.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Whichever fuzz target is linked with this main defines it; the C linkage has to match that
// definition.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::vector<uint8_t>> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::vector<std::filesystem::path> files;
        // A folder is listed one level deep, and any other argument is taken as a single file.
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                files.push_back(entry.path());
        } else {
            files.push_back(path);
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes;
            char c;
            // get() takes raw bytes, whitespace included, where >> would skip it. A file that
            // cannot be opened gives an empty seed.
            while (in.get(c))
                bytes.push_back(static_cast<uint8_t>(c));
            seeds.push_back(std::move(bytes));
        }
    }
    // One empty input stands in when no seed was found, since the modulo by seeds.size() below
    // would otherwise divide by zero.
    if (seeds.empty()) seeds.emplace_back();
    for (const auto& seed : seeds)
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    // The fixed generator seed gives the same mutations on each run, as long as the seeds are the
    // same and come in the same order.
    std::mt19937 random(12345);
    constexpr int mutations = 20000;
    for (int n = 0; n < mutations; ++n) {
        std::vector<uint8_t> input = seeds[random() % seeds.size()];
        // The remainder is 0 to 7, so each input gets 1 to 8 edits, applied one on top of the
        // other.
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // Kinds 0 to 3 overwrite, erase, insert and cut. On an empty input only the insert
            // does anything; the others fail their empty test, which also keeps them from a modulo
            // by zero.
            const unsigned kind = random() % 4;
            if (kind == 0 && !input.empty()) {
                input[random() % input.size()] = static_cast<uint8_t>(random());
            } else if (kind == 1 && !input.empty()) {
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(random() % input.size()));
            } else if (kind == 2) {
                input.insert(
                    input.begin() + static_cast<std::ptrdiff_t>(input.empty() ? 0 : random() % input.size()),
                    static_cast<uint8_t>(random()));
            } else if (!input.empty()) {
                // The new size is below the old one, so this only cuts the tail: 10 bytes become 0
                // to 9.
                input.resize(random() % input.size());
            }
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds and %d mutations ran\n", seeds.size(), mutations);
    return 0;
}
