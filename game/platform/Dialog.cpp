// Native yes/no questions through the bridge's services.
#include "game/platform/Dialog.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeServices.h"
#include "game/platform/Bridge.h"

namespace Quindar {

// Asks the current services to show a two-button question and relays the answer to OnComplete of a
// shared dialog, which the callback's own copy of the pointer keeps alive.
std::shared_ptr<Dialog> Dialog::Create(const std::string& title, const std::string& message,
                                       const std::string& yes, const std::string& no) {
    auto dialog = std::make_shared<Dialog>();
    engine::NativeServices* native = Bridge::nativeServices();
    if (native == nullptr) {
        engine::log().warn("Dialog \"{}\" not shown: no native services are set", title);
        // Never null, so callers can add handlers unconditionally, but no answer will follow.
        return dialog;
    }
    native->showDialog({title, message, yes, no}, [dialog](engine::DialogButton button) {
        dialog->OnComplete(button == engine::DialogButton::First);
    });
    return dialog;
}

}  // namespace Quindar
