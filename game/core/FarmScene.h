#pragma once
// The farm scene "Test7", built by code: cameras and lights, the island's manager, the screen,
// the dialog container, the loading screen and the game manager that switches them on in turn.
// Until the opening scene exists, "Opening" only marks the opening shown and comes back here.
class Scene;

class FarmScene {
public:
    static constexpr const char* NAME = "Test7";
    static constexpr const char* OPENING = "Opening";

    static void Register();
    static void Build(Scene& scene);
    static void BuildOpening(Scene& scene);
};
