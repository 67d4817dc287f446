#pragma once
// One tile of the 20 x 20 island grid. The player record keeps every tile as one text entry
// (ToEntry / FromEntry); the farm grid holds the records themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct MapData {
    int32_t x = 0;    // tile column 0..19
    int32_t z = 0;    // tile row 0..19
    float objx = 0;   // local offset of the natural obstacle (or the house) on the floor
    float objz = 0;
    int32_t rotationy = 0;     // obstacle yaw in whole degrees
    std::string name;          // template path of the obstacle on an uncleared tile, "" for none
    int32_t foodType = -1;     // food kind of the farm, -1 no farm
    int32_t objType = -1;      // object kind placed here, -1 none
    int32_t type = 0;          // 0 uncleared, 1 cleared, 2 farm, 3 object
    double reapTime = 0;       // farm: Unix milliseconds from which production counts, else 0
    int32_t lv = 0;            // farm level
    int32_t createTime = 0;    // Unix seconds when the farm or object was first made, 0 none
    int32_t floorType = 1;     // floor model variant 1..3
    int32_t floorRotate = 0;   // floor rotation in quarter turns 0..3

    bool operator==(const MapData&) const = default;

    // Tile states.
    static constexpr int32_t TYPE_UNCLEARED = 0, TYPE_CLEARED = 1, TYPE_FARM = 2, TYPE_OBJ = 3;

    // The entry text: x, z, objx, objz, rotationy, type, name, reapTime, lv, foodType,
    // createTime, floorType, floorRotate, objType joined by ",". The first two positions are the
    // given tile, not the record's own x and z.
    std::string ToEntry(int32_t atX, int32_t atZ) const;
    // The record of an entry text; none when it does not have the 14 fields or a number is bad.
    static std::optional<MapData> FromEntry(std::string_view entry);
    // Brings a record read from a file back into range: a state, kind, level, floor variant,
    // turn, offset or time outside its range takes its default, and a farm or object tile
    // without a known kind becomes cleared land. Names the fields it changed ("" for none).
    std::string Mend();
    // A farm tile whose kind or level no farm can have. The grid shows it as cleared land while
    // its entry stays as it was read, until the player builds on it.
    bool HasUnknownFarm() const;
    // An object tile whose kind no object has; kept and shown like an unknown farm.
    bool HasUnknownObj() const;
    // True when mending the entry would change nothing: its fields are in range, or it does not
    // read at all (positions 0 and 1 are not looked at). Told from the text in one pass, without
    // making a record; it knows only the plain forms that ToEntry writes, and false says no more
    // than "read it in full and mend it".
    static bool PlainlyInRange(std::string_view entry);
    // Reads positions 0 and 1 of an entry; false when they are not integers.
    static bool EntryPosition(std::string_view entry, int32_t& x, int32_t& z);
};
