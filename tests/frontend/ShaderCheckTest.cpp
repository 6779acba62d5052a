// Every shader of the renderers compiles as GLSL ES 3.00, the phones' dialect, by the reference
// compiler (glslangValidator), and the check itself catches a line that only desktop GLSL takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/TempDir.h"  // tests/engine/storage
#include "frontend/GlProgram.h"
#include "frontend/Shaders.h"
#include "support/WindowCheck.h"

namespace {

// Each shader stage is written to its own file in a temporary directory, with the ES 3.00 header
// ahead of its body, and handed to an external compiler process whose exit code decides the
// result. The fixture makes sure that compiler exists before a test body runs. One test expects
// the renderers' own sources to pass; the other expects altered copies of one of them to fail, so
// a check that accepted everything would be noticed.
constexpr const char* validator = "/usr/bin/glslangValidator";

class ShaderCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(validator))
            << "glslangValidator is missing: scripts/install-deps installs glslang-tools";
    }
    // Compiles one stage as ES 3.00; the compiler's output lands in `log`.
    bool compilesAsEs300(std::string_view name, std::string_view body, const char* stage, std::string& log) {
        // The stage doubles as the file extension, because glslangValidator picks the shader stage
        // from .vert or .frag.
        const std::filesystem::path file = dir.path() / (std::string(name) + "." + stage);
        // The unnamed stream closes at the end of this statement, so the source is on disk before
        // the compiler reads it.
        std::ofstream(file) << frontend::GlProgram::header(frontend::GlslDialect::Es300) << body;
        const std::filesystem::path output = dir.path() / (std::string(name) + "." + stage + ".log");
        const int code = window_check::run({validator, file.string()}, {}, output);
        log = window_check::readFile(output);
        return code == 0;
    }

    TempDir dir;
};

TEST_F(ShaderCheckTest, EveryShaderCompilesAsEs300) {
    // Without a fixed count, an empty list would let the loop below pass having compiled nothing.
    ASSERT_EQ(frontend::Shaders::all().size(), 6u);
    for (const frontend::ShaderSource& s : frontend::Shaders::all()) {
        std::string log;
        EXPECT_TRUE(compilesAsEs300(s.name, s.vertex, "vert", log)) << s.name << " vertex:\n" << log;
        EXPECT_TRUE(compilesAsEs300(s.name, s.fragment, "frag", log)) << s.name << " fragment:\n" << log;
    }
}

TEST_F(ShaderCheckTest, ALineOnlyDesktopGlslTakesIsCaught) {
    const frontend::ShaderSource& mesh = frontend::Shaders::named("mesh");
    struct Planted {
        const char* what;
        std::string body;
    };
    const std::string fragment(mesh.fragment);
    const Planted planted[] = {
        {"the old texture call",
         "uniform sampler2D uTex;\n" + fragment + "void extra() { vec4 c = texture2D(uTex, vec2(0.0)); }\n"},
        {"a double", fragment + "void extra() { double d = 1.0; }\n"},
        {"an implicit int to float", fragment + "void extra() { float f = 1; }\n"},
    };
    for (const Planted& p : planted) {
        std::string log;
        EXPECT_FALSE(compilesAsEs300("planted", p.body, "frag", log)) << p.what;
        // A non-zero exit could also come from a compiler that failed to run; the error text shows
        // it rejected the source.
        EXPECT_NE(log.find("ERROR"), std::string::npos) << p.what << ":\n" << log;
    }
}

}  // namespace
