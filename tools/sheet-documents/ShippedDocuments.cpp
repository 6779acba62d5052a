/*
 * Turns each document into up to two files: a .bytes file from shippedBytes and a .json file with
 * the plain text. writeDocuments stops at the first file that fails, and those written before it
 * stay in place.
 */
#include "tools/sheet-documents/ShippedDocuments.h"

#include "engine/storage/AtomicFile.h"
#include "game/remoteconfig/NrbfString.h"

namespace tools {

std::vector<uint8_t> shippedBytes(const content::RemoteDocument& document) {
    return Quindar::NrbfString::serialize(document.json).bytes;
}

bool writeDocuments(const std::vector<content::RemoteDocument>& documents,
                    const std::filesystem::path& bytesDir, const std::filesystem::path& jsonDir,
                    std::string& error) {
    for (const auto& dir : {bytesDir, jsonDir}) {
        // The error is deliberately not looked at: if a folder could not be made, writing the
        // first file into it fails and reports that file's path.
        std::error_code made;
        if (!dir.empty()) std::filesystem::create_directories(dir, made);
    }
    for (const content::RemoteDocument& document : documents) {
        std::string reason;
        if (!bytesDir.empty()) {
            const auto file = bytesDir / (document.dataName + ".bytes");
            if (!engine::writeFileAtomically(file, shippedBytes(document), reason)) {
                error = file.string() + ": " + reason;
                return false;
            }
        }
        if (!jsonDir.empty()) {
            const auto file = jsonDir / (document.dataName + ".json");
            // A named string, because the write below gets only a pointer and a size into it. The
            // final newline is in the .json form alone.
            const std::string text = document.json + "\n";
            if (!engine::writeFileAtomically(
                    file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, reason)) {
                error = file.string() + ": " + reason;
                return false;
            }
        }
    }
    return true;
}

}  // namespace tools
