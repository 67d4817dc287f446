/*
 * Maps CSV rows to ParameterParam by position: Columns, FromFields and the struct's members must
 * keep the same order, and FromFields needs four fields.
 */
#include "game/core/Parameter.h"

const std::vector<std::string>& ParameterParam::Columns() {
    static const std::vector<std::string> columns{"key", "like", "likeSpeed", "rarity"};
    return columns;
}

ParameterParam ParameterParam::FromFields(std::vector<std::string>&& f) {
    return ParameterParam{std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3])};
}

Parameter Parameter::LoadFromFile(const std::string& path) {
    Parameter table;
    table.LoadFile(path);
    return table;
}
