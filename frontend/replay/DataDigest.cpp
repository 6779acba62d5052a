/*
 * Hashes the names and bytes of a folder's files, then a scene file, into one 64-bit value printed
 * in hex. The names are sorted first, because directory iteration has no set order and the same
 * files could otherwise give different digests.
 */
#include "frontend/replay/DataDigest.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace frontend {
namespace {

struct Fnv1a {
    uint64_t value = 14695981039346656037ull;
    void add(const char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            value ^= static_cast<unsigned char>(bytes[i]);
            value *= 1099511628211ull;
        }
    }
    // The zero byte keeps a name apart from what follows: "ab" then "c" hashes differently from
    // "a" then "bc".
    void add(const std::string& text) { add(text.data(), text.size() + 1); }  // with its end mark
    void addFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::array<char, 65536> buffer{};
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short, so gcount() decides how much of the buffer is
            // hashed.
            add(buffer.data(), static_cast<size_t>(in.gcount()));
        }
    }
};

}  // namespace

std::string dataDigest(const std::filesystem::path& dataFolder, const std::filesystem::path& sceneFile) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            names.push_back(fs::relative(it->path(), dataFolder, ec).generic_string());
    std::sort(names.begin(), names.end());
    Fnv1a digest;
    for (const std::string& name : names) {
        digest.add(name);
        digest.addFile(dataFolder / name);
    }
    digest.add("scene");
    digest.addFile(sceneFile);
    return fmt::format("{:016x}", digest.value);
}

}  // namespace frontend
