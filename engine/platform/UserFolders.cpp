/*
 * Finds the desktop user's folders by reading the folder list afresh on each call, so a changed
 * list or environment shows at the next one. The environment gives the path of the list, whose
 * lines are then scanned for one key. Pictures() falls back to a fixed folder under the home when
 * the scan finds nothing usable.
 */
#include "engine/platform/UserFolders.h"

#include <cstdlib>
#include <fstream>

namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string Home() { return Env("HOME"); }

std::string ListPath() {
    std::string config = Env("XDG_CONFIG_HOME");
    // An unset or relative XDG_CONFIG_HOME gives way to the default under the home.
    if (config.empty() || config[0] != '/') config = Home() + "/.config";
    return config + "/user-dirs.dirs";
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}
}   // namespace

// Lines read KEY="$HOME/Folder" or KEY="/absolute/folder"; '#' starts a comment.
std::string UserFolders::FromList(const std::string& key) {
    std::ifstream in(ListPath());
    std::string line, found;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || Trim(line.substr(0, eq)) != key) continue;
        std::string value = Trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With HOME=/home/u, "$HOME/Pics/" becomes "/home/u/Pics/", and the loop below cuts the
        // last slash.
        if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
        else if (value.empty() || value[0] != '/') continue;   // only these two forms are valid
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        found = value;   // the last entry wins, as the shell reading the file would have it
    }
    return found;
}

std::string UserFolders::Pictures() {
    std::string listed = FromList("XDG_PICTURES_DIR");
    return listed.empty() ? Home() + "/Pictures" : listed;
}
