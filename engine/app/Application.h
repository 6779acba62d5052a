// The running application: version, platform, quitting, opening an address, device id.
#pragma once

#include <functional>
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
    // Whether openURL would open it: an http, https or mailto address (any letter case) with no
    // spaces or control characters. `allowMail` false leaves only the web addresses.
    static bool isOpenableAddress(const std::string& url, bool allowMail = true);
    // The address as a quoted, escaped text, so a logged address cannot forge log lines.
    static std::string quotedForLog(const std::string& url);
    // A stable identifier of this device (machine id), never the raw secret: a hash of it.
    static std::string deviceUniqueIdentifier();
    // Whether the device has a network to reach the internet through: a carrier data network or a
    // local area network (on the desktop, any interface up besides loopback with an address).
    static bool internetReachable();
    // Replaces the check (a test without a network, say); an empty function restores the real one.
    static void setInternetReachableCheck(std::function<bool()> check);
};

}  // namespace engine
