#include "engine/core/Object.h"

namespace engine {

int nextInstanceId() {
    // Main thread only, like the rest of the scene.
    static int counter = 0;
    return ++counter;
}

}  // namespace engine
