/*
 * Creates a fresh object for each toast or alert and hands the message to the adapter on it. The
 * paths all end in Dismiss, which runs any call-back and destroys the object: at once for toasts
 * and logged messages, later for an alert on screen.
 */
#include "game/services/NativeMessenger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/services/NativeMessengerAlertModal.h"
#include "game/services/PlatformInfo.h"

void NativeMessageAdapter::Dismiss() {
    // Taken out of the member before it runs, so a call-back that leads to Dismiss again does not
    // run twice. The explicit null is needed because a moved-from std::function may still hold
    // something.
    std::function<void()> run = std::move(callback);
    callback = nullptr;
    if (run) run();
    SceneObject::Destroy(gameObject());
}

void DesktopMessageAdapter::ShowToast(const std::string& message) {
    Log::Line("ShowToast:" + message);
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowWarning(message);
    Dismiss();
}

void DesktopMessageAdapter::ShowAlert(const std::string& message, std::function<void()> then) {
    Log::Line("ShowAlert:" + message);
    // Stored before the dialog is tried, as Dismiss finds it in the member on both the shown and
    // the not-shown path.
    callback = std::move(then);
    NativeMessengerAlertModal* alert = NativeMessengerAlertModal::Get();
    if (!alert) return Dismiss();   // nowhere to show it: it counts as read
    alert->Open(message, this);
}

void EditorMessageAdapter::ShowToast(const std::string& message) {
    _shown.push_back("ShowToast:" + message);
    Log::Line(_shown.back());
    Dismiss();
}

void EditorMessageAdapter::ShowAlert(const std::string& message, std::function<void()> then) {
    callback = std::move(then);
    // Recorded before Dismiss, so a message raised by the call-back is listed after this one.
    _shown.push_back("ShowAlert:" + message);
    Log::Line(_shown.back());
    Dismiss();
}

NativeMessenger::Adapter NativeMessenger::Choose(bool mobile, bool windowed) {
    // Mobile is tested first, so windowed makes no difference on a phone.
    if (mobile) return Adapter::Phone;
    return windowed ? Adapter::Desktop : Adapter::Log;
}

// The object stays until its adapter is dismissed, so a caller has to show something through the
// result, and should not keep the pointer after that.
NativeMessageAdapter* NativeMessenger::factory() {
    SceneObject* o = SceneObject::Create(std::string(NativeMessageAdapter::OBJECT_NAME) + "_" + std::to_string(counter));
    counter += 1;
    switch (Choose(PlatformInfo::IsMobile(), PlatformInfo::IsWindowed())) {
        case Adapter::Desktop: return o->AddComponent<DesktopMessageAdapter>();
        case Adapter::Phone:   // the phone's own bridge comes with the phone build
        case Adapter::Log: break;
    }
    return o->AddComponent<EditorMessageAdapter>();
}

void NativeMessenger::ShowToast(const std::string& message) { factory()->ShowToast(message); }

void NativeMessenger::ShowAlert(const std::string& message, std::function<void()> callback) {
    factory()->ShowAlert(message, std::move(callback));
}
