#include "game/services/GameServer.h"

namespace {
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

std::string GameServer::Url(const std::string& path) { return Base().empty() ? std::string() : Base() + path; }
