// Writes the remote documents made from data/: as .bytes (one serialized string each) for the game's
// GoogleSpreadSheets/ resources, and as plain .json for a service folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/RemoteDocuments.h"

namespace tools {

// The shipped copy of a document: its JSON text as one serialized string.
std::vector<uint8_t> shippedBytes(const content::RemoteDocument& document);

// Writes <dataName>.bytes into `bytesDir` and/or <dataName>.json into `jsonDir` (an empty path
// skips that form). False, with the reason in `error`, when a file could not be written.
bool writeDocuments(const std::vector<content::RemoteDocument>& documents,
                    const std::filesystem::path& bytesDir, const std::filesystem::path& jsonDir,
                    std::string& error);

}  // namespace tools
