/*
 * Turns each request into a call of a static method of the Java plug-in class. InitAndroidVars
 * fills a shared record of global references; runOnUiThread copies the pointer to it into a
 * runnable, and callPlugin makes the call when that runnable runs. Starting and consent do the
 * lookup themselves, so the other requests depend on one of them having come first. The queries
 * skip the runnable because their callers need the answer at once; when a query fails it answers
 * false.
 */
#include "game/ads/mediation/QuindarMediationAndroid.h"

#include "engine/core/Log.h"
#include "engine/jni/JavaProxy.h"
#include "engine/jni/Jni.h"
#include "game/ads/mediation/QuindarMediationListener.h"

#ifndef SLIPSTREAM_ANDROID_PLAYER_CLASS
// A build can define any of these three itself. JNI wants the slash form both for class lookup and
// inside signatures.
#define SLIPSTREAM_ANDROID_PLAYER_CLASS "org/slipstream/engine/SlipstreamPlayer"
#endif
#ifndef SLIPSTREAM_MEDIATION_PLUGIN_CLASS
#define SLIPSTREAM_MEDIATION_PLUGIN_CLASS "com/quindar/mediation/MediationPlugin"
#endif
#ifndef SLIPSTREAM_MEDIATION_LISTENER_INTERFACE
#define SLIPSTREAM_MEDIATION_LISTENER_INTERFACE "com/quindar/mediation/MediationListener"
#endif

namespace jni = engine::jni;

namespace {

constexpr const char* activityType = "Landroid/app/Activity;";

// JNI puts the argument types in brackets without separators: activityType and "Z" with "V"
// returned give "(Landroid/app/Activity;Z)V".
std::string signature(std::initializer_list<std::string> arguments, const char* returned) {
    std::string made = "(";
    for (const auto& argument : arguments)
        made += argument;
    return made + ")" + returned;
}

// "a/B" becomes "La/B;", the JNI form of an object type.
std::string objectType(const char* slashName) {
    return std::string("L") + slashName + ";";
}

}  // namespace

// Global references, shared with the runnables that are still waiting for the UI thread.
struct QuindarMediationAndroid::NativeObjects {
    // Also the mark that the lookup is done, see InitAndroidVars.
    jni::GlobalRef korvaPlayer;
    jni::GlobalRef activity;
    jni::GlobalRef gate;
};

const char* QuindarMediationAndroid::playerClassName() {
    return SLIPSTREAM_ANDROID_PLAYER_CLASS;
}
const char* QuindarMediationAndroid::pluginClassName() {
    return SLIPSTREAM_MEDIATION_PLUGIN_CLASS;
}
const char* QuindarMediationAndroid::listenerInterfaceName() {
    return SLIPSTREAM_MEDIATION_LISTENER_INTERFACE;
}

// The record exists from the start with empty references, so natives can be read without a null
// check.
QuindarMediationAndroid::QuindarMediationAndroid() : natives(std::make_shared<NativeObjects>()) {}

QuindarMediationAndroid::~QuindarMediationAndroid() = default;

bool QuindarMediationAndroid::nativeObjectsFound() const {
    return natives->korvaPlayer && natives->activity && natives->gate;
}

// Finding the player class ends the lookups; until then each call tries again and leaves the old
// record in use.
void QuindarMediationAndroid::InitAndroidVars() {
    if (natives->korvaPlayer) return;
    JNIEnv* env = jni::env();
    if (env == nullptr) return;
    ++lookups;
    // Runnables already handed over keep the old record; the new one is filled before it is shared.
    auto found = std::make_shared<NativeObjects>();
    found->korvaPlayer = jni::findClass(env, SLIPSTREAM_ANDROID_PLAYER_CLASS);
    if (!found->korvaPlayer) return;
    jfieldID field = env->GetStaticFieldID(found->korvaPlayer.asClass(), "currentActivity", activityType);
    // JNI forbids most calls while an exception is pending, so each step is checked before the
    // next.
    if (!jni::checkException(env, "GetStaticFieldID currentActivity") && field) {
        jobject current = env->GetStaticObjectField(found->korvaPlayer.asClass(), field);
        if (!jni::checkException(env, "GetStaticObjectField currentActivity") && current) {
            found->activity = jni::GlobalRef(env, current);
            // The global reference is enough from here on; a local one could otherwise last until
            // the thread returns to Java.
            env->DeleteLocalRef(current);
        }
    }
    // Only logged, because the plug-in class alone is enough for the readiness and capping
    // queries.
    if (!found->activity) engine::log().error("QuindarMediationAndroid: the player has no current activity");
    found->gate = jni::findClass(env, SLIPSTREAM_MEDIATION_PLUGIN_CLASS);
    natives = std::move(found);
}

void QuindarMediationAndroid::runOnUiThread(const char* what, UiCall call) {
    JNIEnv* env = jni::env();
    if (env == nullptr) return;
    // The activity posts the runnable and the plug-in class receives the call, so both must be
    // there.
    if (!natives->activity || !natives->gate) {
        engine::log().error("QuindarMediationAndroid: {} dropped, the native objects are missing", what);
        return;
    }
    std::shared_ptr<const NativeObjects> objects = natives;
    // `what` is kept as a bare pointer until the runnable runs, so callers must pass a string
    // literal or something that lasts as long.
    jni::GlobalRef runnable = jni::JavaProxy::makeRunnable(env, [objects, what, call = std::move(call)] {
        // A JNIEnv is valid only on its own thread, so the one from outside cannot be captured.
        JNIEnv* uiEnv = jni::env();
        if (uiEnv == nullptr) return;
        // Frees the local references that `call` creates, such as its strings.
        jni::LocalFrame frame(uiEnv);
        call(uiEnv, *objects);
        jni::checkException(uiEnv, what);
    });
    if (!runnable) return;
    jni::LocalFrame frame(env);
    jclass activityClass = env->GetObjectClass(natives->activity.get());
    jmethodID post = env->GetMethodID(activityClass, "runOnUiThread", "(Ljava/lang/Runnable;)V");
    if (jni::checkException(env, "GetMethodID runOnUiThread") || post == nullptr) return;
    // Android runs the runnable at once if this is already the UI thread; otherwise it is queued
    // there.
    env->CallVoidMethod(natives->activity.get(), post, runnable.get());
    jni::checkException(env, "runOnUiThread");
}

namespace {

// A static void method of the plug-in, on the UI thread.
template <class... Args>
void callPlugin(void* rawEnv, jclass gate, const char* name, const std::string& sig, Args... args) {
    // The arguments go through C varargs unchecked: they must already be JNI types and match `sig`
    // in order, for instance a jint for "I".
    auto* env = static_cast<JNIEnv*>(rawEnv);
    jmethodID method = env->GetStaticMethodID(gate, name, sig.c_str());
    // A name or signature the plug-in lacks raises NoSuchMethodError, and the call is skipped.
    if (jni::checkException(env, name) || method == nullptr) return;
    env->CallStaticVoidMethod(gate, method, args...);
    jni::checkException(env, name);
}

}  // namespace

void QuindarMediationAndroid::InitQuindarWithAppId(const std::string& id, QuindarMediationDelegate* delegate,
                                                   const std::vector<std::string>& adFormats) {
    // A null delegate keeps the one from an earlier start.
    if (delegate) delegateObject = delegate;
    appId = id;
    // Has to precede the first post, which is dropped while the activity or the plug-in class is
    // missing.
    InitAndroidVars();
    // Posted ahead of init, so logging is requested before the plug-in starts.
    runOnUiThread("setLogging", [](void* env, const NativeObjects& o) {
        callPlugin(env, o.gate.asClass(), "setLogging", "(Z)V", JNI_TRUE);
    });
    // Each start makes its own listener, for the delegate held now. Without a listener init is not
    // sent.
    std::shared_ptr<QuindarMediationListener> listener = QuindarMediationListener::create(delegateObject);
    if (!listener) return;
    listeners.push_back(listener);
    const std::string sig =
        signature({activityType, "Ljava/lang/String;", objectType(SLIPSTREAM_MEDIATION_LISTENER_INTERFACE),
                   "[Ljava/lang/String;"},
                  "V");
    // Captured by value, because the caller's arguments may be gone when the runnable runs.
    runOnUiThread("init", [id, listener, adFormats, sig](void* rawEnv, const NativeObjects& o) {
        auto* env = static_cast<JNIEnv*>(rawEnv);
        jstring key = jni::newString(env, id);
        jobjectArray formats = jni::newStringArray(env, adFormats);
        if (key == nullptr || formats == nullptr) return;
        callPlugin(env, o.gate.asClass(), "init", sig, o.activity.get(), key,
                   static_cast<jobject>(listener->javaObject()), formats);
    });
}

void QuindarMediationAndroid::ShowBannerWithZoneId(const std::string& zoneId,
                                                   const QuindarMediationBannerSettings& settings) {
    // Copied out as jint now, since the settings reference may not outlive this call.
    const auto size = static_cast<jint>(settings.size);
    const auto position = static_cast<jint>(settings.position);
    runOnUiThread("showBanner", [zoneId, size, position](void* rawEnv, const NativeObjects& o) {
        auto* env = static_cast<JNIEnv*>(rawEnv);
        // Made inside the runnable, because a local reference is valid only on the thread that
        // created it.
        jstring zone = jni::newString(env, zoneId);
        if (zone == nullptr) return;
        callPlugin(env, o.gate.asClass(), "showBanner",
                   signature({activityType, "Ljava/lang/String;", "I", "I"}, "V"), o.activity.get(), zone,
                   size, position);
    });
}

void QuindarMediationAndroid::ShowInterstitialWithZoneId(const std::string& zoneId) {
    runOnUiThread("showInterstitial", [zoneId](void* rawEnv, const NativeObjects& o) {
        auto* env = static_cast<JNIEnv*>(rawEnv);
        jstring zone = jni::newString(env, zoneId);
        if (zone == nullptr) return;
        callPlugin(env, o.gate.asClass(), "showInterstitial",
                   signature({activityType, "Ljava/lang/String;"}, "V"), o.activity.get(), zone);
    });
}

void QuindarMediationAndroid::ShowVideoRewardedWithZoneId(const std::string& zoneId) {
    runOnUiThread("showRewardedVideo", [zoneId](void* rawEnv, const NativeObjects& o) {
        auto* env = static_cast<JNIEnv*>(rawEnv);
        jstring zone = jni::newString(env, zoneId);
        if (zone == nullptr) return;
        callPlugin(env, o.gate.asClass(), "showRewardedVideo",
                   signature({activityType, "Ljava/lang/String;"}, "V"), o.activity.get(), zone);
    });
}

// Does no lookup: before a start or consent call has found the native objects, the request is
// logged and dropped.
void QuindarMediationAndroid::SetLogging(bool status) {
    const jboolean on = status ? JNI_TRUE : JNI_FALSE;
    runOnUiThread("setLogging", [on](void* env, const NativeObjects& o) {
        callPlugin(env, o.gate.asClass(), "setLogging", "(Z)V", on);
    });
}

void QuindarMediationAndroid::SetUserConsent(bool consent) {
    // Consent may be declared before the service is started, so the lookup cannot be left to
    // InitQuindarWithAppId.
    InitAndroidVars();
    const jboolean given = consent ? JNI_TRUE : JNI_FALSE;
    runOnUiThread("setUserConsent", [given](void* env, const NativeObjects& o) {
        callPlugin(env, o.gate.asClass(), "setUserConsent", signature({activityType, "Z"}, "V"),
                   o.activity.get(), given);
    });
}

void QuindarMediationAndroid::InitTest(const std::string& testAppId) {
    runOnUiThread("initTest", [testAppId](void* rawEnv, const NativeObjects& o) {
        auto* env = static_cast<JNIEnv*>(rawEnv);
        jstring key = jni::newString(env, testAppId);
        if (key == nullptr) return;
        callPlugin(env, o.gate.asClass(), "initTest", signature({activityType, "Ljava/lang/String;"}, "V"),
                   o.activity.get(), key);
    });
}

void QuindarMediationAndroid::Hide() {
    runOnUiThread("hideBanner", [](void* env, const NativeObjects& o) {
        callPlugin(env, o.gate.asClass(), "hideBanner", signature({activityType}, "V"), o.activity.get());
    });
}

bool QuindarMediationAndroid::isAdTypeLoaded(int32_t adType) {
    JNIEnv* env = jni::env();
    // No plug-in class counts as not loaded, so shownAt then refuses the ad.
    if (env == nullptr || !natives->gate) return false;
    jclass gate = natives->gate.asClass();
    jmethodID method = env->GetStaticMethodID(gate, "isAdTypeLoaded", "(I)Z");
    if (jni::checkException(env, "isAdTypeLoaded") || method == nullptr) return false;
    // The int argument creates no Java object, so no LocalFrame is needed, unlike in
    // IsAdLocationCapped.
    const jboolean loaded = env->CallStaticBooleanMethod(gate, method, static_cast<jint>(adType));
    if (jni::checkException(env, "isAdTypeLoaded")) return false;
    return loaded == JNI_TRUE;
}

bool QuindarMediationAndroid::IsBannerReady() {
    // This number and those in the next two methods are the values of QuindarMediation::AdTypes.
    return isAdTypeLoaded(0);
}

bool QuindarMediationAndroid::IsInterstitialReady() {
    return isAdTypeLoaded(1);
}

bool QuindarMediationAndroid::IsRewardedVideoReady() {
    // VIDEOREWARDED is 3; the enum has no 2.
    return isAdTypeLoaded(3);
}

bool QuindarMediationAndroid::IsAdLocationCapped(const std::string& adLocation, int32_t adType) {
    JNIEnv* env = jni::env();
    if (env == nullptr || !natives->gate) return false;
    jclass gate = natives->gate.asClass();
    // Releases the location string on every return path below.
    jni::LocalFrame frame(env);
    jmethodID method = env->GetStaticMethodID(gate, "isAdLocationCapped", "(Ljava/lang/String;I)Z");
    if (jni::checkException(env, "isAdLocationCapped") || method == nullptr) return false;
    jstring location = jni::newString(env, adLocation);
    if (location == nullptr) return false;
    const jboolean capped = env->CallStaticBooleanMethod(gate, method, location, static_cast<jint>(adType));
    // After a Java exception the returned value means nothing, so this check comes before its use.
    if (jni::checkException(env, "isAdLocationCapped")) return false;
    return capped == JNI_TRUE;
}
