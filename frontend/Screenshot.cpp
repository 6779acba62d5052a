/*
 * Reads the back buffer of the current OpenGL context into memory, turns it the right way up
 * without its alpha and writes it as a PNG. The caller must have that context current, and gets
 * false for an empty size or a failed write.
 */
#include "frontend/Screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace frontend {

bool saveScreenshot(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 3;
    // RGBA is the one read format OpenGL ES promises; the alpha is dropped below.
    const size_t readRow = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(readRow * static_cast<size_t>(height));
    glFinish();
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, as the row arithmetic below expects. The setting stays in
    // force for later reads.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL reads from the bottom row up; a PNG starts at the top.
    std::vector<unsigned char> flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = pixels.data() + static_cast<size_t>(height - 1 - y) * readRow;
        unsigned char* to = flipped.data() + static_cast<size_t>(y) * row;
        for (int x = 0; x < width; ++x)
            std::memcpy(to + static_cast<size_t>(x) * 3, from + static_cast<size_t>(x) * 4, 3);
    }
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error_code form does not throw; a folder that could not be made shows up as a failed
        // write below.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
        engine::log().error("Screenshot {} could not be written", file.string());
        return false;
    }
    engine::log().info("Screenshot {} ({}x{})", file.string(), width, height);
    return true;
}

}  // namespace frontend
