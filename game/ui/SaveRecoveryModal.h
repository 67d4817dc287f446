#pragma once
// The dialog that comes up before the island when the save file cannot be read (or is missing
// beside its backup). It says what failed, in the player's language, and offers to restore the
// backup (with the backup's level and save time), to start over or to quit. Restoring and
// starting over keep every file: the damaged one is moved aside under a dated name.
//
// The dialog only shows the choice; what a choice does is handed in (the farm scene restores or
// starts over, then loads itself again).
#include <functional>
#include <optional>
#include <string>

#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"
#include "game/ui/Modal.h"

class Button;
class SceneObject;
class Text;

class SaveRecoveryModal : public Modal {
public:
    enum class Choice { Restore, StartOver, Quit };

    Text* _title = nullptr;
    Text* _message = nullptr;      // what failed
    Text* _backupText = nullptr;   // the backup's level and time, or that there is none
    Text* _keepText = nullptr;
    Button* _restoreButton = nullptr;
    Button* _startOverButton = nullptr;
    Button* _quitButton = nullptr;
    std::function<void(Choice)> _onChoice;

    // The dialog with its texts and buttons under parent (the "Modal" container), hidden.
    static SaveRecoveryModal* Build(SceneObject* parent);
    // Fills in the texts for this failure and backup in language lang and shows the dialog;
    // without a readable backup the restore button is left out.
    void Open(const SaveFileError& failure, const std::optional<PlayerData::BackupInfo>& backup, int lang);

    // The text key that says what failed.
    static const char* FailureKey(SaveFileError::Step step);
    // "yyyy/MM/dd HH:mm" in local time.
    static std::string LocalTimeText(int64_t unixSeconds);

    void Choose(Choice choice);
    void CloseCallBack() override {}   // only the buttons close it

private:
    void Connect(Button* button, Choice choice);
};
