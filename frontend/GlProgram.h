// A linked GLSL program. Shader bodies are written once; a header picks the dialect:
// "#version 330 core" on the desktop, "#version 300 es" with default precision on phones.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace frontend {

enum class GlslDialect { Desktop330, Es300 };

class GlProgram {
public:
    // The header prepended to every shader body of the given dialect.
    static std::string header(GlslDialect dialect);

    // The dialect of the current context: set once the window has made it (ES 3.0 with --gles).
    static GlslDialect contextDialect() { return currentDialect; }
    static void setContextDialect(GlslDialect dialect) { currentDialect = dialect; }

    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; false with one log line naming the program on failure.
    bool build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               GlslDialect dialect = GlslDialect::Desktop330);
    GLuint id() const { return program; }
    GLint uniform(const char* name) const;
    void use() const { glUseProgram(program); }

private:
    static inline GlslDialect currentDialect = GlslDialect::Desktop330;
    GLuint program = 0;
};

}  // namespace frontend
