/*
 * Runs a Java virtual machine inside the test process and drives the Java test plug-in through its
 * static methods. env() has to be called first: it starts the machine and hands it to engine::jni,
 * from which the other functions get their environment. Plug-in operations without a result go
 * through callVoid, which turns a Java exception into a C++ one, while those with a result make
 * the call themselves. setCurrentActivity and drainUiThread share the player's static
 * currentActivity field, so draining needs an activity to be set.
 */
#include "TestJvm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "engine/jni/Jni.h"

namespace testing_jvm {
namespace {

constexpr const char* pluginClass = "com/quindar/mediation/MediationPlugin";

// Returns null on failure. The environment it returns belongs to the calling thread, so env() uses
// it only to learn whether the start worked.
JNIEnv* startMachine() {
    // The option below holds a plain pointer into this string, so the string must outlive the
    // options; being static, it does.
    static const std::string classPath = std::string("-Djava.class.path=") + SLIPSTREAM_JAVA_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},  // the test process keeps its own signal handling
        {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // A mistyped or unsupported option makes the start fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "could not start the Java virtual machine\n");
        return nullptr;
    }
    engine::jni::setVm(vm);
    // The player's current activity, as the phone's player would have it.
    jclass activityClass = env->FindClass("android/app/Activity");
    jclass playerClass = env->FindClass("org/slipstream/engine/SlipstreamPlayer");
    // A failed FindClass returns null and leaves an exception pending, which ExceptionDescribe
    // prints.
    if (!activityClass || !playerClass) {
        env->ExceptionDescribe();
        return nullptr;
    }
    jobject activity = env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
    jfieldID field = env->GetStaticFieldID(playerClass, "currentActivity", "Landroid/app/Activity;");
    env->SetStaticObjectField(playerClass, field, activity);
    // The static field now keeps the activity alive. This thread never returns into Java, which
    // would free its local references, so they are deleted by hand.
    env->DeleteLocalRef(activity);
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(playerClass);
    return env;
}

// The caller gets a local reference and must release it, either with DeleteLocalRef or by having a
// LocalFrame open around the call.
jclass plugin(JNIEnv* e) {
    jclass found = e->FindClass(pluginClass);
    if (!found) throw std::runtime_error("test plug-in class missing");
    return found;
}

// The arguments after `sig` must match it in number and type, since nothing checks them: "(IZ)V"
// takes an int and a JNI_TRUE or JNI_FALSE.
void callVoid(const char* name, const char* sig, ...) {
    JNIEnv* e = engine::jni::env();
    jclass cls = plugin(e);
    va_list args;
    va_start(args, sig);
    e->CallStaticVoidMethodV(cls, e->GetStaticMethodID(cls, name, sig), args);
    va_end(args);
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        throw std::runtime_error(name);
    }
    e->DeleteLocalRef(cls);
}

}  // namespace

// The start is tried once per process. After a failure every later call returns null without a new
// attempt. A JNIEnv is valid on one thread only, so it is asked for on each call, not stored.
JNIEnv* env() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = startMachine() != nullptr; });
    return started ? engine::jni::env() : nullptr;
}

void Plugin::reset() {
    callVoid("reset", "()V");
}

std::vector<std::string> Plugin::calls() {
    JNIEnv* e = engine::jni::env();
    // Releases the class and array references on return. The strings are deleted one by one in the
    // loop, so a record of more than 64 calls does not fill the frame.
    engine::jni::LocalFrame frame(e, 64);
    jclass cls = plugin(e);
    auto array = static_cast<jobjectArray>(
        e->CallStaticObjectMethod(cls, e->GetStaticMethodID(cls, "calls", "()[Ljava/lang/String;")));
    std::vector<std::string> lines;
    const jsize count = e->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto line = static_cast<jstring>(e->GetObjectArrayElement(array, i));
        lines.push_back(engine::jni::toString(e, line));
        e->DeleteLocalRef(line);
    }
    return lines;
}

void Plugin::setLoaded(int type, bool loaded) {
    callVoid("setLoaded", "(IZ)V", type, loaded ? JNI_TRUE : JNI_FALSE);
}

void Plugin::setCapped(const std::string& location, bool capped) {
    JNIEnv* e = engine::jni::env();
    jstring text = engine::jni::newString(e, location);
    callVoid("setCapped", "(Ljava/lang/String;Z)V", text, capped ? JNI_TRUE : JNI_FALSE);
    e->DeleteLocalRef(text);
}

void Plugin::setCompleteVideos(bool complete) {
    callVoid("setCompleteVideos", "(Z)V", complete ? JNI_TRUE : JNI_FALSE);
}

void Plugin::setFailVideos(bool fail) {
    callVoid("setFailVideos", "(Z)V", fail ? JNI_TRUE : JNI_FALSE);
}

int Plugin::deliveries() {
    JNIEnv* e = engine::jni::env();
    jclass cls = plugin(e);
    const jint count = e->CallStaticIntMethod(cls, e->GetStaticMethodID(cls, "deliveries", "()I"));
    e->DeleteLocalRef(cls);
    return count;
}

// Waiting loops call this about once a millisecond, so the class reference is deleted each time;
// otherwise they would pile up on the calling thread.
int Plugin::liveThreads() {
    JNIEnv* e = engine::jni::env();
    jclass cls = plugin(e);
    const jint count = e->CallStaticIntMethod(cls, e->GetStaticMethodID(cls, "liveThreads", "()I"));
    e->DeleteLocalRef(cls);
    return count;
}

void Plugin::clickStorm(int threads, int perThread) {
    callVoid("clickStorm", "(II)V", threads, perThread);
}

void setCurrentActivity(bool present) {
    JNIEnv* e = engine::jni::env();
    engine::jni::LocalFrame frame(e);
    jclass player = e->FindClass("org/slipstream/engine/SlipstreamPlayer");
    jfieldID field = e->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;");
    // A global reference, because the local one ends with the frame and the cleared field no
    // longer holds the object. It is taken once, so clearing twice in a row does not replace it
    // with null. Setting without an earlier clear changes nothing.
    static jobject kept = nullptr;  // the activity made at start, kept while it is cleared
    if (!present) {
        if (!kept) kept = e->NewGlobalRef(e->GetStaticObjectField(player, field));
        e->SetStaticObjectField(player, field, nullptr);
    } else if (kept) {
        e->SetStaticObjectField(player, field, kept);
    }
}

bool drainUiThread() {
    JNIEnv* e = engine::jni::env();
    engine::jni::LocalFrame frame(e);
    jclass player = e->FindClass("org/slipstream/engine/SlipstreamPlayer");
    jobject activity = e->GetStaticObjectField(
        player, e->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;"));
    jclass activityClass = e->GetObjectClass(activity);
    // Waits for at most 5000 milliseconds. The value must be a jlong, because the "J" in the
    // signature makes the machine read 64 bits from the variable arguments.
    const jboolean drained =
        e->CallBooleanMethod(activity, e->GetMethodID(activityClass, "drainUiThread", "(J)Z"), jlong{5000});
    // After a Java exception the returned boolean means nothing, so an exception counts as not
    // drained, just as a timeout does.
    return !e->ExceptionCheck() && drained == JNI_TRUE;
}

}  // namespace testing_jvm
