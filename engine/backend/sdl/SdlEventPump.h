#pragma once
// Turns SDL events into Input injections and engine events. Positions are scaled from window
// points to drawable pixels.
#include <SDL2/SDL.h>

class SdlEventPump {
public:
    // Also reads which way up the window's display stands (Screen::reportedOrientation).
    explicit SdlEventPump(SDL_Window* window);

    // Handles every pending event; false once the window was asked to close.
    bool Pump();
    // Starts or stops the system's text input to match what the focused text field wants.
    void SyncTextInput();
    // Set when the window's drawable size changed (Screen is already updated).
    bool TakeResized();

private:
    void Handle(const SDL_Event& e);
    float ScaleX() const;
    float ScaleY() const;
    SDL_Window* _window;
    bool _quit = false;
    bool _resized = false;
    bool _textInputOn = false;
};
