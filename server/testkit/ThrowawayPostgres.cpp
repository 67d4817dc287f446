/*
 * Runs a private PostgreSQL cluster by calling the server's own command-line programs through the
 * shell. The constructor does the whole setup and records failure in _running and _why instead of
 * throwing, so callers check Running() first. NewDatabase then adds databases to the running
 * cluster, and the destructor stops it before deleting its folder. The programs' output goes to
 * log files in that folder, and the end of a log becomes part of _why when initdb or the start
 * fails.
 */
#include "server/testkit/ThrowawayPostgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace hopisle::server {

namespace {

namespace fs = std::filesystem;

// The newest installed server's programs, e.g. /usr/lib/postgresql/15/bin.
std::string FindBinaries() {
    // The environment variable wins over the search and is used as given, without checking that
    // initdb is there.
    if (const char* bin = std::getenv("HOPISLE_PG_BIN")) return bin;
    std::vector<fs::path> found;
    std::error_code ec;
    // With the error_code a missing folder gives an empty loop instead of an exception, and so an
    // empty result.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
    if (found.empty()) return {};
    // Compares the version folders as numbers, because as text "9" would sort after "15".
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
    });
    return found.back().string();
}

// Binds to port 0 so that the system picks a free port, then reads it back. Returns 0 when that
// fails. The socket is closed again, so the port is not reserved.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

std::string Tail(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

}   // namespace

ThrowawayPostgres::ThrowawayPostgres() { _running = Start(); }

// _folder can be set although the start failed, so removal does not depend on _running. The
// immediate stop skips the orderly shutdown, as the data is deleted next.
ThrowawayPostgres::~ThrowawayPostgres() {
    if (_running) Shell(_bin + "/pg_ctl -D " + _folder + "/data -m immediate -w stop");
    if (!_folder.empty()) {
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
}

int ThrowawayPostgres::Shell(const std::string& command) const {
    // The cd gives the command a working folder the user nobody can enter, which the caller's may
    // not be. The parts are joined without quotes, so paths and database names must be plain words
    // to the shell.
    const std::string line = "cd " + _folder + " && " + _asUser + command + " >>" + _folder + "/setup.log 2>&1";
    return std::system(line.c_str());
}

bool ThrowawayPostgres::Start() {
    _bin = FindBinaries();
    if (_bin.empty()) {
        _why = "no PostgreSQL server programs (Debian package postgresql) under /usr/lib/postgresql";
        return false;
    }
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
    // _folder is set only on success, which keeps the destructor from removing a folder never
    // made.
    std::string pattern = (fs::temp_directory_path() / "hopisle-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        _why = "cannot make a temporary folder";
        return false;
    }
    _folder = pattern;
    if (::geteuid() == 0) {
        // PostgreSQL will not run as root: hand the folder to "nobody" and run the cluster as it.
        if (std::system("command -v runuser >/dev/null 2>&1") != 0 ||
            std::system(("chown nobody " + _folder).c_str()) != 0) {
            _why = "running as root and cannot run the cluster as the user nobody (runuser)";
            return false;
        }
        _asUser = "runuser -u nobody -- ";
    }
    // Trust authentication lets the address from NewDatabase work without a password. The user
    // hopisle made here is the one createdb and that address name.
    if (Shell(_bin + "/initdb -D " + _folder + "/data -A trust -U hopisle -E UTF8 --no-sync") != 0) {
        _why = "initdb failed: " + Tail(_folder + "/setup.log");
        return false;
    }
    // A few tries: another program may take the free port between the check and the start.
    for (int attempt = 0; attempt < 3; ++attempt) {
        _port = FreePort();
        // Turning fsync off trades crash durability for speed, which suits data that is thrown
        // away.
        const std::string options = "-p " + std::to_string(_port) + " -k " + _folder +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
        // -w waits up to 30 seconds for the server to be ready, so success means it can be
        // connected to. The single quotes pass the options to pg_ctl as one argument.
        if (Shell(_bin + "/pg_ctl -D " + _folder + "/data -o '" + options + "' -l " + _folder +
                  "/postgres.log -w -t 30 start") == 0)
            return true;
    }
    _why = "the cluster did not start: " + Tail(_folder + "/postgres.log");
    return false;
}

std::string ThrowawayPostgres::NewDatabase(const std::string& name) {
    if (!_running) return {};
    if (Shell(_bin + "/createdb -h 127.0.0.1 -p " + std::to_string(_port) + " -U hopisle " + name) != 0) return {};
    return "postgresql://hopisle@127.0.0.1:" + std::to_string(_port) + "/" + name;
}

}   // namespace hopisle::server
