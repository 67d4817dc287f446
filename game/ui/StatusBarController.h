#pragma once
// Switches the phone's status bar through the window layout flags of the app's activity:
// Show() lets the status bar appear, Hide() makes the window full screen. The flags are applied
// on the platform's UI thread; without one (desktop, tests) they are applied at once.
#include <functional>

#include "engine/core/Component.h"

class StatusBarController : public Component {
public:
    static constexpr int FLAG_FULLSCREEN = 1024;
    static constexpr int FLAG_FORCE_NOT_FULLSCREEN = 2048;

    static inline int clearStatusBarFlag = 0;
    static inline int addStatusBarFlag = 0;
    // The window's layout flags as last applied.
    static inline int windowFlags = 0;
    // Runs a call on the platform's UI thread; set by the platform layer. Empty: run at once.
    static inline std::function<void(std::function<void()>)> runOnUiThread;

    static void Show();
    static void Hide();
    static void ChangeFlags(int clearFlag, int addFlag);
    // On the UI thread: clear, then add, the stored flags.
    static void RunOnUiThread();
};
