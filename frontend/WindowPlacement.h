// Where the window was when the player last closed the game (its size, position and whether it
// filled the screen), kept in the data folder as window.json so the next start opens it there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace frontend {

struct WindowPlacement {
    int x = 0, y = 0;                // top-left corner in screen points, desktop coordinates
    int width = 1280, height = 720;  // the windowed size, also while full screen
    bool fullscreen = false;

    static constexpr const char* fileName = "window.json";

    // The placement saved in `folder`; unset (with one log line when the file is there but bad) otherwise.
    static std::optional<WindowPlacement> load(const std::filesystem::path& folder);
    // Writes it atomically; false (logged) when the folder refuses it.
    bool save(const std::filesystem::path& folder) const;
    std::string toJson() const;
    static std::optional<WindowPlacement> fromJson(const std::string& text, std::string& why);
};

}  // namespace frontend
