// The running application: version, platform, quitting, opening an address, device id.
#pragma once

#include <string>

namespace engine {

class Application {
public:
    Application() = delete;

    static const std::string& version();
    static std::string platform();  // "Linux", "Android", ...
    static void quit();
    static bool quitRequested();
    static void clearQuitRequest();
    // Opens an http(s) or mailto address with the desktop's opener, started with an argument
    // vector (never a shell). Returns false and logs when the address is refused or nothing ran.
    static bool openURL(const std::string& url);
    // A stable identifier of this device (machine id), never the raw secret: a hash of it.
    static std::string deviceUniqueIdentifier();
};

}  // namespace engine
