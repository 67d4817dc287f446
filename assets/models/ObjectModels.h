#pragma once
// The thirteen ornaments the player places on the island, "obj/obje_00".."obj/obje_12", each
// centred on its pivot at ground level and fitting on one tile (kind 12, the windmill, stands
// tallest).
#include <string>

#include "engine/render/Model.h"

class ObjectModels {
public:
    static constexpr int KINDS = 13;
    static Model Object(int kind);
    static std::string PathOf(int kind);   // "obj/obje_NN"
    static void Register();
};
