// Native message boxes through the bridge's services.
#include "game/platform/Message.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeServices.h"
#include "game/platform/Bridge.h"

namespace Quindar {

// Shows a one-button box through the current services and runs OnComplete from their callback,
// whose captured pointer keeps the message alive.
std::shared_ptr<Message> Message::Create(const std::string& title, const std::string& content) {
    auto message = std::make_shared<Message>();
    engine::NativeServices* native = Bridge::nativeServices();
    if (native == nullptr) {
        engine::log().warn("Message \"{}\" not shown: no native services are set", title);
        // Callers still get a usable object, but OnComplete will not run.
        return message;
    }
    native->showMessageBox(title, content, "Ok", [message] { message->OnComplete(); });
    return message;
}

}  // namespace Quindar
