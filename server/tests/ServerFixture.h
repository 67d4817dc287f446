// A fresh server per test on loopback: a temporary folder for its SQLite file and request log,
// or a new database in the process's one throw-away PostgreSQL cluster.
#pragma once

#include "server/testkit/ThrowawayPostgres.h"
#include "server/tests/ServerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace hopisle::server::test {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

inline ThrowawayPostgres& Cluster() {
    static ThrowawayPostgres cluster;
    return cluster;
}

// How long the load test runs (--load-seconds N on the test program's command line).
inline int& LoadSeconds() {
    static int seconds = 30;
    return seconds;
}

class ServerFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hopisle-server-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        if (GetParam() == Backend::Postgres) {
            if (!Cluster().Running()) GTEST_SKIP() << "no PostgreSQL cluster could start: " << Cluster().Why();
            static int databases = 0;
            _db = Cluster().NewDatabase("hopisle_" + std::to_string(++databases));
            ASSERT_FALSE(_db.empty()) << "createdb failed";
        } else {
            _db = (_folder / "hopisle-server.db").string();
        }
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    std::unique_ptr<ServerProcess> Start(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--db", _db});
        auto server = std::make_unique<ServerProcess>(args, Log());
        EXPECT_TRUE(server->Started()) << "first line: \"" << server->FirstLine() << "\"\nlog:\n" << ReadLog();
        return server;
    }
    std::string Log() const { return (_folder / "server.log").string(); }
    std::string ReadLog() const {
        std::ifstream in(Log());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path _folder;
    std::string _db;
};

// A new account's token.
inline std::string NewAccount(Client& client) {
    const Answer a = client.Call("POST", "/api/v1/accounts");
    EXPECT_EQ(a.status, 201) << a.raw;
    return a.body.is_object() && a.body.contains("token") ? a.body["token"].get<std::string>() : std::string();
}

}   // namespace hopisle::server::test
