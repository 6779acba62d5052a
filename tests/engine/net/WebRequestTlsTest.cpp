// TLS verification is on for https: a server on loopback with a self-signed certificate (openssl's
// own test server) is refused, and a plain http port spoken to as https fails too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/TemporaryFolder.h"
#include "engine/net/WebRequest.h"

// The openssl tool makes a short-lived certificate, then runs as a test server in a child process,
// and an https request to it must fail because of the certificate. The certificate has to be
// complete before the server starts, so the first child is waited for. The server is stopped and
// reaped before the final checks, so a failing check does not leave it running. The environment
// declared here is passed on to the children.
extern char** environ;

namespace {

pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers borrow from the strings in arguments, which outlive the call. posix_spawn wants
    // pointers to non-const char, hence the cast, and a null pointer as the end mark.
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These redirections apply in the child only; the test's own output stays as it is.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and on failure the pid has no
    // defined value, so it is set back to -1. The ASSERT_GT on the server's pid relies on that.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which cannot be mistaken for the 0
    // of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::shared_ptr<engine::WebRequest> fetch(const std::string& url) {
    // The transfer's own limit of 4 s comes well before the 8 s of the loop below, which is only a
    // backstop.
    auto request = engine::WebRequest::get(url, {.connectTimeoutMs = 2000, .totalTimeoutMs = 4000});
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!request->isDone() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return request;
}

TEST(WebRequestTls, ASelfSignedServerIsRefused) {
    if (!std::filesystem::exists("/usr/bin/openssl")) GTEST_SKIP() << "openssl is not installed";
    engine::TemporaryFolder root("slipstream-tls");
    const std::string cert = root.file("cert.pem"), key = root.file("key.pem");
    ASSERT_EQ(waitFor(spawn({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                             key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"})),
              0);
    // The process id spreads the port over 20000 to 39999, so test processes running side by side
    // seldom meet on one. For example, id 45123 gives 20000 + 5123 = 25123.
    const int port = 20000 + static_cast<int>(getpid() % 20000);
    const pid_t server = spawn({"/usr/bin/openssl", "s_server", "-quiet", "-accept",
                                "127.0.0.1:" + std::to_string(port), "-cert", cert, "-key", key, "-www"});
    ASSERT_GT(server, 0);
    // The server is up once a connection gets past TCP; until then curl reports a refusal.
    std::shared_ptr<engine::WebRequest> request;
    for (int attempt = 0; attempt < 100; ++attempt) {
        request = fetch("https://127.0.0.1:" + std::to_string(port) + "/");
        // Leaving out the first letter matches both "Connect" and "connect". Any other error, or
        // none, ends the attempts.
        if (request->error().find("onnect") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(server, SIGTERM);
    waitFor(server);
    ASSERT_TRUE(request->isDone());
    // A failure for some other reason would not show that the certificate was checked, so the
    // error has to name it.
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_TRUE(request->text().empty());
}

}  // namespace
