#include "engine/platform/Leaderboard.h"

#include "engine/platform/DesktopLeaderboard.h"

namespace {
std::unique_ptr<Leaderboard>& Installed() {
    static std::unique_ptr<Leaderboard> backend;
    return backend;
}
}  // namespace

Leaderboard& Leaderboard::Current() {
    if (Installed()) return *Installed();
    return DesktopLeaderboard::Shared();
}

void Leaderboard::Install(std::unique_ptr<Leaderboard> backend) { Installed() = std::move(backend); }
