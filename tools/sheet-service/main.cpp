// sheet-service: a local spreadsheet service for the game's remote configuration. It serves the
// documents of a folder (<name>.json each, at /<name>) and re-reads a document at every request, so
// an edited file retunes the next check of a running game. Faults can be switched on at start.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tools/sheet-service/SheetService.h"

namespace {
// A signal handler may do little more than store into a volatile sig_atomic_t, so it only raises
// this flag and main() does the stopping.
volatile std::sig_atomic_t interrupted = 0;
}

int main(int argc, char** argv) {
    CLI::App app{"Serves remote configuration documents to the game on this machine"};
    tools::SheetService::Options options;
    std::string folder, passFile;
    std::vector<std::string> faultSpecs;
    app.add_option("--folder", folder, "folder of <name>.json documents")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--pass-file", passFile, "file whose first line is the pass phrase the game sends")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--host", options.host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", options.port, "port (default 8765)")->default_val(8765);
    app.add_option("--delay-ms", options.delayMs, "length of the 'delay' fault")->default_val(1000);
    app.add_option("--slow-ms", options.slowDownloadMs, "length of the 'slow' download")->default_val(10000);
    app.add_option("--fault", faultSpecs,
                   "FAULT[:DOCUMENT[:ACTION]]; FAULT one of refuse delay 500 empty truncated malformed "
                   "missing-key slow redirect redirect-loop force");
    CLI11_PARSE(app, argc, argv);
    options.folder = folder;
    std::ifstream pass(passFile);
    std::getline(pass, options.passPhrase);
    // An empty phrase would make the service turn every document request away, so it is refused
    // here, before a port is opened.
    if (options.passPhrase.empty()) {
        std::fprintf(stderr, "%s: the first line holds no pass phrase\n", passFile.c_str());
        return 2;
    }

    tools::SheetService service(options);
    std::string error;
    if (!service.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The port is already open here, so a refuse fault closes it again at once. Leaving main()
    // early on an unknown name stops the service through its destructor.
    for (const std::string& spec : faultSpecs) {
        const auto first = spec.find(':');
        const auto second = first == std::string::npos ? std::string::npos : spec.find(':', first + 1);
        const auto fault = tools::faultNamed(spec.substr(0, first));
        if (!fault) {
            std::fprintf(stderr, "unknown fault \"%s\"\n", spec.c_str());
            return 2;
        }
        tools::FaultRule rule{*fault, {}, {}};
        // In "delay:cars:GetData" the colons are at 5 and 10, which gives cars and GetData. In
        // "delay:cars" second is npos, and the oversized count takes the rest of the text.
        // "500::GetData" leaves the document empty, which matches every document.
        if (first != std::string::npos) rule.document = spec.substr(first + 1, second - first - 1);
        if (second != std::string::npos) rule.action = spec.substr(second + 1);
        service.addFault(rule);
    }
    std::printf("serving %s at %s/<name>\n", folder.c_str(), service.baseUrl().c_str());
    // Flushed by hand, because output to a pipe or file could otherwise stay in the buffer while
    // the loop below waits.
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });
    // Polling means a signal is acted on within about 100 ms.
    while (interrupted == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    service.stop();
    return 0;
}
