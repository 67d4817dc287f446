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
}   // namespace GameServer
