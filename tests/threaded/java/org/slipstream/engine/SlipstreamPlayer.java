// Test stand-in for the engine's player class on the phone: it holds the current activity.
package org.slipstream.engine;

import android.app.Activity;

public final class SlipstreamPlayer {
    public static Activity currentActivity;

    private SlipstreamPlayer() {}
}
