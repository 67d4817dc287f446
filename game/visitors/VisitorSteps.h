#pragma once
// The visitor stand's script steps (see ScenarioScript):
//   stand-food 3 10           in the stand view, set 10 (1, 10 or 50) of food 3 out on the stand
//   tap-visitor               tap the visitor at the stand (it must look happy to start a visit)
//   answer gold               answer the visitor's request: food, ad, gold, or cancel
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class MainLoop;

class VisitorSteps {
public:
    using Hold = std::function<void(glm::vec2 screenPoint)>;

    static bool Handles(const std::string& command);
    // What is wrong with the values, or "".
    static std::string Check(const std::string& command, const std::vector<std::string>& args);
    // Plays the step with `press` (a tap at a screen point); what could not be done, or "".
    static std::string Play(MainLoop& game, const std::string& command, const std::vector<std::string>& args,
                            const Hold& press);
};
