// Native code implementing Java interfaces: a proxy object made on the Java side whose calls reach
// a native handler on the Java thread that made them, and runnables that run a native body once.
// A proxy's handler is looked up by number under a short lock on every call, so a proxy released
// here while Java still holds the object only logs the late call and ignores it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/jni/Jni.h"

namespace engine::jni {

// The arguments of one proxied call, boxed as Java passes them; read on the calling thread.
// A missing or mistyped argument reads as false, 0 or empty and is logged.
class ProxyCall {
public:
    ProxyCall(JNIEnv* env, const std::string& method, jobjectArray args);

    JNIEnv* env() const { return environment; }
    const std::string& method() const { return name; }
    int count() const { return size; }
    bool boolAt(int index) const;
    int32_t intAt(int index) const;
    std::string stringAt(int index) const;

private:
    jobject at(int index) const;  // a local reference; the caller deletes it

    JNIEnv* environment;
    std::string name;
    jobjectArray args;
    int size = 0;
};

using ProxyHandler = std::function<void(const ProxyCall& call)>;

class JavaProxy {
public:
    // The Java class that carries proxies to native code (a build setting; shipped with the app).
    static const char* handlerClassName();

    // A Java object implementing the named interfaces (slash names); null when the Java side
    // is missing a piece (logged).
    static std::shared_ptr<JavaProxy> create(JNIEnv* env, const std::vector<std::string>& interfaces,
                                             ProxyHandler handler);
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;
    ~JavaProxy();  // later calls through the Java object are ignored

    jobject object() const { return javaObject.get(); }
    int64_t peer() const { return peerId; }

    // A java.lang.Runnable whose run() calls `body` once, on the thread that runs it; a second
    // run does nothing. Null when it cannot be made (logged).
    static GlobalRef makeRunnable(JNIEnv* env, std::function<void()> body);

    // Handlers still registered (for tests: runnables that ran are gone).
    static size_t liveHandlerCount();

private:
    JavaProxy(int64_t peer, GlobalRef object) : peerId(peer), javaObject(std::move(object)) {}

    int64_t peerId;
    GlobalRef javaObject;
};

}  // namespace engine::jni
