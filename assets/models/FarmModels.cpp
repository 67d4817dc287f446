/*
 * Builds a tilled field and two placement pads from simple solids and registers each under its
 * path. Each builder fills a MeshKit, turns it into a mesh, wraps that in a root node and gives
 * the node a low trigger box. The builders share only Frame and keep no state, so they can run in
 * any order.
 */
#include "assets/models/FarmModels.h"

#include "assets/Palette.h"
#include "assets/models/MeshKit.h"
#include "engine/content/AssetRegistry.h"

using namespace Palette;

namespace {
// A square frame of low rails, `size` across, centred on the origin.
void Frame(MeshKit& k, float size, float rail, float height, const glm::vec4& color) {
    // The rails' centre line lies half a rail inside the edge, so the outer faces measure exactly
    // `size`: 5.6 and 0.22 give 2.69.
    float h = size * 0.5f - rail * 0.5f;
    k.BevelBox({0, height * 0.5f, h}, {size, height, rail}, rail * 0.3f, color);
    k.BevelBox({0, height * 0.5f, -h}, {size, height, rail}, rail * 0.3f, color);
    // These two are shorter by two rail widths, so they fit between the first pair instead of
    // running into it.
    k.BevelBox({h, height * 0.5f, 0}, {rail, height, size - 2 * rail}, rail * 0.3f, color);
    k.BevelBox({-h, height * 0.5f, 0}, {rail, height, size - 2 * rail}, rail * 0.3f, color);
}
}   // namespace

Model FarmModels::Field() {
    MeshKit k;
    const glm::vec3 c(-2.6f, 0.0f, 2.4f);
    k.BevelBox(c + glm::vec3(0, 0.1f, 0), {5.2f, 0.2f, 5.2f}, 0.06f, SOIL_DARK, SOIL);
    for (float z : {1.5f, 2.5f, 3.5f}) k.BevelBox({-2.55f, 0.24f, z}, {4.2f, 0.14f, 0.62f}, 0.1f, SOIL, SOIL_LIGHT);
    k.Push(c);
    Frame(k, 5.6f, 0.22f, 0.36f, WOOD);
    // The corner posts stand where the rails' centre lines cross, at 2.69, and must move if the
    // frame's size changes.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            k.BevelBox({float(sx) * 2.69f, 0.25f, float(sz) * 2.69f}, {0.3f, 0.5f, 0.3f}, 0.06f, WOOD_DARK, WOOD_LIGHT);
    k.Pop();
    Model m;
    m.root = MeshKit::Node("hatake", k.Build());
    m.root.tag = "Farm";
    m.root.isStatic = true;
    m.root.collider = MeshKit::BoxCollider(c + glm::vec3(0, 0.2f, 0), {5.6f, 0.4f, 5.6f}, true);
    return m;
}

Model FarmModels::FarmMarker() {
    MeshKit k;
    Frame(k, 2.6f, 0.14f, 0.1f, CREAM);
    k.BevelBox({0, 0.03f, 0}, {2.2f, 0.06f, 2.2f}, 0.03f, SOIL_LIGHT);
    // a sprout in the middle
    k.Cylinder({0, 0.06f, 0}, 0.025f, 0.02f, 0.3f, 4, STEM);
    for (int s = -1; s <= 1; s += 2) {
        // LeafOutline points along +y, so -60 degrees about z leans one leaf towards +x and 60
        // leans the other towards -x.
        k.Push({0, 0.34f, 0}, {0, 0, float(s) * -60.0f});
        k.Extrude(MeshKit::LeafOutline(0.26f, 0.16f), 0.03f, LEAF_LIGHT, LEAF);
        k.Pop();
    }
    Model m;
    m.root = MeshKit::Node("hatake_dummy", k.Build());
    m.root.castShadows = false;
    m.root.collider = MeshKit::BoxCollider({0, 0.1f, 0}, {2.6f, 0.2f, 2.6f}, true);
    return m;
}

Model FarmModels::ObjectMarker() {
    MeshKit k;
    Frame(k, 2.6f, 0.14f, 0.1f, UI_BLUE);
    k.BevelBox({0, 0.02f, 0}, {2.2f, 0.04f, 2.2f}, 0.02f, Shade(UI_BLUE, 0.6f));
    k.Cylinder({0, 0.04f, 0}, 0.32f, 0.28f, 0.12f, 8, CREAM, 0.0f);
    // The star stands on its own part, so that it can turn on its pedestal.
    MeshKit star;
    star.Extrude(MeshKit::StarOutline(5, 0.3f, 0.14f), 0.1f, GOLD, GOLD_DARK);
    Model m;
    m.root = MeshKit::Node("obj_dummy", k.Build());
    m.root.castShadows = false;
    // Centred at 0.5 with a reach of 0.3, the star stays clear of the pedestal's top at 0.16.
    ModelNode starNode = MeshKit::Node("Star", star.Build(), {0, 0.5f, 0});
    starNode.castShadows = false;
    m.root.children.push_back(std::move(starNode));
    m.root.collider = MeshKit::BoxCollider({0, 0.1f, 0}, {2.6f, 0.2f, 2.6f}, true);
    return m;
}

void FarmModels::Register() {
    AssetRegistry::RegisterModel("Farm/hatake", [] { return Field(); });
    AssetRegistry::RegisterModel("Farm/hatake_dummy", [] { return FarmMarker(); });
    AssetRegistry::RegisterModel("Farm/obj_dummy", [] { return ObjectMarker(); });
}
