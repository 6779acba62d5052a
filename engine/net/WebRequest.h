// Web GET requests that never hold up a frame: libcurl runs every transfer on one worker thread,
// and the main thread polls a request once a frame (a routine waits with untilDone).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

struct WebRequestOptions {
    long connectTimeoutMs = 3000;          // giving up on a host that does not answer
    long totalTimeoutMs = 20000;           // the whole transfer, redirects included
    long maxRedirects = 3;                 // followed redirects; one more is an error
    std::size_t maxBodyBytes = 4u << 20u;  // a larger answer is cut off and reported as an error
};

// One GET. Its result is read on the main thread once isDone() is true; until then it changes only
// on the worker thread. The worker keeps a request alive until its transfer ends; abort() ends it early.
class WebRequest {
public:
    // Starts the transfer at once. An address that is not http:// or https:// fails without any
    // network work (the error says why); https peers and host names are always verified.
    static std::shared_ptr<WebRequest> get(const std::string& url, const WebRequestOptions& options = {});

    bool isDone() const { return done.load(std::memory_order_acquire); }
    // A transfer error: no connection, a time-out, too many redirects, an answer over the size
    // cap, or an HTTP status outside 200-299. Empty on success. Valid once isDone().
    const std::string& error() const { return errorText; }
    bool hasError() const { return !errorText.empty(); }
    long status() const { return statusCode; }  // 0 when no answer came
    const std::string& text() const { return body; }
    // The address it was made with; it may hold secrets, so log it only through a mask.
    const std::string& url() const { return address; }

    // Stops the transfer (it then reports "aborted"); harmless once done.
    void abort() { abortRequested.store(true, std::memory_order_release); }

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Transfers running or queued on the worker; for tests and the shutdown log.
    static std::size_t inFlight();

private:
    friend class WebTransfers;
    WebRequest(std::string url, const WebRequestOptions& options);
    void finish(long status, std::string error);

    std::string address;
    WebRequestOptions options;
    std::string body;
    std::string errorText;
    long statusCode = 0;
    std::atomic<bool> done{false};
    std::atomic<bool> abortRequested{false};
};

// A routine waits for a transfer with `co_await engine::untilDone(request);`.
WaitUntil untilDone(std::shared_ptr<WebRequest> request);

}  // namespace engine
