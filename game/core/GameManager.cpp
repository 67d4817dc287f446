/*
 * Keeps one shared, lazily loaded set of tables that the static lookups read afresh. Each manager
 * also shares ownership of the set current at its construction, so replacing or resetting the
 * shared one leaves that manager's three raw pointers valid.
 */
#include "game/core/GameManager.h"

#include "engine/core/Engine.h"

namespace {
std::shared_ptr<GameTables>& SharedTables() {
    static std::shared_ptr<GameTables> tables;
    return tables;
}

std::shared_ptr<GameTables> LoadedTables() {
    auto& tables = SharedTables();
    if (!tables) tables = std::make_shared<GameTables>(GameTables::Load());
    return tables;
}
}   // namespace

GameManager::GameManager() : _tables(LoadedTables()) {
    _localize = &_tables->localize;
    _paramter = &_tables->parameter;
    _talk = &_tables->talk;
}

GameTables& GameManager::Tables() { return *LoadedTables(); }

void GameManager::SetTables(GameTables tables) { SharedTables() = std::make_shared<GameTables>(std::move(tables)); }

void GameManager::ResetTables() { SharedTables().reset(); }
const Engine::GlobalReset TABLES_RESET{&GameManager::ResetTables};
