/*
 * Replaces a file through a synced temporary, and reads one back in chunks up to a size limit;
 * both put the cause of a failure in reason.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// A write may take only part of the bytes, so each pass resumes at done; a call interrupted by a
// signal is retried.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                         std::string& reason) {
    std::filesystem::path temporary = file;
    // The process id keeps two processes off the same temporary, and staying in the target's
    // directory lets rename work within one filesystem.
    temporary += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        reason = std::strerror(written ? errno : writeError);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        reason = std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                  std::string& reason) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    char buffer[16384];
    // The last read comes up short and ends the loop, but gcount still reports its bytes: 20000
    // bytes arrive as 16384, then 3616.
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<size_t>(in.gcount());
        // Checked before appending, so bytes never exceeds maxBytes; a file of exactly that size
        // passes.
        if (bytes.size() + got > maxBytes) {
            reason = "the file is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    if (in.bad()) {
        reason = "read error";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
