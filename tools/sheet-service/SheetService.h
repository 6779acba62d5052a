// A local spreadsheet service for development and tests: serves the three actions of the game's
// spreadsheet client (GetSpreadsheetId, CheckVersion, GetData) from a folder of documents, one file
// <name>.json per document at the address /<name>, and can be told to misbehave in every way the
// client must survive.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace tools {

enum class Fault {
    None,
    Refuse,         // the port stops listening: connections are refused
    Delay,          // the answer waits delayMs first
    Status500,      // HTTP 500 with a short text
    EmptyBody,      // 200 with no body
    TruncatedBody,  // the body stops half-way (the connection closes early)
    MalformedJson,  // 200 with text that is not JSON
    MissingKey,     // GetData: the document without "buildDate"
    SlowDownload,   // the body trickles out over slowDownloadMs
    Redirect,       // 302 to the same request once; the second hop answers normally
    RedirectLoop,   // 302 every time
    ForceUpdate,    // CheckVersion of an outdated copy answers forceUpdate true
};

// "refuse", "delay", "500", "empty", "truncated", "malformed", "missing-key", "slow", "redirect",
// "redirect-loop", "force"; unset for any other name.
std::optional<Fault> faultNamed(std::string_view name);

struct FaultRule {
    Fault fault = Fault::None;
    std::string document;  // empty: every document
    std::string action;    // empty: every action
};

class SheetService {
public:
    struct Options {
        std::filesystem::path folder;    // <name>.json documents: {"sheets", "version", "build", "buildDate"}
        std::string passPhrase;          // requests with another pass are refused with 403
        std::string host = "127.0.0.1";  // loopback unless told otherwise
        int port = 0;                    // 0: any free port
        int delayMs = 1000;
        int slowDownloadMs = 10000;
    };

    // What one request asked (the pass is never kept).
    struct Request {
        std::string document;
        std::string action;
        std::string device;
        std::string version;
        bool passAccepted = false;
    };

    explicit SheetService(Options options);
    ~SheetService();
    SheetService(const SheetService&) = delete;
    SheetService& operator=(const SheetService&) = delete;

    // Binds and serves on its own thread; false with the reason when the port cannot be bound.
    bool start(std::string& error);
    void stop();
    int port() const { return boundPort; }
    std::string baseUrl() const;

    void addFault(FaultRule rule);
    void clearFaults();

    std::vector<Request> requests() const;
    std::size_t requestCount(std::string_view action = {}) const;

private:
    bool listen(std::string& error);
    void halt();
    std::optional<Fault> faultFor(const std::string& document, const std::string& action) const;
    void setupRoutes();

    Options options;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<FaultRule> faults;  // guarded by mutex
    std::vector<Request> log;       // guarded by mutex
};

}  // namespace tools
