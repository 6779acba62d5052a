/*
 * Answers HTTP requests for JSON documents from a folder and spoils the answers on purpose, as a
 * list of fault rules asks. listen() builds a fresh httplib server on its own thread; halt() takes
 * it down but leaves the port number, so a refused port can reopen at the same address. Each
 * request is logged, checked for the pass phrase, matched to at most one fault and then answered.
 * Handlers run on server threads, so rules and log are used under the mutex, and long waits watch
 * the stopping flag.
 */
#include "tools/sheet-service/SheetService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

namespace tools {

namespace {

constexpr std::pair<std::string_view, Fault> faultNames[] = {
    {"refuse", Fault::Refuse},           {"delay", Fault::Delay},
    {"500", Fault::Status500},           {"empty", Fault::EmptyBody},
    {"truncated", Fault::TruncatedBody}, {"malformed", Fault::MalformedJson},
    {"missing-key", Fault::MissingKey},  {"slow", Fault::SlowDownload},
    {"redirect", Fault::Redirect},       {"redirect-loop", Fault::RedirectLoop},
    {"force", Fault::ForceUpdate},
};

std::optional<std::string> readDocument(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Comparison of the pass phrase in time that does not depend on where they differ.
bool samePhrase(const std::string& a, const std::string& b) {
    // A difference in length already decides the result, yet the loop still runs over all of a,
    // wrapping round b. An empty b never matches, so without a configured phrase every document
    // request gets 403.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i % (b.empty() ? 1 : b.size())]);
    return difference == 0 && !b.empty();
}

}  // namespace

std::optional<Fault> faultNamed(std::string_view name) {
    for (const auto& [known, fault] : faultNames)
        if (known == name) return fault;
    return std::nullopt;
}

SheetService::SheetService(Options serviceOptions) : options(std::move(serviceOptions)) {}

SheetService::~SheetService() {
    stop();
}

std::string SheetService::baseUrl() const {
    return "http://" + options.host + ":" + std::to_string(boundPort);
}

bool SheetService::start(std::string& error) {
    stopping = false;
    return listen(error);
}

bool SheetService::listen(std::string& error) {
    server = std::make_unique<httplib::Server>();
    // One request per connection: a stop never waits for an idle keep-alive connection to time out.
    server->set_keep_alive_max_count(1);
    setupRoutes();
    // A port won earlier beats the option: with options.port 0 and a first bind that gave 50123,
    // listening again after a refuse fault returns to 50123.
    const int port = boundPort != 0 ? boundPort : options.port;
    if (port == 0) {
        boundPort = server->bind_to_any_port(options.host);
    } else {
        boundPort = server->bind_to_port(options.host, port) ? port : -1;
    }
    if (boundPort <= 0) {
        error = "cannot listen on " + options.host + ":" + std::to_string(port);
        boundPort = 0;
        return false;
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    // Waits for the accept loop, so that a halt() straight after start() finds a running server to
    // stop and its join can end.
    while (!server->is_running() && thread.joinable())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void SheetService::halt() {
    // The thread uses the server until join() returns, so the object may be freed only after that.
    // boundPort is left alone for the next listen().
    if (server) server->stop();
    if (thread.joinable()) thread.join();
    server.reset();
}

void SheetService::stop() {
    // Set before halt(), whose join waits for requests in progress: delayed and slow answers see
    // the flag within about 10 ms.
    stopping = true;
    halt();
}

void SheetService::addFault(FaultRule rule) {
    bool refuse = rule.fault == Fault::Refuse;
    {
        // The lock ends before halt(), which waits for handlers that take the same mutex; holding
        // it across the join could deadlock.
        std::lock_guard lock(mutex);
        faults.push_back(std::move(rule));
    }
    if (refuse) halt();  // a closed port refuses every connection
}

void SheetService::clearFaults() {
    bool refused = false;
    {
        std::lock_guard lock(mutex);
        for (const FaultRule& rule : faults)
            refused = refused || rule.fault == Fault::Refuse;
        faults.clear();
    }
    std::string error;
    // Reopens the port only if a refuse rule was removed; without the stopping test, clearing
    // faults would revive a service that stop() had ended.
    if (refused && !server && !stopping) listen(error);
}

std::vector<SheetService::Request> SheetService::requests() const {
    std::lock_guard lock(mutex);
    return log;
}

std::size_t SheetService::requestCount(std::string_view action) const {
    std::lock_guard lock(mutex);
    std::size_t count = 0;
    // An empty action counts every logged request, those answered with 403 included, as logging
    // comes before the pass check.
    for (const Request& request : log)
        if (action.empty() || request.action == action) ++count;
    return count;
}

std::optional<Fault> SheetService::faultFor(const std::string& document, const std::string& action) const {
    std::lock_guard lock(mutex);
    // Searches from the newest rule back, so later rules win: after "delay" for every document and
    // then "500" for cars, cars gets 500 and the others still get the delay.
    for (auto it = faults.rbegin(); it != faults.rend(); ++it)
        if ((it->document.empty() || it->document == document) &&
            (it->action.empty() || it->action == action))
            return it->fault;
    return std::nullopt;
}

void SheetService::setupRoutes() {
    // The pattern takes neither dots nor slashes, so the name stays a single file name once .json
    // is added.
    server->Get(R"(/([A-Za-z0-9_\-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string document = req.matches[1];
        Request seen{document, req.get_param_value("action"), req.get_param_value("device"),
                     req.get_param_value("version"),
                     samePhrase(req.get_param_value("pass"), options.passPhrase)};
        {
            std::lock_guard lock(mutex);
            log.push_back(seen);
        }
        if (!seen.passAccepted) {
            res.status = 403;
            res.set_content("wrong pass phrase", "text/plain");
            return;
        }
        const Fault fault = faultFor(document, seen.action).value_or(Fault::None);
        if (fault == Fault::Delay) {
            for (int waited = 0; waited < options.delayMs && !stopping; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The target repeats the parameters, encoded again because httplib has decoded them, and
        // adds hop=1. A plain redirect lets the marked request through, the loop does not;
        // skipping the old hop keeps the address from growing.
        if (fault == Fault::RedirectLoop || (fault == Fault::Redirect && !req.has_param("hop"))) {
            std::string target = req.path + "?hop=1";
            for (const auto& [key, value] : req.params)
                if (key != "hop") target += "&" + key + "=" + httplib::detail::encode_query_param(value);
            res.set_redirect(target);
            return;
        }
        if (fault == Fault::Status500) {
            res.status = 500;
            res.set_content("the service failed", "text/plain");
            return;
        }
        if (fault == Fault::EmptyBody) {
            res.set_content("", "application/json");
            return;
        }
        if (fault == Fault::MalformedJson) {
            res.set_content("{\"sheets\": {oops", "application/json");
            return;
        }
        const auto text = readDocument(options.folder / (document + ".json"));
        if (!text) {
            res.status = 404;
            res.set_content("no document " + document, "text/plain");
            return;
        }
        std::string body;
        if (seen.action == "GetSpreadsheetId") {
            body = nlohmann::json{{"id", document}}.dump();
        } else if (seen.action == "CheckVersion") {
            // Parsed without exceptions: broken JSON or a version that is not text counts as "".
            // Any inequality means an update, so a copy at "7" must also update to a served "6".
            const auto parsed = nlohmann::json::parse(*text, nullptr, false);
            const std::string served =
                parsed.is_object() && parsed.contains("version") && parsed["version"].is_string()
                    ? parsed["version"].get<std::string>()
                    : std::string();
            const bool mustUpdate = served != seen.version;
            body = nlohmann::json{{"mustUpdate", mustUpdate},
                                  {"forceUpdate", mustUpdate && fault == Fault::ForceUpdate}}
                       .dump();
        } else if (seen.action == "GetData") {
            body = *text;
            if (fault == Fault::MissingKey) {
                auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
                if (parsed.is_object()) parsed.erase("buildDate");
                body = parsed.dump();
            }
        } else {
            res.status = 400;
            res.set_content("unknown action", "text/plain");
            return;
        }
        if (fault == Fault::TruncatedBody) {
            // The full length is announced but half is sent: of 1000 promised bytes 500 arrive,
            // and the false return ends the transfer.
            const size_t full = body.size();
            res.set_content_provider(full, "application/json",
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) sink.write(body.data(), body.size() / 2);
                                         return false;  // the connection closes half-way
                                     });
            return;
        }
        if (fault == Fault::SlowDownload) {
            // httplib calls the provider again with a growing offset until the whole length is
            // out. Pieces are rounded up: 1005 bytes make nine of 101 and a last one of 96. At
            // 10000 ms each piece waits 1000 ms first.
            const int total = options.slowDownloadMs;
            res.set_content_provider(body.size(), "application/json",
                                     [this, body, total](size_t offset, size_t, httplib::DataSink& sink) {
                                         // Ten pieces, one every tenth of the download time.
                                         const size_t piece = std::max<size_t>(1, (body.size() + 9) / 10);
                                         for (int waited = 0; waited < total / 10 && !stopping; waited += 10)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                         if (stopping) return false;
                                         sink.write(body.data() + offset,
                                                    std::min(piece, body.size() - offset));
                                         return true;
                                     });
            return;
        }
        res.set_content(body, "application/json");
    });
}

}  // namespace tools
