/*
 * Receives the Java plug-in's callbacks through a proxy and turns each into a call on the game's
 * delegate. create binds the delegate to the proxy's handler, deliver picks the callback by its
 * method name and reads its arguments, and reach makes the final call if the delegate is still
 * listening. For queued callbacks that check happens when the action runs, not when it is queued,
 * so a delegate may go away in between. onShow skips the queue and calls reach on the thread that
 * delivered it.
 */
#include "game/ads/mediation/QuindarMediationListener.h"

#include "engine/core/Log.h"
#include "engine/jni/JavaProxy.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/ads/mediation/QuindarMediationDelegate.h"
#include "game/ads/mediation/QuindarMediationEvents.h"

#ifndef SLIPSTREAM_MEDIATION_LISTENER_INTERFACE
// JNI form of the interface name, with slashes; a build can define its own before this point.
#define SLIPSTREAM_MEDIATION_LISTENER_INTERFACE "com/quindar/mediation/MediationListener"
#endif

QuindarMediationListener::QuindarMediationListener(QuindarMediationDelegate* delegate,
                                                   std::shared_ptr<engine::jni::JavaProxy> made)
    : delegateObject(delegate), proxy(std::move(made)) {}

QuindarMediationListener::~QuindarMediationListener() = default;

std::unique_ptr<QuindarMediationListener> QuindarMediationListener::create(
    QuindarMediationDelegate* delegateObject) {
    // The handler captures the delegate pointer, not the QuindarMediationListener, so deliver
    // never touches this wrapper. The raw pointer may outlive its target, which is why reach looks
    // it up before use.
    auto made = engine::jni::JavaProxy::create(
        engine::jni::env(), {SLIPSTREAM_MEDIATION_LISTENER_INTERFACE},
        [delegateObject](const engine::jni::ProxyCall& call) { deliver(delegateObject, call); });
    if (!made) {
        engine::log().error("QuindarMediationListener: could not make the listener for {}",
                            SLIPSTREAM_MEDIATION_LISTENER_INTERFACE);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<QuindarMediationListener>(
        new QuindarMediationListener(delegateObject, std::move(made)));
}

void* QuindarMediationListener::javaObject() const {
    return proxy ? proxy->object() : nullptr;
}

namespace {

// A callback for a listener the game has let go is dropped, with a line in the log.
template <class Call>
void reach(QuindarMediationDelegate* delegate, Call&& call) {
    // The delegate pointer is only compared with the registered listeners until it is found among
    // them; d is the first point where it is dereferenced.
    if (!QuindarMediationDelegate::ifListening(delegate, [&](QuindarMediationDelegate& d) { call(d); }))
        engine::log().warn("QuindarMediationListener: a callback for a listener that has gone was dropped");
}

}  // namespace

void QuindarMediationListener::deliver(QuindarMediationDelegate* delegate,
                                       const engine::jni::ProxyCall& call) {
    const std::string& name = call.method();
    if (delegate == nullptr) {
        engine::log().warn("QuindarMediationListener: {} arrived before the game gave a listener", name);
        return;
    }
    // Arguments are read here, on the calling thread; the queued actions carry plain copies.
    using Events = QuindarMediationEvents;
    if (name == "onInit") {
        const bool state = call.boolAt(0);
        Events::QueueOnMainThread(
            [delegate, state] { reach(delegate, [&](auto& d) { d.OnMediationInit(state); }); });
    } else if (name == "onMediationTypeLoad") {
        const int32_t type = call.intAt(0);
        Events::QueueOnMainThread(
            [delegate, type] { reach(delegate, [&](auto& d) { d.OnMediationLoaded(type); }); });
    } else if (name == "onClose" || name == "onClick" || name == "onReward") {
        const int32_t type = call.intAt(0);
        std::string provider = call.stringAt(1);
        std::string extra = call.stringAt(2);
        // These callbacks share one signature, so a member pointer selects between them. The call
        // through it is still virtual and reaches the game's override.
        auto callback = name == "onClose"   ? &QuindarMediationDelegate::OnClose
                        : name == "onClick" ? &QuindarMediationDelegate::OnClick
                                            : &QuindarMediationDelegate::OnReward;
        Events::QueueOnMainThread(
            [delegate, callback, type, provider = std::move(provider), extra = std::move(extra)] {
                reach(delegate, [&](auto& d) { (d.*callback)(type, provider, extra); });
            });
    } else if (name == "onError") {
        // Here the text comes first and the type second, unlike the callbacks above, where the
        // type is argument 0.
        std::string description = call.stringAt(0);
        const int32_t type = call.intAt(1);
        std::string extra = call.stringAt(2);
        Events::QueueOnMainThread(
            [delegate, description = std::move(description), type, extra = std::move(extra)] {
                reach(delegate, [&](auto& d) { d.OnError(description, type, extra); });
            });
    } else if (name == "onShow") {
        const int32_t type = call.intAt(0);
        const std::string provider = call.stringAt(1);
        const std::string extra = call.stringAt(2);
        // Set before OnShow so the game can already read the new size in its handler. It is also
        // set when the delegate has gone, since reach checks that only afterwards.
        QuindarMediation::setBannerSize(static_cast<float>(call.intAt(3)), static_cast<float>(call.intAt(4)));
        reach(delegate, [&](auto& d) { d.OnShow(type, provider, extra); });
    } else {
        // A method name not matched above reads no arguments and queues nothing.
        engine::log().warn("QuindarMediationListener: unknown callback {} ignored", name);
    }
}
