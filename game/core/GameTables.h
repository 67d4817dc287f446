#pragma once
// The three data tables the game reads at start-up, loaded once from assets/tables.
#include <string>

#include "game/core/Localize.h"
#include "game/core/Parameter.h"
#include "game/core/Talk.h"

struct GameTables {
    Localize localize;
    Parameter parameter;
    Talk talk;

    // Reads Localize.csv, Parameter.csv and Talk.csv from `directory` and builds their indexes,
    // so a malformed table or a duplicate key stops the start-up with TableError.
    static GameTables LoadFromDirectory(const std::string& directory);
    // The same from the game's assets (StoragePaths::AssetPath("tables/...")).
    static GameTables Load();
};
