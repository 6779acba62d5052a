/*
 * Answers questions about the program and its device, and starts the desktop's opener for
 * addresses. The quit request and the replacement network check are process-wide variables without
 * a lock. quit() ends nothing by itself: it raises a flag that stands until clearQuitRequest().
 * openURL() passes each address through isOpenableAddress() before it starts a process, and logs
 * refused ones through quotedForLog().
 */
#include "engine/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"

// Handed to posix_spawnp so that the opener inherits this process's environment.
extern char** environ;

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {
namespace {
std::function<bool()> reachableCheck;
}  // namespace

// Looks only at local interfaces and sends nothing, so true does not mean that any server answers.
// One interface that is up, running and not loopback is enough; if the list cannot be read the
// answer is false.
bool Application::internetReachable() {
    if (reachableCheck) return reachableCheck();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next)
        reachable = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
                    !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return reachable;
}

void Application::setInternetReachableCheck(std::function<bool()> check) {
    reachableCheck = std::move(check);
}

namespace {
bool quitFlag = false;
}

const std::string& Application::version() {
    static const std::string text = "0.1.0";
    return text;
}

// Android is tested first because its compilers define __linux__ as well.
std::string Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#else
    return "Desktop";
#endif
}

void Application::quit() {
    quitFlag = true;
}
bool Application::quitRequested() {
    return quitFlag;
}
void Application::clearQuitRequest() {
    quitFlag = false;
}

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool startsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

// Only the scheme and the characters are checked; the rest of the address is not parsed.
bool Application::isOpenableAddress(const std::string& url, bool allowMail) {
    const bool scheme = startsWithIgnoringCase(url, "https://") || startsWithIgnoringCase(url, "http://") ||
                        (allowMail && startsWithIgnoringCase(url, "mailto:"));
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c)) || c == ' ';
    });
    return scheme && clean;
}

std::string Application::quotedForLog(const std::string& url) {
    // Invalid UTF-8 is replaced; by default dump() would throw on it.
    return nlohmann::json(url).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Application::openURL(const std::string& url) {
    if (!isOpenableAddress(url)) {
        log().warn(
            "Refused to open address {}: only http, https and mailto addresses without spaces are opened",
            quotedForLog(url));
        return false;
    }
    const char* opener = "xdg-open";
    // The address is one whole argument, and the list must end with a null pointer.
    char* argv[] = {const_cast<char*>(opener), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH and returns the error number itself rather than setting errno. Success means
    // that the opener started, not that it showed the address.
    const int rc = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log().warn("Could not start {} to open an address: error {}", opener, rc);
        return false;
    }
    // The opener may run for a while (a browser it starts can stay its child): a thread of its own
    // waits for it, so it leaves no zombie and the frame never waits.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::string Application::deviceUniqueIdentifier() {
    std::string machineId;
    std::ifstream in("/etc/machine-id");
    std::getline(in, machineId);
    // A missing or empty file lands here too, so all such devices share one identifier.
    if (machineId.empty()) machineId = "unknown-device";
    // The identifier rests on this prefix and on std::hash; changing either gives every device a
    // new one. It is padded to 16 hex digits, so 255 would end a row of zeros as "ff".
    const size_t h = std::hash<std::string>{}("slipstream:" + machineId);
    return fmt::format("{:016x}", h);
}

}  // namespace engine
