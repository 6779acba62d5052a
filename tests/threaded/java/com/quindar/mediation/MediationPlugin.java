// A mediation plug-in for the tests: it records every call with its arguments and the thread it
// ran on, answers readiness and capping from what the test set, and calls the listener back on
// threads of its own: after init it reports the start and, after a delay, each format loaded;
// a show reports the show (with a banner size), then the reward when the test wants the video
// completed, then the close.
package com.quindar.mediation;

import android.app.Activity;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.atomic.AtomicInteger;

public final class MediationPlugin {
    private static final List<String> calls = new ArrayList<>();
    private static final Set<Integer> loaded = new HashSet<>();
    private static final Set<String> capped = new HashSet<>();
    private static volatile MediationListener listener;
    private static volatile boolean completeVideos = true;
    private static volatile boolean failVideos = false;
    private static volatile long loadDelayMillis = 20;
    private static final Object deliveryLock = new Object();
    private static int deliveries = 0;
    private static final AtomicInteger liveThreads = new AtomicInteger();

    private MediationPlugin() {}

    // ---- what the game calls
    public static void init(Activity activity, String appId, MediationListener l, String[] formats) {
        record("init", activity != null, appId, String.join(",", formats));
        listener = l;
        final String[] kept = formats.clone();
        start("plugin-init", () -> {
            deliver(() -> listener.onInit(true));
            sleep(loadDelayMillis);
            for (String format : kept) {
                int type = format.equals("banner") ? 0 : format.equals("interstitial") ? 1 : 3;
                synchronized (MediationPlugin.class) {
                    loaded.add(type);
                }
                deliver(() -> listener.onMediationTypeLoad(type));
            }
        });
    }

    public static void setLogging(boolean status) {
        record("setLogging", status);
    }

    public static void setUserConsent(Activity activity, boolean consent) {
        record("setUserConsent", activity != null, consent);
    }

    public static void initTest(Activity activity, String appId) {
        record("initTest", activity != null, appId);
    }

    public static void hideBanner(Activity activity) {
        record("hideBanner", activity != null);
    }

    public static void showBanner(Activity activity, String zone, int size, int position) {
        record("showBanner", activity != null, zone, size, position);
        start("plugin-banner", () -> deliver(() -> listener.onShow(0, "testnet", zone, 320, 50)));
    }

    public static void showInterstitial(Activity activity, String zone) {
        record("showInterstitial", activity != null, zone);
        if (zone.equals("throws")) throw new IllegalStateException("no interstitial at " + zone);
        start("plugin-interstitial", () -> {
            deliver(() -> listener.onShow(1, "testnet", zone, 0, 0));
            sleep(10);
            deliver(() -> listener.onClose(1, "testnet", zone));
        });
    }

    public static void showRewardedVideo(Activity activity, String zone) {
        record("showRewardedVideo", activity != null, zone);
        final boolean complete = completeVideos;
        final boolean fail = failVideos;
        start("plugin-video", () -> {
            if (fail) {
                deliver(() -> listener.onError("no fill", 3, zone));
                return;
            }
            deliver(() -> listener.onShow(3, "testnet", zone, 0, 0));
            sleep(10);
            if (complete) deliver(() -> listener.onReward(3, "testnet", zone));
            deliver(() -> listener.onClose(3, "testnet", zone));
        });
    }

    public static boolean isAdTypeLoaded(int type) {
        record("isAdTypeLoaded", type);
        synchronized (MediationPlugin.class) {
            return loaded.contains(type);
        }
    }

    public static boolean isAdLocationCapped(String location, int type) {
        record("isAdLocationCapped", location, type);
        if (location.equals("throws")) throw new IllegalArgumentException("unknown location " + location);
        synchronized (MediationPlugin.class) {
            return capped.contains(location);
        }
    }

    // ---- what the test calls
    public static synchronized void reset() {
        calls.clear();
        loaded.clear();
        capped.clear();
        listener = null;
        completeVideos = true;
        failVideos = false;
        loadDelayMillis = 20;
        synchronized (deliveryLock) {
            deliveries = 0;
        }
    }

    public static synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }

    public static synchronized void setLoaded(int type, boolean isLoaded) {
        if (isLoaded) loaded.add(type); else loaded.remove(type);
    }

    public static synchronized void setCapped(String location, boolean isCapped) {
        if (isCapped) capped.add(location); else capped.remove(location);
    }

    public static void setCompleteVideos(boolean complete) {
        completeVideos = complete;
    }

    public static void setFailVideos(boolean fail) {
        failVideos = fail;
    }

    // Threads of the plug-in still running.
    public static int liveThreads() {
        return liveThreads.get();
    }

    public static boolean hasListener() {
        return listener != null;
    }

    // Callbacks delivered so far (every listener call counts once).
    public static int deliveries() {
        synchronized (deliveryLock) {
            return deliveries;
        }
    }

    // `threads` threads of the plug-in each send `perThread` click callbacks; the zone of each is
    // "click-N" with N its place in the delivery order.
    public static void clickStorm(int threads, int perThread) {
        for (int t = 0; t < threads; ++t) {
            start("plugin-storm-" + t, () -> {
                for (int i = 0; i < perThread; ++i) {
                    synchronized (deliveryLock) {
                        String zone = "click-" + deliveries;
                        listener.onClick(1, "testnet", zone);
                        ++deliveries;
                    }
                }
            });
        }
    }

    // ---- helpers
    private static synchronized void record(String name, Object... args) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(args[i]);
        }
        line.append(") on ").append(Thread.currentThread().getName());
        calls.add(line.toString());
    }

    // Nothing is called back before init gave a listener.
    private static void deliver(Runnable callback) {
        if (listener == null) return;
        synchronized (deliveryLock) {
            callback.run();
            ++deliveries;
        }
    }

    private static void start(String name, Runnable body) {
        liveThreads.incrementAndGet();
        Thread t = new Thread(() -> {
            try {
                body.run();
            } finally {
                liveThreads.decrementAndGet();
            }
        }, name);
        t.setDaemon(true);
        t.start();
    }

    private static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
