// The bodies of every shader program the renderers build, in one place, so that a check can
// compile each one for both dialects (see GlProgram's header) without a window.
#pragma once

#include <span>
#include <string_view>

namespace frontend {

struct ShaderSource {
    std::string_view name;              // "mesh", "sky", "fx", "ui"
    std::string_view vertex, fragment;  // bodies without the #version header
};

class Shaders {
public:
    static std::span<const ShaderSource> all();
    // The program of that name; the first one for a name not known (a programming error).
    static const ShaderSource& named(std::string_view name);
};

}  // namespace frontend
