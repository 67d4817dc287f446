/*
 * Reads the three CSV tables and then indexes them, handing the set back by value. Both public
 * loaders end in LoadFiles and differ only in how they form the three paths.
 */
#include "game/core/GameTables.h"

#include "engine/platform/StoragePaths.h"

namespace {
GameTables LoadFiles(const std::string& localize, const std::string& parameter, const std::string& talk) {
    GameTables tables;
    tables.localize.LoadFile(localize);
    tables.parameter.LoadFile(parameter);
    tables.talk.LoadFile(talk);
    // Indexing starts once all three reads have returned.
    tables.localize.BuildIndex();
    tables.parameter.BuildIndex();
    tables.talk.BuildIndex();
    return tables;
}
}   // namespace

GameTables GameTables::LoadFromDirectory(const std::string& directory) {
    return LoadFiles(directory + "/Localize.csv", directory + "/Parameter.csv", directory + "/Talk.csv");
}

GameTables GameTables::Load() {
    return LoadFiles(StoragePaths::AssetPath("tables/Localize.csv"), StoragePaths::AssetPath("tables/Parameter.csv"),
                     StoragePaths::AssetPath("tables/Talk.csv"));
}
