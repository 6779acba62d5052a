// The curl side of web requests: one worker thread drives a curl multi handle; requests are handed
// over under a lock and report back through their own done flag.
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <cctype>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool isWebAddress(const std::string& url) {
    const auto startsWith = [&url](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

// The worker: owns the curl multi handle and every easy handle; the main thread only queues.
class WebTransfers {
public:
    static WebTransfers& instance() {
        static WebTransfers transfers;
        return transfers;
    }

    void submit(std::shared_ptr<WebRequest> request) {
        {
            std::lock_guard lock(mutex);
            queued.push_back(std::move(request));
            ++count;
            // The thread starts with the first request, and under the lock, so two callers cannot
            // both start one.
            if (!worker.joinable()) worker = std::thread([this] { run(); });
        }
        // Cuts short the worker's wait in curl_multi_poll, so the request need not sit out the 50
        // ms.
        if (multi != nullptr) curl_multi_wakeup(multi);
    }

    std::size_t inFlight() {
        std::lock_guard lock(mutex);
        return count;
    }

    ~WebTransfers() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (multi != nullptr) curl_multi_wakeup(multi);
        // After the join no other thread touches the active transfers, so they can be taken apart
        // here. Requests still active or queued are finished as "aborted", so a waiting holder
        // sees them end.
        if (worker.joinable()) worker.join();
        for (auto& [easy, transfer] : active) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            transfer.request->finish(0, "aborted");
        }
        for (auto& request : queued)
            request->finish(0, "aborted");
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

private:
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    WebTransfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        // A few connections per host at a time, the rest wait their turn: a burst of requests at
        // start-up must not overrun a small server's queue of pending connections.
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    }

    // Counts the bytes really received, which also catches an answer that announced no length.
    // With a cap of 1000, 900 bytes held and 200 arriving make 1100 and stop the transfer; exactly
    // 1000 is accepted.
    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string& body = transfer->request->body;
        if (body.size() + bytes > transfer->request->options.maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;  // curl stops with a write error
        }
        body.append(data, bytes);
        return bytes;
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<Transfer*>(user);
        // A non-zero answer makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which
        // complete() reports as "aborted".
        return transfer->request->abortRequested.load(std::memory_order_acquire) ? 1 : 0;
    }

    void begin(std::shared_ptr<WebRequest> request) {
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            request->finish(0, "the transfer could not be set up");
            // complete() will not run for this request, so the count is lowered here.
            finished();
            return;
        }
        // The map entry is made before the options are set because curl keeps raw pointers to it
        // and its error buffer. An unordered_map does not move its elements when it grows, so they
        // hold until complete() erases the entry.
        auto [slot, inserted] = active.emplace(easy, Transfer{std::move(request)});
        Transfer& transfer = slot->second;
        const WebRequest& r = *transfer.request;
        curl_easy_setopt(easy, CURLOPT_URL, r.address.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps curl from using signals for time-outs, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is held to the same schemes as the first address, so a server cannot send the
        // transfer on to a file address, for example.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, r.options.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.options.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.options.totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Lets curl refuse an answer by its announced length before the body is read; write()
        // enforces the same cap as data arrives.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        // Curl calls the progress function only when this is 0; without it abort() would go
        // unnoticed.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebTransfers::progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "slipstream");
        curl_multi_add_handle(multi, easy);
    }

    void complete(CURL* easy, CURLcode code) {
        auto found = active.find(easy);
        if (found == active.end()) return;
        Transfer& transfer = found->second;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        // Tested first because stopping in write() reaches here as a general write error, which
        // would hide the real reason.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            error = "the answer is larger than " + std::to_string(transfer.request->options.maxBodyBytes) +
                    " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            error = "aborted";
        } else if (code != CURLE_OK) {
            // Curl's own text is more detailed but may be empty, so the general text for the code
            // stands in.
            error = transfer.errorBuffer[0] != '\0' ? std::string(transfer.errorBuffer)
                                                    : curl_easy_strerror(code);
        } else if (status < 200 || status > 299) {
            // An HTTP failure keeps its status: a 404 gives the error "HTTP 404" and status 404.
            error = "HTTP " + std::to_string(status);
        }
        // A failed request shows no partial or error-page text.
        if (!error.empty()) transfer.request->body.clear();
        // The handle must leave the multi handle before it is freed, and both steps come before
        // the erase, while curl's pointers into the entry still hold.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        // Erasing the entry destroys its reference, so the request is moved out to stay alive for
        // finish().
        std::shared_ptr<WebRequest> request = std::move(transfer.request);
        active.erase(found);
        request->finish(status, std::move(error));
        // Lowered after finish(), so a request no longer counted as in flight is already done.
        finished();
    }

    void finished() {
        std::lock_guard lock(mutex);
        --count;
    }

    void run() {
        for (;;) {
            std::vector<std::shared_ptr<WebRequest>> starting;
            {
                std::lock_guard lock(mutex);
                // Requests still queued stay there for the destructor to finish.
                if (stopping) return;
                // The swap keeps the lock short and lets begin() run without it; begin() may call
                // finished(), which takes the same mutex and would deadlock.
                starting.swap(queued);
            }
            for (auto& request : starting)
                begin(std::move(request));
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE) complete(message->easy_handle, message->data.result);
            // Aborted transfers are noticed by the progress call-back, which curl runs at least
            // this often while a transfer waits.
            curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        }
    }

    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::shared_ptr<WebRequest>> queued;  // guarded by mutex
    std::size_t count = 0;                            // guarded by mutex: queued + active
    bool stopping = false;                            // guarded by mutex
    std::unordered_map<CURL*, Transfer> active;       // worker thread only
    std::thread worker;
};

WebRequest::WebRequest(std::string url, const WebRequestOptions& requestOptions)
    : address(std::move(url)), options(requestOptions) {}

WebRequest::~WebRequest() = default;

void WebRequest::finish(long status, std::string error) {
    statusCode = status;
    errorText = std::move(error);
    // Stored last, with release order: a thread that sees isDone() true also sees the status,
    // error and body written before it. The result must not change after this.
    done.store(true, std::memory_order_release);
}

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, const WebRequestOptions& options) {
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<WebRequest> request(new WebRequest(url, options));
    if (!isWebAddress(url)) {
        // The request comes back already done, with no worker involved, so callers handle it like
        // any other failure.
        request->finish(0, url.empty() ? "no service address is set" : "not an http or https address");
        return request;
    }
    WebTransfers::instance().submit(request);
    return request;
}

std::size_t WebRequest::inFlight() {
    return WebTransfers::instance().inFlight();
}

WaitUntil untilDone(std::shared_ptr<WebRequest> request) {
    // The condition shares ownership, keeping the request alive while the routine waits. A null
    // request counts as done, so the wait ends rather than hanging.
    return WaitUntil{[request = std::move(request)] { return request == nullptr || request->isDone(); }};
}

}  // namespace engine
