#include "assets/models/AdDogModel.h"

#include "assets/Palette.h"
#include "assets/models/MeshKit.h"
#include "engine/content/AssetRegistry.h"

using namespace Palette;

Model AdDogModel::Build() {
    // The colours of its pictures in the ad dialog: light tan fur, darker floppy ears.
    const glm::vec4 fur = Rgb(236, 196, 150), ear = Rgb(170, 118, 84);
    MeshKit k;
    k.Push(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(SCALE));
    // sitting: the haunches low behind, the chest up in front
    k.Sphere({0, 0.32f, -0.12f}, {0.34f, 0.3f, 0.36f}, fur);
    k.Sphere({0, 0.58f, 0.06f}, {0.27f, 0.34f, 0.25f}, fur);
    k.Sphere({0, 0.52f, 0.24f}, {0.15f, 0.2f, 0.08f}, CREAM);
    for (int s = -1; s <= 1; s += 2) {
        const float x = float(s);
        k.Cylinder({x * 0.12f, 0.0f, 0.2f}, 0.075f, 0.065f, 0.46f, 6, fur);
        k.Sphere({x * 0.12f, 0.04f, 0.25f}, {0.09f, 0.05f, 0.11f}, CREAM, 0);
        k.Sphere({x * 0.25f, 0.06f, 0.02f}, {0.1f, 0.06f, 0.17f}, fur, 0);
    }
    // a red collar with a gold tag
    k.Cylinder({0, 0.76f, 0.07f}, 0.21f, 0.2f, 0.06f, 8, UI_RED);
    k.Sphere({0, 0.72f, 0.27f}, glm::vec3(0.045f), GOLD, 0);
    // the head, a cream muzzle, a dark nose, eyes and floppy ears
    k.Sphere({0, 1.0f, 0.1f}, {0.3f, 0.27f, 0.27f}, fur);
    k.Sphere({0, 0.93f, 0.33f}, {0.14f, 0.1f, 0.12f}, CREAM);
    k.Sphere({0, 0.98f, 0.45f}, {0.05f, 0.04f, 0.04f}, EYE, 0);
    for (int s = -1; s <= 1; s += 2) {
        const float x = float(s);
        k.Sphere({x * 0.11f, 1.06f, 0.33f}, glm::vec3(0.035f), EYE, 0);
        k.Push({x * 0.27f, 0.98f, 0.06f}, {0, 0, x * 18.0f});
        k.Sphere({0, 0, 0}, {0.07f, 0.2f, 0.12f}, ear);
        k.Pop();
    }
    // a tail up behind
    k.Tube({0, 0.3f, -0.44f}, {0, 0.6f, -0.6f}, 0.06f, 0.035f, 5, fur);
    k.Pop();
    Model m;
    m.root = MeshKit::Node("AdDog", k.Build());
    m.root.isStatic = false;   // it glows while an ad is on offer
    return m;
}

void AdDogModel::Register() {
    AssetRegistry::RegisterModel("Scene/AdDog", [] { return Build(); });
}
