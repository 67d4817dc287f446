#pragma once
// The "while you were away" card: after more than an hour away (a returning player's start, or
// the game coming back to the front), a few short lines of what happened on the island.
//
// The report is taken from the record as the player left it and waits until the card can show:
// the island loaded, the tutorial over, no other dialog open. So it never covers the login card
// or another dialog; they come one after the other.
#include <memory>
#include <optional>
#include <vector>

#include "game/ui/AwayReport.h"
#include "game/ui/Modal.h"

class Image;
class PlayerData;
class SceneObject;
class Text;

class AwayModal : public Modal {
public:
    static constexpr const char* NAME = "AwayModal";
    static constexpr int MAX_LINES = 5;

    // Builds the card under the dialog container and the watcher that opens it.
    static AwayModal* Build();

    // Shows the card with the report's lines; false when it has none.
    bool Open(const AwayReport& report);
    void CloseCallBack() override {}

    Text* _textTitle = nullptr;
    std::vector<SceneObject*> _rows;
    std::vector<Image*> _rowIcons;
    std::vector<Text*> _rowTexts;
};

// Holds the report of an absence until the card may show it.
class AwayWatcher : public Component {
public:
    // The report waiting for its card, if any.
    const std::optional<AwayReport>& Pending() const { return _pending; }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void Take(AwayReport report);
    std::optional<AwayReport> _pending;
    std::unique_ptr<PlayerData> _leftRecord;   // the record as it was when the game lost the focus
    int32_t _leftAt = 0;
};
