// hopisle-server: the game's companion web service (time, house ads, cloud save, leaderboard).
#include "server/src/CompanionServer.h"

#include <pthread.h>
#include <sys/resource.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace {

constexpr const char* kUsage = R"(usage: hopisle-server [options]
  --listen ADDR       address to listen on (default 127.0.0.1)
  --port N            port (default 8470; 0 picks a free one)
  --data-dir DIR      folder of the default database (default: the current folder)
  --db FILE|URL       a SQLite file (default DIR/hopisle-server.db) or postgresql://user@host:port/db
  --ads FILE          JSON map of house ads: name -> {"picture": "file.png", "androidurl": "https://...",
                      "iosurl": "...", "urlschemes": "..."}; pictures are read beside the file
                      (default: two ads of our own)
  --public-url URL    base of the picture addresses handed out (default http://LISTEN:PORT)
  --threads N         connections served at once (default 256)
  --help              this text
The first line on stdout is "listening on http://HOST:PORT".
)";

// Exit code 2 marks a bad command line, while main returns 1 when the server itself fails.
[[noreturn]] void Refuse(const std::string& why) {
    std::cerr << "hopisle-server: " << why << " (see --help)\n";
    std::exit(2);
}

// Accepts the text only if stoi consumed all of it and the value lies within low and high, both
// included.
int Number(const std::string& flag, const std::string& text, int low, int high) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // stoi throws for text without a number and for one too large for int. Zero used
        // characters then fail the length comparison below, so both cases get the same message as
        // a value out of range.
        used = 0;
    }
    if (used != text.size() || text.empty() || value < low || value > high)
        Refuse(flag + " takes a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" + text +
               "\"");
    return value;
}

}   // namespace

int main(int argc, char** argv) {
    hopisle::server::ServerOptions options;
    std::string dataDir = ".";
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only, so a database URL may itself contain '=' after that point.
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            return 0;
        }
        const bool known = flag == "--listen" || flag == "--port" || flag == "--db" || flag == "--data-dir" ||
                           flag == "--ads" || flag == "--public-url" || flag == "--threads";
        // Checked before a value is fetched, so a mistyped last option is reported as unknown and
        // not as lacking a value.
        if (!known) Refuse("unknown option " + flag);
        if (!inlineValue) {
            if (i + 1 >= argc) Refuse(flag + " needs a value");
            value = argv[++i];
        }
        // Catches both "--port=" and an empty separate argument.
        if (value.empty()) Refuse(flag + " needs a value");
        // A repeated option overwrites the earlier one, so the last wins.
        if (flag == "--listen") options.listen = value;
        if (flag == "--port") options.port = Number(flag, value, 0, 65535);
        if (flag == "--db") options.db = value;
        if (flag == "--data-dir") dataDir = value;
        if (flag == "--ads") options.adsFile = value;
        if (flag == "--public-url") {
            if (!value.starts_with("http://") && !value.starts_with("https://"))
                Refuse("--public-url must start with http:// or https://");
            options.publicUrl = value;
        }
        if (flag == "--threads") options.threads = Number(flag, value, 1, 4096);
    }
    // Resolved after the loop so that the order of the options does not matter. With --db given,
    // --data-dir has no effect here and no folder is made.
    if (options.db.empty()) {
        std::error_code ec;
        // The error_code form reports a failure without throwing, as this runs outside the try
        // block below.
        std::filesystem::create_directories(dataDir, ec);
        options.db = (std::filesystem::path(dataDir) / "hopisle-server.db").string();
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; the others never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the signal mask, so the block must be in place before the server or the
    // stopper starts any. sigwait also needs the signals blocked, or their default action could
    // end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed would otherwise kill the process. Ignored, the
    // write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    // Every open connection costs a socket and database files; the usual soft limit of 1024 is
    // too few for a full thread pool.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. If either call
    // fails, the server goes on with the limit it has.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    try {
        hopisle::server::CompanionServer server(options);
        // The returned port is the one printed, which matters for --port 0, where the real number
        // is known only after binding.
        const int port = server.Bind();
        // A colon marks an IPv6 address, which a URL needs in brackets: "::1" prints as "[::1]".
        // The endl flushes, so a program reading the output through a pipe gets the line at once.
        const bool v6 = options.listen.find(':') != std::string::npos;
        std::cout << "listening on http://" << (v6 ? "[" + options.listen + "]" : options.listen) << ":" << port
                  << std::endl;
        // Sleeps in sigwait until a stop signal arrives, then calls Stop from ordinary thread
        // context, where the limits on signal handlers do not apply.
        std::thread stopper([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        server.Run();
        // Run also ends when listening fails; wake the stopper so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
        // The stopper holds a reference to server, so it must finish before server is destroyed.
        // When Run ended by itself, Stop is called after Run has returned.
        stopper.join();
    } catch (const std::exception& e) {
        std::cerr << "hopisle-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
