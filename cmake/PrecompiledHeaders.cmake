# Precompiled headers: the standard, GLM, fmt and spdlog headers that most files of every layer
# include, and for the tests GoogleTest and the JSON library as well. Parsing them once per target
# instead of once per file is most of a cold build on a small machine.
option(SLIPSTREAM_PCH "Precompile the headers most files include" ON)

set(SLIPSTREAM_PCH_COMMON
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <utility> <vector>
    <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/gtc/quaternion.hpp>
    <fmt/format.h> <spdlog/spdlog.h>)

# slipstream_precompile(target [extra headers...])
# GCC 12 loses the system-header exemption for headers that come from a precompiled header and
# then reports libstdc++'s own string copies as out of bounds (false positives at -O2); the
# sanitizer build still checks every real access.
set(SLIPSTREAM_PCH_QUIET -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)

# slipstream_precompile(target [extra headers...])
function(slipstream_precompile target)
  if(SLIPSTREAM_PCH)
    target_precompile_headers(${target} PRIVATE ${SLIPSTREAM_PCH_COMMON} ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE ${SLIPSTREAM_PCH_QUIET})
    endif()
  endif()
endfunction()
