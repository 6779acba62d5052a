// The Java virtual machine of the threaded checks: started once per process with the compiled
// test classes, handed to the engine's bridge, with the player's current activity set; and the
// test plug-in's own operations, called from the test.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace testing_jvm {

// Starts the machine on first use; null when it cannot start (the reason is printed).
JNIEnv* env();

// The test plug-in (com.quindar.mediation.MediationPlugin).
struct Plugin {
    static void reset();
    static std::vector<std::string> calls();
    static void setLoaded(int type, bool loaded);
    static void setCapped(const std::string& location, bool capped);
    static void setCompleteVideos(bool complete);
    static void setFailVideos(bool fail);
    static int deliveries();
    static int liveThreads();
    static void clickStorm(int threads, int perThread);
};

// Sets (or, with false, clears) the player's current activity.
void setCurrentActivity(bool present);

// Waits until everything handed to the activity's UI thread so far has run.
bool drainUiThread();

}  // namespace testing_jvm
