// Saves the frame just drawn (the back buffer, before the swap) as a PNG file.
#pragma once

#include <filesystem>

namespace frontend {

// False and one log line when the file cannot be written.
bool saveScreenshot(const std::filesystem::path& file, int width, int height);

}  // namespace frontend
