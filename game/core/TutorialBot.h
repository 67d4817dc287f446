#pragma once
// Plays a new player's tutorial the way a player would, from the opening's card to the end
// reward: it presses where the tutorial's spotlight shows (holding where a long press is asked),
// the OK of each page, strokes the bunny when a stroke is asked, and touches the screen to go on
// after the visitor's hearts. It reads only what the screen shows and acts only through touches.
#include <cstdio>
#include <string>

#include <glm/glm.hpp>

class MainLoop;

class TutorialBot {
public:
    static constexpr float HOLD_SECONDS = 1.0f;     // a long press
    static constexpr float SETTLE_SECONDS = 0.5f;   // after every action
    static constexpr int STROKES = 62;              // more than the 60 a stroke needs

    // One action, or a short wait when nothing asks for one; false once the tutorial is over.
    bool Act(MainLoop& loop);
    // Plays until the tutorial is over or maxSeconds of play have passed; writes each step as it
    // passes to out when given. False, with the step it stopped at in error, when it did not end.
    // With stopAt below the end it stops once that step is reached (the game then resumes at the
    // checkpoint before it), to look at a step in the window.
    bool Play(MainLoop& loop, float maxSeconds, std::FILE* out, std::string& error, int stopAt = -1);

private:
    static void Touch(MainLoop& loop, glm::vec2 at, float hold = 0);
    static void Stroke(MainLoop& loop, glm::vec2 at);

    int _step = -1;         // the step the last action was taken at
    float _sinceStep = 0;   // seconds of play since the step changed
};
