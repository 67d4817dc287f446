#pragma once
// The farm scene "Test7", built by code: cameras and lights, the island's manager, the screen,
// the dialog container, the loading screen and the game manager that switches them on in turn.
class Scene;
class SceneObject;

class FarmScene {
public:
    static constexpr const char* NAME = "Test7";
    static constexpr const char* OPENING = "Opening";

    static void Register();
    static void Build(Scene& scene);
    static void BuildOpening(Scene& scene);
    // The island's manager, inactive: the island is built when it is switched on.
    static SceneObject* BuildIsland();
    // The sound player, kept across scene changes; made by whichever scene comes first.
    static void EnsureAudio();
};
