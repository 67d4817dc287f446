#pragma once
// The device's own short messages (toasts) and alerts. Each message is an object of its own,
// "NativeMessenger_0", "NativeMessenger_1", ..., carrying the adapter that shows it; the object
// goes when the message is dismissed (a toast at once, an alert when the player closes it, its
// call-back running first).
//
// The adapter follows the platform: a phone's own messages, our dialogs in a desktop window
// (the warning toast, and an alert dialog with an OK button), or the log when there is no window.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class NativeMessageAdapter : public Component {
public:
    static constexpr const char* OBJECT_NAME = "NativeMessenger";
    static constexpr const char* METHOD_NAME = "Dismiss";

    std::function<void()> callback;   // run when the message is dismissed; may be empty

    virtual void ShowToast(const std::string& message) = 0;
    virtual void ShowAlert(const std::string& message, std::function<void()> callback) = 0;
    // Runs the call-back, then the adapter's object goes.
    void Dismiss();
};

// A desktop window: the toast is the screen's warning toast; the alert is our dialog
// "NativeMessengerAlertModal", dismissed by its OK button (or the back key).
class DesktopMessageAdapter : public NativeMessageAdapter {
public:
    void ShowToast(const std::string& message) override;
    void ShowAlert(const std::string& message, std::function<void()> callback) override;
};

// No window: both are written to the log and dismissed at once (an alert's call-back runs
// straight away). The messages of the run are kept for tests and scripts to read.
class EditorMessageAdapter : public NativeMessageAdapter {
public:
    void ShowToast(const std::string& message) override;
    void ShowAlert(const std::string& message, std::function<void()> callback) override;

    static const std::vector<std::string>& Shown() { return _shown; }
    static void ClearShown() { _shown.clear(); }

private:
    static inline std::vector<std::string> _shown;   // "ShowToast:..." and "ShowAlert:..."
};

class NativeMessenger {
public:
    enum class Adapter { Phone, Desktop, Log };

    static inline int counter = 0;   // numbers the message objects

    static void ShowToast(const std::string& message);
    static void ShowAlert(const std::string& message, std::function<void()> callback);
    // A new message object carrying the platform's adapter.
    static NativeMessageAdapter* factory();
    // The adapter for a platform. The phone's comes with the phone build; until then a phone
    // logs its messages.
    static Adapter Choose(bool mobile, bool windowed);
};
