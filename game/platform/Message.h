// A native message box with the single button "Ok"; OnComplete runs when it closes.
#pragma once

#include <memory>
#include <string>

#include "game/platform/Callback.h"

namespace Quindar {

class Message {
public:
    // Shows the box through the bridge's native services; it stays alive until it closes.
    static std::shared_ptr<Message> Create(const std::string& title, const std::string& content);

    Callback<> OnComplete;
};

}  // namespace Quindar
