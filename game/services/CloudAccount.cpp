/*
 * Keeps the account token in a small file under the data folder. Save checks a token, then writes
 * it with a line end; Token reads it back, trims the end and checks it again, so both directions
 * accept only what IsToken accepts.
 */
#include "game/services/CloudAccount.h"

#include "game/services/CloudSaveWire.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <span>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace {
constexpr unsigned USER_ONLY = 0600;
}

std::string CloudAccount::TokenPath(const std::string& dataDir) { return dataDir + "/cloud/token"; }

// The one token format: what the server hands out (see CloudSaveWire).
bool CloudAccount::IsToken(const std::string& token) { return CloudSaveWire::IsToken(token); }

std::string CloudAccount::Token(const std::string& dataDir) {
    const std::string path = TokenPath(dataDir);
    struct stat st {};
    // A missing file is the normal state before the first backup, so it gives "" without a log
    // line.
    if (::lstat(path.c_str(), &st) != 0 || st.st_size > 1024) return "";
    try {
        const std::vector<uint8_t> bytes = AtomicFile::ReadAll(path);
        std::string text(bytes.begin(), bytes.end());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (IsToken(text)) return text;
        // Logs the path only, never the text that was read.
        Log::Line("cloud account: " + path + " holds no token");
    } catch (const std::exception& e) {
        Log::Line(std::string("cloud account: ") + e.what());
    }
    return "";
}

bool CloudAccount::Save(const std::string& dataDir, const std::string& token) {
    if (!IsToken(token)) return false;
    const std::string line = token + "\n";
    const std::string path = TokenPath(dataDir);
    try {
        ::mkdir((dataDir + "/cloud").c_str(), 0700);
        // A failed write throws and ends as false, so the caller knows the account was not kept.
        AtomicFile::Write(path, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()), {}, USER_ONLY);
        return true;
    } catch (const std::exception& e) {
        Log::Line(std::string("cloud account: the token could not be kept: ") + e.what());
        return false;
    }
}
