// The engine's native-call bridge to Java: the process's virtual machine, the environment of the
// calling thread (attached on first use), global references that release themselves, local
// frames for loops, class lookup and the one rule for exceptions: every call is followed by a
// check that logs a pending exception and clears it, so none is ever left pending.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine::jni {

// The virtual machine of the process: set once by the host (the phone's library load, or a test
// that starts one), never owned here.
void setVm(JavaVM* vm);
JavaVM* vm();

// The calling thread's environment; a thread the VM does not know yet is attached as a daemon
// and detached again when it ends. Null (and a logged error) without a VM.
JNIEnv* env();

// When the app's classes live behind a class loader of their own (on a phone, the activity's),
// the host hands it over here; class lookups then go through it from any thread.
void setClassLoader(jobject loader);

// After a Java call: logs a pending exception with `what` (the call's name), clears it and
// answers true; false when none is pending.
bool checkException(JNIEnv* env, const char* what);

// A global reference, deleted when the last owner lets go. Move-only.
class GlobalRef {
public:
    GlobalRef() = default;
    // Makes a global reference to `local` (which stays the caller's to delete).
    GlobalRef(JNIEnv* env, jobject local);
    GlobalRef(GlobalRef&& other) noexcept : ref(other.ref) { other.ref = nullptr; }
    GlobalRef& operator=(GlobalRef&& other) noexcept;
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;
    ~GlobalRef() { reset(); }

    void reset();
    jobject get() const { return ref; }
    jclass asClass() const { return static_cast<jclass>(ref); }
    explicit operator bool() const { return ref != nullptr; }

private:
    jobject ref = nullptr;
};

// Local references made inside it are freed when it ends: for loops and callbacks that run long.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16);
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    ~LocalFrame();
    bool ok() const { return pushed; }

private:
    JNIEnv* env;
    bool pushed = false;
};

// A class by its name with slashes ("org/slipstream/engine/Player"), kept as a global reference;
// empty (and logged) when it is not found.
GlobalRef findClass(JNIEnv* env, const std::string& slashName);

// Texts across the bridge. A null Java text reads as empty.
jstring newString(JNIEnv* env, const std::string& text);
std::string toString(JNIEnv* env, jstring text);
// A new String[] (local reference) holding `texts`; null on failure (logged).
jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& texts);

}  // namespace engine::jni
