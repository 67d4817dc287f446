/*
 * Keeps the one server address of the process and builds request addresses from it. FromSettings
 * only reads and checks the player's choice; it does not store it, so the caller passes the result
 * to SetBase, and Base and Url then see it. IsValidBase is a check on text alone and contacts
 * nothing.
 */
#include "game/services/GameServer.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Built on first use, so other static objects may ask for the base during start-up.
std::string& TheBase() {
    static std::string base;
    return base;
}
}   // namespace

const std::string& GameServer::Base() { return TheBase(); }

void GameServer::SetBase(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    TheBase() = std::move(base);
}

// Nothing is put between the two parts: path must bring its own leading "/", as SetBase has
// removed any from the end of the base.
std::string GameServer::Url(const std::string& path) { return Base().empty() ? std::string() : Base() + path; }

bool GameServer::IsValidBase(const std::string& base) {
    std::string rest;
    if (base.starts_with("http://")) rest = base.substr(7);
    else if (base.starts_with("https://")) rest = base.substr(8);
    else return false;
    if (base.size() > 512) return false;
    const size_t slash = rest.find('/');
    // With no slash, find gives npos and the whole rest is the host.
    const std::string host = rest.substr(0, slash);
    if (host.empty()) return false;
    for (unsigned char c : rest)
        if (c <= ' ' || c >= 0x7F || c == '?' || c == '#' || c == '@' || c == '\\') return false;
    // host or host:port, the port all digits from 1 to 65535
    const size_t colon = host.rfind(':');
    std::string name = host;
    if (colon != std::string::npos && host.find(']') == std::string::npos) {
        const std::string port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        // At most five digits get here, so the value is no more than 99999 and stol cannot
        // overflow.
        const long number = std::stol(port);
        if (number < 1 || number > 65535) return false;
        name = host.substr(0, colon);
    }
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '[' && c != ']' && c != ':') return false;
    return true;
}

std::string GameServer::FromSettings(const std::string& dataDir, std::string& error) {
    error.clear();
    const std::filesystem::path path = std::filesystem::path(dataDir) / "settings.json";
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as no file, with
    // error left empty.
    if (!std::filesystem::exists(path, ec)) return "";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) {
        error = path.string() + " is not a JSON object";
        return "";
    }
    const auto server = json.find("server");
    if (server == json.end() || server->is_null()) return "";
    if (!server->is_string() || !IsValidBase(server->get<std::string>())) {
        error = path.string() + ": \"server\" needs an address such as http://127.0.0.1:8470";
        return "";
    }
    return server->get<std::string>();
}
