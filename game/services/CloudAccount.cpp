#include "game/services/CloudAccount.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

std::string CloudAccount::FilePath(const std::string& dataDir) { return dataDir + "/cloud/token"; }

std::string CloudAccount::Token(const std::string& dataDir) {
    std::vector<uint8_t> bytes;
    try {
        bytes = AtomicFile::ReadAll(FilePath(dataDir));
    } catch (const std::system_error&) {
        return "";
    }
    std::string line(bytes.begin(), bytes.end());
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) line.resize(end);
    return line;
}

bool CloudAccount::Save(const std::string& dataDir, const std::string& token) {
    const std::string path = FilePath(dataDir);
    const std::string line = token + "\n";
    try {
        // The token is the account: its folder is the user's alone before the file is made.
        const std::string dir = dataDir + "/cloud";
        std::filesystem::create_directories(dir);
        if (::chmod(dir.c_str(), 0700) != 0) throw std::system_error(errno, std::generic_category(), "chmod " + dir);
        AtomicFile::Write(path, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
        if (::chmod(path.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), "chmod " + path);
    } catch (const std::exception& e) {
        Log::Line(std::string("CloudAccount: the token could not be kept: ") + e.what());
        return false;
    }
    return true;
}
