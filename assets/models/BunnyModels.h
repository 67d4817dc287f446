#pragma once
// The twenty bunny kinds, "Player/usa_00".."Player/usa_19". Every bunny is the same cute build —
// a big round head on a small body — told apart by coat colour, ear shape, markings, tail and
// eyes. The tree each model carries:
//
//   usa_NN                      root: box collider around the body
//     Armature                  lifted while the player carries the bunny
//       Hips                    hops, leans
//         Body                  body mesh (the body's renderer); breathes
//         Head                  pivot at the neck: nods, nibbles, looks around
//           EarL, EarR          pivots at the ear roots: twitch, flop back while hopping
//         Tail
//         FootFL, FootFR, FootBL, FootBR
//     Player/usa_NN             the animated child: carries the animation controller
//     Empty/balloon             where the bunny's overlay balloon is anchored
#include <string>

#include "engine/render/Model.h"

class BunnyModels {
public:
    enum class Ears { Upright, Lop, Long, Short };
    enum class Marking { None, Patches, Socks, Blaze, Spots };

    struct Coat {
        glm::vec4 coat;
        glm::vec4 belly;
        glm::vec4 mark;   // patches, socks, blaze or spots
        glm::vec4 tail;
        glm::vec4 eye;
        Ears ears;
        Marking marking;
        float chubby = 1.0f;   // body width
        bool sleepy = false;   // half-closed eyes
    };

    static constexpr int KINDS = 20;
    static const Coat& CoatOf(int kind);
    // "Player/usa_" and the kind with two digits.
    static std::string PathOf(int kind);
    static Model Bunny(int kind);
    // The rig is modelled small and scaled up by this on its "Hips".
    static constexpr float SIZE = 1.3f;
    // Height of the balloon anchor above the bunny's feet.
    static constexpr float BALLOON_HEIGHT = 1.75f * SIZE;
    static void Register();
};
