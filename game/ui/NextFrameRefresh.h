// A refresh asked for now and carried out on the next frame, without a routine (nothing is
// allocated): the widgets wait one frame so the shop has stored the new level and balance, whatever
// the order in which the handlers of one event ran. A second request before then keeps one refresh,
// for the racer asked last.
#pragma once

#include "engine/core/Time.h"

struct NextFrameRefresh {
    int requestedFrame = -1;  // -1: nothing pending
    int racer = -1;

    void request(int forRacer) {
        requestedFrame = engine::Time::frameCount();
        racer = forRacer;
    }
    // True once, on a frame after the request.
    bool due() {
        if (requestedFrame < 0 || engine::Time::frameCount() <= requestedFrame) return false;
        requestedFrame = -1;
        return true;
    }
};
