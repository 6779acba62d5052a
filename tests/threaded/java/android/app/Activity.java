// Test stand-in for the phone's activity: runOnUiThread posts to a UI thread of its own, so
// work handed to it never runs on the caller's thread.
package android.app;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

public class Activity {
    public static final String UI_THREAD = "activity-ui";

    private final ExecutorService ui = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, UI_THREAD);
        t.setDaemon(true);
        return t;
    });

    public void runOnUiThread(Runnable action) {
        ui.execute(action);
    }

    // Waits until everything posted so far has run.
    public boolean drainUiThread(long timeoutMillis) throws InterruptedException {
        final Object done = new Object();
        final boolean[] ran = {false};
        ui.execute(() -> {
            synchronized (done) {
                ran[0] = true;
                done.notifyAll();
            }
        });
        long end = System.currentTimeMillis() + timeoutMillis;
        synchronized (done) {
            while (!ran[0]) {
                long left = end - System.currentTimeMillis();
                if (left <= 0) return false;
                done.wait(left);
            }
        }
        return true;
    }
}
