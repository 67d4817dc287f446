// A PostgreSQL cluster of its own for a test or a benchmark: initdb in a temporary folder, a
// postmaster on a free loopback port with its socket in that folder, stopped and removed at the
// end. As root the cluster runs as the unprivileged user "nobody" (PostgreSQL refuses root).
#pragma once

#include <string>

namespace hopisle::server {

class ThrowawayPostgres {
public:
    ThrowawayPostgres();
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    // False when no cluster could start here; Why() says what was missing or went wrong.
    bool Running() const { return _running; }
    const std::string& Why() const { return _why; }

    // A new empty database; returns its postgresql:// address, or "" when it cannot be made.
    std::string NewDatabase(const std::string& name);

private:
    bool Start();
    int Shell(const std::string& command) const;

    std::string _folder;
    std::string _bin;
    std::string _asUser;   // "runuser -u nobody -- " when running as root
    int _port = 0;
    bool _running = false;
    std::string _why;
};

}   // namespace hopisle::server
