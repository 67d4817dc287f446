/*
 * Checks scripted store steps and plays them against the sandbox store, reporting problems as text
 * and success as an empty string. Check has to accept the values before Play runs, since Play
 * reads the product id without testing that it is there. Both need at least one value.
 */
#include "game/services/PurchaserSteps.h"

#include "engine/app/MainLoop.h"
#include "engine/platform/SandboxStore.h"

std::string PurchaserSteps::Check(const std::vector<std::string>& args) {
    const std::string& what = args[0];
    if (what == "pay") return args.size() == 2 ? "" : "store pay needs a product id, such as item_3";
    if (what == "cancel" || what == "fail" || what == "redeliver" || what == "offline" || what == "online")
        return args.size() == 1 ? "" : "store " + what + " takes no more values";
    return "store needs pay ID, cancel, fail, redeliver, offline or online, not \"" + what + "\"";
}

std::string PurchaserSteps::Play(MainLoop& game, const std::vector<std::string>& args) {
    SandboxStore* store = Store::Sandbox();
    if (!store) return "the store is not the sandbox";
    const std::string& what = args[0];
    std::string why;
    // A step that works leaves why empty: a successful cancel makes its condition false, and the
    // remaining comparisons do not match the word cancel.
    if (what == "pay") why = store->Pay(args[1]);
    else if (what == "cancel" && !store->Cancel()) why = "no payment sheet is open (tap a gold pack in the shop first)";
    else if (what == "fail" && !store->Fail()) why = "no payment sheet is open (tap a gold pack in the shop first)";
    else if (what == "redeliver" && store->Redeliver() == 0) why = "the store has delivered nothing yet";
    else if (what == "offline" || what == "online") store->SetOnline(what == "online");
    if (!why.empty()) return why;
    game.RunFrames(2);   // the game takes the store's answer
    return "";
}
