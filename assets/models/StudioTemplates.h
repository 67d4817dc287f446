#pragma once
// The cameras that film a model into a picture for the screen, spawned by name:
//   "ListUICamera"  a camera filming only the layer "UI", on a clear background, with its
//                   child "Spot Light" (off until the spawner switches it on) shining where it
//                   looks. It sees 60 units ahead, so a studio a hundred units from the next
//                   one stays apart from it.
class StudioTemplates {
public:
    static constexpr float FIELD_OF_VIEW = 13.0f;
    static constexpr float FAR_CLIP = 60.0f;
    static void Register();
};
