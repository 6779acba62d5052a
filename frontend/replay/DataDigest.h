// A digest of the data a run plays on: every file of the shipped data folder and the scene file,
// so a replay can tell that it would play on other data than its recording did. It detects
// change, it is not a security check.
#pragma once

#include <filesystem>
#include <string>

namespace frontend {

// 16 hex digits (FNV-1a, 64 bits) over the relative names and contents of every regular file
// under `dataFolder` in name order, then the scene file's contents.
std::string dataDigest(const std::filesystem::path& dataFolder, const std::filesystem::path& sceneFile);

}  // namespace frontend
