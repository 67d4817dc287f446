#pragma once
// Where the game's own web service lives (time check, cloud save, leaderboard, house ads): a
// base address such as "http://127.0.0.1:8470", without a trailing slash. Empty when the game
// runs with no service: every request then fails at once and the game plays on offline.
#include <string>

namespace GameServer {
const std::string& Base();
void SetBase(std::string base);   // a trailing "/" is dropped
// Base() + path ("/ntpjson/"); empty when there is no service.
std::string Url(const std::string& path);

// An address the game can talk to: "http://" or "https://", a host, maybe a port and a path,
// nothing else (no spaces, no user, no query).
bool IsValidBase(const std::string& base);
// The player's choice of server: "server" in "<dataDir>/settings.json". "" when the file or the
// member is missing; error says what is wrong when the file does not read or the member is not
// an address.
std::string FromSettings(const std::string& dataDir, std::string& error);
}   // namespace GameServer
