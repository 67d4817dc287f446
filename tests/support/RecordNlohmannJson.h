#pragma once
// The player record as nlohmann's JSON values: a second reader and writer, built on another JSON
// library over the same list of saved fields, that the checks hold the save file's own against.
// Reading follows the save file's rules: members in any order, unknown ones ignored, missing ones
// kept, the wrong type or a number out of range refused (std::runtime_error).
#include <nlohmann/json.hpp>

#include "game/progress/PlayerData.h"

void to_json(nlohmann::ordered_json& j, const PlayerData& record);
void from_json(const nlohmann::ordered_json& j, PlayerData& record);
