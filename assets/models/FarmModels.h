#pragma once
// Farm fields and the placement markers: "Farm/hatake" (a tilled field, tagged "Farm"; it is
// placed half-scaled, so its local units are half a world unit), "Farm/hatake_dummy" (where a
// farm may go) and "Farm/obj_dummy" (where an ornament may go), both centred on their tile.
#include "engine/render/Model.h"

class FarmModels {
public:
    static Model Field();
    static Model FarmMarker();
    static Model ObjectMarker();
    static void Register();
};
