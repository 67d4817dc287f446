#pragma once
// The showroom: a small corner of the island that shows what the engine does with the game's
// own assets: floor tiles with obstacles and the house, three bunnies playing their motions, a
// dialog with a button and text in Japanese, English and Chinese, and the three coin marks
// counting. `hopisle --showroom` opens it, in a window or headless.
class Scene;

class ShowroomScene {
public:
    static constexpr const char* NAME = "Showroom";
    static void Register();
    static void Build(Scene& scene);
};
