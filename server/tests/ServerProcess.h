// The real hopisle-server program started by a test, and a small JSON client for it.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/types.h>
#include <string>
#include <vector>

namespace hopisle::server::test {

// Runs hopisle-server with the arguments (and "--port 0" unless a port is given); the request
// log goes to logFile. Started() is false when it did not print its first line in time.
class ServerProcess {
public:
    ServerProcess(std::vector<std::string> args, const std::string& logFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return _port > 0; }
    int Port() const { return _port; }
    const std::string& FirstLine() const { return _firstLine; }
    // SIGTERM, then the exit status (-1 when it did not exit by itself).
    int Stop();

private:
    pid_t _pid = -1;
    int _port = 0;
    std::string _firstLine;
};

// Runs the program to its end; returns the exit code with stdout and stderr in output.
int RunServerToEnd(const std::vector<std::string>& args, std::string& output);

struct Answer {
    int status = 0;   // 0: no answer at all
    nlohmann::json body;
    std::string raw;
    std::string contentType;
};

class Client {
public:
    explicit Client(int port, int timeoutSeconds = 10);
    Answer Call(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& token = "");
    Answer CallJson(const std::string& method, const std::string& path, const nlohmann::json& body,
                    const std::string& token = "") {
        return Call(method, path, body.dump(), token);
    }
    // Closes the kept-alive connection; the next call opens a new one.
    void HangUp() { _http.stop(); }

private:
    httplib::Client _http;
};

}   // namespace hopisle::server::test
