#pragma once
// The opening scene "Opening", built by code: the island seen from a camera of its own with the
// sky, the sea and the visitor stand's islet, the flight's shots, and the card that follows.
class Scene;

class OpeningScene {
public:
    static void Build(Scene& scene);
};
