// Test helper: a fresh directory under the system's temp folder, removed with everything in it when
// the test ends; a test cannot run without one.
#pragma once

#include <cstdlib>

#include "engine/app/TemporaryFolder.h"

class TempDir : public engine::TemporaryFolder {
public:
    TempDir() : engine::TemporaryFolder("slipstream-store") {
        if (path().empty()) std::abort();
    }
};
