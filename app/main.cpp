#include "engine/core/Log.h"

int main() {
    engine::log().info("slipstream");
    return 0;
}
