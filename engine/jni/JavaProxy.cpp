/*
 * Lets Java objects that implement given interfaces call C++ handlers. Each handler is stored in a
 * registry under a peer number, and the Java object is created with that number; when Java calls a
 * method, invokeNative() looks the number up and runs the handler with a ProxyCall that unboxes
 * the arguments. prepare() has to succeed before an object is made, since it registers the native
 * method and caches the classes and method ids that makeJavaObject() and ProxyCall use. A
 * JavaProxy removes its handler when destroyed, while a Runnable's handler removes itself after
 * its one run.
 */
#include "engine/jni/JavaProxy.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

#ifndef SLIPSTREAM_JNI_HANDLER_CLASS
// Used unless the build defines another class, in JNI's slash form. The class needs a static
// create(long, Class[]) returning Object and a static native invokeNative, as looked up in
// prepare().
#define SLIPSTREAM_JNI_HANDLER_CLASS "org/slipstream/engine/NativeInvocationHandler"
#endif

namespace engine::jni {
namespace {

// The handlers by peer number. The lock is held only to find or change an entry, never while a
// handler runs, so a handler may make or release proxies.
struct Registry {
    std::mutex mutex;
    std::unordered_map<int64_t, std::shared_ptr<ProxyHandler>> handlers;
    // Numbers start at 1 and are not reused, so a late call for a released proxy cannot reach a
    // newer handler.
    std::atomic<int64_t> lastPeer{0};
};
Registry& registry() {
    static Registry* made = new Registry();  // lives to the end: Java may call in during exit
    return *made;
}

// The Java pieces every proxy needs, looked up once.
struct JavaSide {
    // Guards the setup in prepare(). The other members are read without it afterwards, which works
    // because nothing writes them once ready is set.
    std::mutex mutex;
    bool ready = false;
    GlobalRef handlerClass;
    jmethodID create = nullptr;
    GlobalRef classClass;
    GlobalRef booleanClass;
    jmethodID booleanValue = nullptr;
    GlobalRef numberClass;
    jmethodID intValue = nullptr;
    GlobalRef stringClass;
};
JavaSide& javaSide() {
    // Never deleted, so the global references are not released during static destruction at exit.
    static JavaSide* made = new JavaSide();
    return *made;
}

void JNICALL invokeNative(JNIEnv* env, jclass, jlong peer, jstring method, jobjectArray args) {
    std::shared_ptr<ProxyHandler> handler;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto found = r.handlers.find(peer);
        // The copy shares ownership, so a handler released during its own call, by itself or by
        // another thread, lives until the call returns.
        if (found != r.handlers.end()) handler = found->second;
    }
    const std::string name = toString(env, method);
    if (!handler) {
        log().warn("Java bridge: call {} reached a released native proxy and was ignored", name);
        return;
    }
    LocalFrame frame(env);
    (*handler)(ProxyCall(env, name, args));
}

// Finds the handler class, registers its native method and keeps the classes used to unbox.
bool prepare(JNIEnv* env) {
    JavaSide& side = javaSide();
    std::lock_guard<std::mutex> lock(side.mutex);
    if (side.ready) return true;
    // ready is set only at the very end, so after a failure at any step the next call starts over
    // from here.
    side.handlerClass = findClass(env, SLIPSTREAM_JNI_HANDLER_CLASS);
    if (!side.handlerClass) return false;
    // The signature must match invokeNative(): long peer, String method, Object[] args, returning
    // void. The jclass parameter there marks a static Java method.
    const JNINativeMethod natives[] = {{const_cast<char*>("invokeNative"),
                                        const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
                                        reinterpret_cast<void*>(&invokeNative)}};
    if (env->RegisterNatives(side.handlerClass.asClass(), natives, 1) != 0 ||
        checkException(env, "RegisterNatives")) {
        log().error("Java bridge: could not register the native side of {}", SLIPSTREAM_JNI_HANDLER_CLASS);
        return false;
    }
    side.create = env->GetStaticMethodID(side.handlerClass.asClass(), "create",
                                         "(J[Ljava/lang/Class;)Ljava/lang/Object;");
    if (checkException(env, "GetStaticMethodID create") || side.create == nullptr) return false;
    // Method ids stay valid only while their class is loaded, and the global references kept here
    // see to that.
    side.classClass = findClass(env, "java/lang/Class");
    side.booleanClass = findClass(env, "java/lang/Boolean");
    side.numberClass = findClass(env, "java/lang/Number");
    side.stringClass = findClass(env, "java/lang/String");
    if (!side.classClass || !side.booleanClass || !side.numberClass || !side.stringClass) return false;
    side.booleanValue = env->GetMethodID(side.booleanClass.asClass(), "booleanValue", "()Z");
    if (checkException(env, "GetMethodID booleanValue")) return false;
    side.intValue = env->GetMethodID(side.numberClass.asClass(), "intValue", "()I");
    if (checkException(env, "GetMethodID intValue")) return false;
    side.ready = true;
    return true;
}

int64_t registerHandler(std::shared_ptr<ProxyHandler> handler) {
    Registry& r = registry();
    const int64_t peer = ++r.lastPeer;
    std::lock_guard<std::mutex> lock(r.mutex);
    r.handlers.emplace(peer, std::move(handler));
    return peer;
}

void unregisterHandler(int64_t peer) {
    // Declared before the lock and so destroyed after it. A handler may own another proxy, whose
    // destructor comes back to this function and would lock the same mutex twice.
    std::shared_ptr<ProxyHandler> dropped;  // destroyed outside the lock
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = r.handlers.find(peer);
    // An unknown or already released peer is simply left alone.
    if (found == r.handlers.end()) return;
    dropped = std::move(found->second);
    r.handlers.erase(found);
}

// The Java object for `peer` implementing `interfaces`; the peer is released again on failure.
GlobalRef makeJavaObject(JNIEnv* env, int64_t peer, const std::vector<std::string>& interfaces) {
    JavaSide& side = javaSide();
    LocalFrame frame(env, static_cast<jint>(interfaces.size()) + 8);
    jobjectArray classes =
        env->NewObjectArray(static_cast<jsize>(interfaces.size()), side.classClass.asClass(), nullptr);
    // An empty result tells of failure at any step; create() and makeRunnable() then unregister
    // the peer.
    if (checkException(env, "NewObjectArray Class[]") || classes == nullptr) return {};
    for (size_t i = 0; i < interfaces.size(); ++i) {
        GlobalRef type = findClass(env, interfaces[i]);
        if (!type) return {};
        env->SetObjectArrayElement(classes, static_cast<jsize>(i), type.get());
        if (checkException(env, "SetObjectArrayElement Class[]")) return {};
    }
    jobject made = env->CallStaticObjectMethod(side.handlerClass.asClass(), side.create,
                                               static_cast<jlong>(peer), classes);
    if (checkException(env, "NativeInvocationHandler.create") || made == nullptr) return {};
    return GlobalRef(env, made);
}

}  // namespace

ProxyCall::ProxyCall(JNIEnv* env, const std::string& method, jobjectArray arguments)
    : environment(env), name(method), args(arguments) {
    // JNI needs a real array for GetArrayLength, so a null one is not asked.
    if (args) size = env->GetArrayLength(args);
}

jobject ProxyCall::at(int index) const {
    if (index < 0 || index >= size) {
        log().error("Java bridge: {} has no argument {}", name, index);
        return nullptr;
    }
    // The caller gets a local reference. Null can mean a bad index, a Java exception or an
    // argument that is itself null.
    jobject value = environment->GetObjectArrayElement(args, index);
    if (checkException(environment, "GetObjectArrayElement")) return nullptr;
    return value;
}

bool ProxyCall::boolAt(int index) const {
    jobject value = at(index);
    // Has to come before the type test, because JNI's IsInstanceOf answers true for null.
    if (value == nullptr) return false;
    JavaSide& side = javaSide();
    bool result = false;
    if (environment->IsInstanceOf(value, side.booleanClass.asClass())) {
        result = environment->CallBooleanMethod(value, side.booleanValue) == JNI_TRUE;
        if (checkException(environment, "Boolean.booleanValue")) result = false;
    } else {
        log().error("Java bridge: argument {} of {} is not a boolean", index, name);
    }
    // Released at once, so a handler reading many arguments does not pile up local references.
    environment->DeleteLocalRef(value);
    return result;
}

int32_t ProxyCall::intAt(int index) const {
    jobject value = at(index);
    if (value == nullptr) return 0;
    JavaSide& side = javaSide();
    int32_t result = 0;
    if (environment->IsInstanceOf(value, side.numberClass.asClass())) {
        // Any Number is accepted and narrowed by Java's rules: a Double 3.7 gives 3, a Long
        // 4294967297 gives 1.
        result = environment->CallIntMethod(value, side.intValue);
        if (checkException(environment, "Number.intValue")) result = 0;
    } else {
        log().error("Java bridge: argument {} of {} is not a number", index, name);
    }
    environment->DeleteLocalRef(value);
    return result;
}

std::string ProxyCall::stringAt(int index) const {
    jobject value = at(index);
    // A null argument reads as an empty text, with no message of its own.
    if (value == nullptr) return {};
    std::string result;
    if (environment->IsInstanceOf(value, javaSide().stringClass.asClass()))
        result = toString(environment, static_cast<jstring>(value));
    else
        log().error("Java bridge: argument {} of {} is not a text", index, name);
    environment->DeleteLocalRef(value);
    return result;
}

const char* JavaProxy::handlerClassName() {
    return SLIPSTREAM_JNI_HANDLER_CLASS;
}

std::shared_ptr<JavaProxy> JavaProxy::create(JNIEnv* env, const std::vector<std::string>& interfaces,
                                             ProxyHandler handler) {
    if (env == nullptr || !prepare(env)) return nullptr;
    const int64_t peer = registerHandler(std::make_shared<ProxyHandler>(std::move(handler)));
    // The handler is registered first because the Java object carries the peer number and may be
    // called as soon as it exists.
    GlobalRef object = makeJavaObject(env, peer, interfaces);
    if (!object) {
        unregisterHandler(peer);
        return nullptr;
    }
    return std::shared_ptr<JavaProxy>(new JavaProxy(peer, std::move(object)));
}

JavaProxy::~JavaProxy() {
    // The Java object may outlive this one; its later calls find no handler and are logged and
    // ignored. A call already running keeps its own share of the handler.
    unregisterHandler(peerId);
}

GlobalRef JavaProxy::makeRunnable(JNIEnv* env, std::function<void()> body) {
    if (env == nullptr || !prepare(env)) return {};
    // The peer number is known only after registering, so the one-shot body finds it here.
    auto peerBox = std::make_shared<std::atomic<int64_t>>(0);
    // exchange() lets just one caller through, even when two threads call run together.
    auto once = std::make_shared<std::atomic<bool>>(false);
    const int64_t peer = registerHandler(
        std::make_shared<ProxyHandler>([body = std::move(body), peerBox, once](const ProxyCall& call) {
            // Calls to other methods do not use up the single run. After the body, the handler
            // removes its own registry entry; the copy held by invokeNative() keeps this lambda
            // alive meanwhile.
            if (call.method() != "run" || once->exchange(true)) return;
            body();
            unregisterHandler(peerBox->load());
        }));
    // Stored before the Java object exists, so run cannot read the initial 0.
    peerBox->store(peer);
    GlobalRef object = makeJavaObject(env, peer, {"java/lang/Runnable"});
    if (!object) unregisterHandler(peer);
    return object;
}

size_t JavaProxy::liveHandlerCount() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Counts Runnables that have not run yet as well as live proxies.
    return r.handlers.size();
}

}  // namespace engine::jni
