#pragma once
// The player's account with the game server's cloud save: a token the server hands out once and
// that alone identifies the account. It is kept in "<data folder>/cloud/token", one line, readable
// by the user only.
#include <string>

namespace CloudAccount {
std::string FilePath(const std::string& dataDir);
// The stored token; "" when there is none (or the file cannot be read).
std::string Token(const std::string& dataDir);
// Writes the token whole (a temporary file renamed over the old one), mode 0600. False when it
// could not be written; the old token then stays.
bool Save(const std::string& dataDir, const std::string& token);
}   // namespace CloudAccount
