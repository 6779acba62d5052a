#include "engine/app/TemporaryFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) root = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
}

}  // namespace engine
