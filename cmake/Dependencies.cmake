# Finds the Debian packages listed in scripts/packages.txt and wraps them in interface targets,
# so each layer names what it may see: game/ sees only slipstream::common through engine/.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

add_library(slipstream_common INTERFACE)
add_library(slipstream::common ALIAS slipstream_common)
target_link_libraries(slipstream_common INTERFACE glm::glm nlohmann_json::nlohmann_json spdlog::spdlog fmt::fmt
                      Threads::Threads)
target_compile_definitions(slipstream_common INTERFACE GLM_ENABLE_EXPERIMENTAL
                           SPDLOG_FMT_EXTERNAL)

add_library(slipstream_engine_private INTERFACE)
add_library(slipstream::engine_private ALIAS slipstream_engine_private)
target_include_directories(slipstream_engine_private SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} ${OPENAL_INCLUDE_DIR}
                           /usr/include/stb)
# Debian's libstb carries the compiled stb_vorbis decoder the sound files are read with.
find_library(STB_LIBRARY stb REQUIRED)
target_link_libraries(slipstream_engine_private INTERFACE SQLite::SQLite3 CURL::libcurl ${BULLET_LIBRARIES}
                      ${OPENAL_LIBRARY} ${STB_LIBRARY})

add_library(slipstream_frontend_private INTERFACE)
add_library(slipstream::frontend_private ALIAS slipstream_frontend_private)
target_include_directories(slipstream_frontend_private SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(slipstream_frontend_private INTERFACE SDL2::SDL2 PkgConfig::EPOXY ${OPENAL_LIBRARY})

# The Java bridge: engine/jni is compiled against the JDK's jni.h (a phone build uses its own);
# nothing links the virtual machine but the tests that start one.
set(SLIPSTREAM_JAVA_HOME "/usr/lib/jvm/default-java" CACHE PATH "JDK used for jni.h and the bridge tests")
find_path(JNI_HEADER_DIR jni.h HINTS ${SLIPSTREAM_JAVA_HOME}/include REQUIRED)
find_path(JNI_PLATFORM_HEADER_DIR jni_md.h HINTS ${JNI_HEADER_DIR}/linux REQUIRED)
target_include_directories(slipstream_common SYSTEM INTERFACE ${JNI_HEADER_DIR} ${JNI_PLATFORM_HEADER_DIR})
