#pragma once
// The player's account on the game's web service: a token in "<data folder>/cloud/token", one
// line, readable by the user alone (0600). The token is the account: whoever holds it can read
// and replace the cloud copy of the save, so it is never logged and never written half.
#include <string>

namespace CloudAccount {
// "<dataDir>/cloud/token".
std::string TokenPath(const std::string& dataDir);
// The kept token; "" when there is none or the file does not hold one.
std::string Token(const std::string& dataDir);
// Keeps token as the account, written whole (a temporary file renamed over the old one) with
// mode 0600; false when the token is not one or it could not be written.
bool Save(const std::string& dataDir, const std::string& token);
// What the service hands out: 26 characters of Crockford's base32.
bool IsToken(const std::string& token);
}   // namespace CloudAccount
