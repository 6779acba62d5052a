// sheet-documents: makes the seven remote configuration documents from a data folder and writes the
// game's shipped copies (.bytes) and/or a folder of plain documents for tools/sheet-service.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "content/RemoteDocuments.h"
#include "tools/sheet-documents/ShippedDocuments.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes the remote configuration documents made from data/"};
    std::string dataDir = "data", bytesDir, jsonDir;
    app.add_option("--data", dataDir, "the data folder to read (default: data)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--bytes", bytesDir, "write <name>.bytes here (the game's data/GoogleSpreadSheets)");
    app.add_option("--json", jsonDir, "write <name>.json here (a folder for tools/sheet-service)");
    CLI11_PARSE(app, argc, argv);
    if (bytesDir.empty() && jsonDir.empty()) {
        std::fprintf(stderr, "nothing to write: give --bytes and/or --json\n");
        return 2;
    }
    const auto made = content::RemoteDocuments::fromDataFolder(dataDir);
    if (!made.ok()) {
        std::fprintf(stderr, "%s\n", made.error.c_str());
        return 1;
    }
    std::string error;
    if (!tools::writeDocuments(made.documents, bytesDir, jsonDir, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const auto& document : made.documents)
        std::printf("%s\n", document.dataName.c_str());
    return 0;
}
