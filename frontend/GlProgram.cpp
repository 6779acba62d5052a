/*
 * Builds a GLSL program from two shader bodies: the dialect's header goes in front of each, both
 * are compiled, then linked. A new program replaces the held one only once it has linked, so a
 * failed build leaves the earlier one in use. The OpenGL calls, the destructor's included, need
 * the context to be current.
 */
#include "frontend/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace frontend {
namespace {

GLuint compile(GLenum type, const std::string& source, std::string_view name) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The log length can be 0; one zeroed character still makes info.data() a valid empty
        // string.
        std::vector<char> info(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        engine::log().error("Shader \"{}\" ({}) does not compile: {}", name,
                            type == GL_VERTEX_SHADER ? "vertex" : "fragment", info.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string GlProgram::header(GlslDialect dialect) {
    // GLSL wants the version line ahead of any other code, and ES fragment shaders have no default
    // precision for floats.
    if (dialect == GlslDialect::Es300) return "#version 300 es\nprecision mediump float;\n";
    return "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      GlslDialect dialect) {
    const std::string head = header(dialect);
    const GLuint vs = compile(GL_VERTEX_SHADER, head + std::string(vertexBody), name);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, head + std::string(fragmentBody), name);
    // Both shaders are compiled before this test, so errors in both are logged in one go. Zero
    // marks the one that failed and has already been deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint made = glCreateProgram();
    glAttachShader(made, vs);
    glAttachShader(made, fs);
    glLinkProgram(made);
    // A shader attached to a program is only marked for deletion and goes with the program, so
    // neither link outcome has shaders left to free.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(made, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(made, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> info(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(made, length, nullptr, info.data());
        engine::log().error("Shader \"{}\" does not link: {}", name, info.data());
        glDeleteProgram(made);
        return false;
    }
    if (program) glDeleteProgram(program);
    program = made;
    return true;
}

// Gives -1 for a name the linked program does not use; OpenGL ignores values set at that location.
GLint GlProgram::uniform(const char* name) const {
    return glGetUniformLocation(program, name);
}

}  // namespace frontend
