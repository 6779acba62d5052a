// A native yes/no question. The caller adds its handler to OnComplete of the returned dialog; the
// answer is true for the first (yes) button and false for every other way the dialog closed.
#pragma once

#include <memory>
#include <string>

#include "game/platform/Callback.h"

namespace Quindar {

class Dialog {
public:
    // Shows the dialog through the bridge's native services. The dialog stays alive until it is
    // answered, even if the caller drops the returned pointer.
    static std::shared_ptr<Dialog> Create(const std::string& title, const std::string& message,
                                          const std::string& yes, const std::string& no);

    Callback<bool> OnComplete;
};

}  // namespace Quindar
