/*
 * Gives native code access to Java from any thread: env() finds or attaches the calling thread,
 * and the class, string and array helpers make JNI calls through the environment their caller
 * passes in. Most failures go through checkException, which clears the exception and turns it into
 * a log line, so callers see a null or empty result instead. The virtual machine pointer and the
 * class loader are shared by the whole process, the first as an atomic and the second under a
 * mutex. setVm has to run before env(), setClassLoader or the release of a GlobalRef can reach
 * Java.
 */
#include "engine/jni/Jni.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::jni {
namespace {

std::atomic<JavaVM*> theVm{nullptr};
std::mutex loaderMutex;
jobject classLoader = nullptr;  // a global reference; guarded by loaderMutex

// Detaches, at thread exit, a thread this bridge attached (threads the VM made stay attached).
struct AttachedThread {
    // Set by env() after a successful attach; stays null on threads the VM already knew, so the
    // destructor leaves those attached.
    JavaVM* attachedTo = nullptr;
    ~AttachedThread() {
        if (attachedTo) attachedTo->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

}  // namespace

void setVm(JavaVM* vm) {
    theVm.store(vm);
}

JavaVM* vm() {
    return theVm.load();
}

JNIEnv* env() {
    JavaVM* machine = theVm.load();
    if (machine == nullptr) {
        log().error("Java bridge: no virtual machine has been set");
        return nullptr;
    }
    void* found = nullptr;
    // Asking first keeps a thread that is already attached from being marked for detaching at its
    // exit.
    const jint state = machine->GetEnv(&found, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(found);
    if (state != JNI_EDETACHED) {
        log().error("Java bridge: the virtual machine refused this thread (code {})", state);
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("slipstream-native"), nullptr};
    // A daemon thread does not hold up the VM's shutdown, which waits for ordinary threads to end.
    if (machine->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&attached), &args) != JNI_OK) {
        log().error("Java bridge: could not attach this thread to the virtual machine");
        return nullptr;
    }
    attachedThread.attachedTo = machine;
    return attached;
}

void setClassLoader(jobject loader) {
    JNIEnv* e = env();
    if (e == nullptr) return;
    std::lock_guard<std::mutex> lock(loaderMutex);
    // The old loader is released before the new one is kept. A null loader leaves none, and
    // findClass then falls back to FindClass.
    if (classLoader) e->DeleteGlobalRef(classLoader);
    classLoader = loader ? e->NewGlobalRef(loader) : nullptr;
}

bool checkException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    // The throwable is fetched before clearing, which would lose it, and cleared before the
    // lookups below, because JNI forbids most calls while an exception is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "(no description)";
    if (thrown) {
        // Throwable.toString names the class and the message; it may throw in turn, which is cleared too.
        jclass throwableClass = env->FindClass("java/lang/Throwable");
        jmethodID toStringMethod =
            throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toStringMethod) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toStringMethod));
            if (!env->ExceptionCheck()) description = toString(env, text);
            if (text) env->DeleteLocalRef(text);
        }
        // Also covers a failed class or method lookup above, where the description keeps its
        // default text.
        env->ExceptionClear();
        if (throwableClass) env->DeleteLocalRef(throwableClass);
        env->DeleteLocalRef(thrown);
    }
    log().error("Java bridge: {} threw {}", what, description);
    return true;
}

GlobalRef::GlobalRef(JNIEnv* env, jobject local) {
    // With a null environment or object, the reference stays null and tests as false.
    if (env && local) ref = env->NewGlobalRef(local);
}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept {
    // Without this test, moving an object onto itself would delete the reference and then keep the
    // dead handle.
    if (this != &other) {
        reset();
        ref = other.ref;
        other.ref = nullptr;
    }
    return *this;
}

void GlobalRef::reset() {
    if (ref == nullptr) return;
    // Global references are valid on every thread, so the release uses the environment of
    // whichever thread runs it, attaching that thread if needed.
    if (JNIEnv* e = env()) e->DeleteGlobalRef(ref);
    ref = nullptr;
}

LocalFrame::LocalFrame(JNIEnv* environment, jint capacity) : env(environment) {
    pushed = env && env->PushLocalFrame(capacity) == 0;
    if (env && !pushed) checkException(env, "PushLocalFrame");
}

LocalFrame::~LocalFrame() {
    // Popping without a successful push would free the caller's frame instead. The null argument
    // carries no reference out, so an object that must outlive the frame needs a global reference.
    if (pushed) env->PopLocalFrame(nullptr);
}

GlobalRef findClass(JNIEnv* env, const std::string& slashName) {
    if (env == nullptr) return {};
    jobject loader = nullptr;
    {
        std::lock_guard<std::mutex> lock(loaderMutex);
        // The local reference, taken under the lock, keeps the loader alive if setClassLoader
        // replaces it meanwhile; loadClass can then run Java code without holding the lock.
        if (classLoader) loader = env->NewLocalRef(classLoader);
    }
    jclass found = nullptr;
    if (loader) {
        std::string dotted = slashName;
        // loadClass expects dots where FindClass expects slashes: "org/slipstream/engine/Player"
        // becomes "org.slipstream.engine.Player".
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        jclass loaderClass = env->GetObjectClass(loader);
        jmethodID loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (!checkException(env, "ClassLoader.loadClass lookup") && loadClass) {
            jstring name = newString(env, dotted);
            found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
            if (checkException(env, "ClassLoader.loadClass")) found = nullptr;
            env->DeleteLocalRef(name);
        }
        env->DeleteLocalRef(loaderClass);
        env->DeleteLocalRef(loader);
    } else {
        // On a thread attached from native code FindClass searches the system class loader, which
        // may not know the app's classes; a loader that was handed over is therefore preferred.
        found = env->FindClass(slashName.c_str());
        if (checkException(env, "FindClass")) found = nullptr;
    }
    if (found == nullptr) {
        log().error("Java bridge: class {} not found", slashName);
        return {};
    }
    GlobalRef kept(env, found);
    env->DeleteLocalRef(found);
    return kept;
}

jstring newString(JNIEnv* env, const std::string& text) {
    jstring made = env->NewStringUTF(text.c_str());
    if (checkException(env, "NewStringUTF")) return nullptr;
    return made;
}

std::string toString(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        checkException(env, "GetStringUTFChars");
        return {};
    }
    // The characters belong to the VM until released, so they are copied first.
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (checkException(env, "FindClass java/lang/String") || stringClass == nullptr) return nullptr;
    // The slots start as null and an empty list gives an array of length 0, so a null result means
    // failure.
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (checkException(env, "NewObjectArray") || array == nullptr) return nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
        jstring element = newString(env, texts[i]);
        if (element == nullptr) {
            env->DeleteLocalRef(array);
            return nullptr;
        }
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        // Releasing each element at once keeps the number of local references constant however
        // long the list is; the array itself keeps the string alive.
        env->DeleteLocalRef(element);
        if (checkException(env, "SetObjectArrayElement")) {
            env->DeleteLocalRef(array);
            return nullptr;
        }
    }
    return array;
}

}  // namespace engine::jni
