// The Java-side listener of the mediation service's native plug-in: a proxy implementing the
// plug-in's listener interface. Its callbacks come on the plug-in's own threads; each is queued
// for the main thread through QuindarMediationEvents, except the show callback, which sets
// QuindarMediation's bannerSize and reaches the game's listener at once: while a full-screen ad
// covers the app the main thread's frames may stand still, and the game must know before then.
#pragma once

#include <memory>

namespace engine::jni {
class JavaProxy;
class ProxyCall;
}  // namespace engine::jni

class QuindarMediationDelegate;

class QuindarMediationListener {
public:
    // Makes the Java object; null when the Java side is missing a piece (logged).
    static std::unique_ptr<QuindarMediationListener> create(QuindarMediationDelegate* delegateObject);
    ~QuindarMediationListener();

    // The Java object to hand to the plug-in (a jobject, valid while this listener lives).
    void* javaObject() const;

    // One callback of the plug-in, on the thread that made it.
    static void deliver(QuindarMediationDelegate* delegateObject, const engine::jni::ProxyCall& call);

    QuindarMediationDelegate* const delegateObject;

private:
    QuindarMediationListener(QuindarMediationDelegate* delegate,
                             std::shared_ptr<engine::jni::JavaProxy> made);
    std::shared_ptr<engine::jni::JavaProxy> proxy;
};
