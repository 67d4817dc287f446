/*
 * Runs the real server binary as a child process and talks to it over loopback HTTP. The
 * constructor spawns it, then reads the child's first line of output to learn which port it
 * listens on; a test hands that port to a client for its requests. Stopping sends a signal and
 * reaps the child, and the destructor does it too, so a test that ends early leaves no server
 * behind. Runs that should end by themselves go through a separate function that gathers their
 * output.
 */
#include "server/tests/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace hopisle::server::test {

namespace {

// The pointers lead into the strings of args, so args must stay alive and unchanged until the
// spawn. The closing null marks the end of the list.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

}   // namespace

ServerProcess::ServerProcess(std::vector<std::string> args, const std::string& logFile) {
    bool hasPort = false;
    for (const auto& a : args) hasPort = hasPort || a == "--port";
    args.insert(args.begin(), HOPISLE_SERVER_BIN);
    if (!hasPort) args.insert(args.end(), {"--port", "0"});
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    auto argv = Argv(args);
    const int rc = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        _pid = -1;
        ::close(out[0]);
        return;
    }
    // The first line, within 20 s (a PostgreSQL store may take a moment to migrate).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string line;
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // Waiting in slices of 100 ms lets the loop look at the deadline even when the child
        // prints nothing.
        pollfd p{.fd = out[0], .events = POLLIN, .revents = 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        // The parent has closed its own write end, so a child that exits early gives end of file
        // here instead of a 20 s wait.
        if (::read(out[0], &c, 1) != 1) break;
        if (c == '\n') break;
        line += c;
    }
    ::close(out[0]);
    _firstLine = line;
    const auto colon = line.rfind(':');
    if (line.starts_with("listening on http://") && colon != std::string::npos) _port = std::atoi(line.c_str() + colon + 1);
}

ServerProcess::~ServerProcess() { Stop(); }

int ServerProcess::Stop() {
    // Covers a failed spawn and a second call, such as the destructor's after a test's own Stop().
    if (_pid <= 0) return -1;
    ::kill(_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {   // 20 s, then it is killed
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    return -1;
}

int RunServerToEnd(const std::vector<std::string>& args, std::string& output) {
    std::vector<std::string> all = args;
    all.insert(all.begin(), HOPISLE_SERVER_BIN);
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto argv = Argv(all);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return -1;
    }
    char buffer[4096];
    // Drains the pipe before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Client::Client(int port, int timeoutSeconds) : _http("127.0.0.1", port) {
    _http.set_keep_alive(true);
    _http.set_tcp_nodelay(true);
    _http.set_connection_timeout(timeoutSeconds);
    _http.set_read_timeout(timeoutSeconds);
    _http.set_write_timeout(timeoutSeconds);
}

Answer Client::Call(const std::string& method, const std::string& path, const std::string& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    // A method other than GET, PUT or POST is sent as DELETE; GET drops the body.
    httplib::Result result = method == "GET"    ? _http.Get(path.c_str(), headers)
                             : method == "PUT"  ? _http.Put(path.c_str(), headers, body, "application/json")
                             : method == "POST" ? _http.Post(path.c_str(), headers, body, "application/json")
                                                : _http.Delete(path.c_str(), headers, body, "application/json");
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.raw = result->body;
    answer.contentType = result->get_header_value("Content-Type");
    // With exceptions off, a page or picture gives a discarded value instead of throwing, and raw
    // still holds the bytes.
    answer.body = nlohmann::json::parse(answer.raw, nullptr, false);
    return answer;
}

}   // namespace hopisle::server::test
