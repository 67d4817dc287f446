#pragma once
// The nineteen foods, in three forms:
//   "esa/esa_NN"   the food itself, set out for the bunnies (falls, rolls, gets eaten);
//   "esa/pesa_NN"  the food growing on a farm field (a plant, or a fruit on its tree);
//   "esa/wesa_NN"  the tree or bush a tree food grows on (kinds 5-8, 11-14, 17, 18).
// Plants and trees are made at the size they show on the island: a farm spawns them with their
// template scale doubled on its half-scaled field.
#include <string>

#include "assets/models/MeshKit.h"
#include "engine/render/Model.h"

class FoodModels {
public:
    static constexpr int KINDS = 19;
    static Model Food(int kind);
    static Model Plant(int kind);
    static Model Tree(int kind);
    static bool HasTree(int kind);
    // The food's own shape, centred on the origin, about 0.5 across.
    static void Shape(MeshKit& kit, int kind);
    static std::string FoodPath(int kind);    // "esa/esa_NN"
    static std::string PlantPath(int kind);   // "esa/pesa_NN"
    static std::string TreePath(int kind);    // "esa/wesa_NN"
    static void Register();
};
