#pragma once
// The store's script steps (see ScenarioScript), answering the sandbox store's payment sheet:
//   store pay item_3          the sheet of item_3 is paid (with none open: the store delivers a
//                             purchase of item_3 of its own accord)
//   store cancel              the player closes the sheet
//   store fail                the payment fails
//   store redeliver           the store delivers again what is pending, and the last purchase
//   store offline             confirmations no longer reach the store (store online: they do)
#include <string>
#include <vector>

class MainLoop;

class PurchaserSteps {
public:
    static constexpr const char* COMMAND = "store";
    // What is wrong with the values, or "".
    static std::string Check(const std::vector<std::string>& args);
    // Plays the step; what could not be done, or "".
    static std::string Play(MainLoop& game, const std::vector<std::string>& args);
};
