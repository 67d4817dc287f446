#pragma once
// Per bunny kind ("r_" + kind): the liked food kinds ("3,7"), the running speed towards a liked
// food and the rarity 1..3 (3 the rarest). All fields are text, read by the catalogue lookups.
#include <string>
#include <vector>

#include "game/core/DataTable.h"

struct ParameterParam {
    std::string key;
    std::string like;
    std::string likeSpeed;
    std::string rarity;

    static const std::vector<std::string>& Columns();
    static ParameterParam FromFields(std::vector<std::string>&& f);
    void ReplaceLineBreaks() {}   // no texts for the player here: rows are kept as they stand
};

class Parameter : public DataTable<ParameterParam> {
public:
    using Param = ParameterParam;

    Parameter() : DataTable("Parameter") {}
    static Parameter LoadFromFile(const std::string& path);
};
