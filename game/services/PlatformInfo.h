#pragma once
// What the game runs on: a phone (touch controls, the phone's own messages) or a desktop, and
// whether it has a window to show its messages in (a headless run only logs them).
class PlatformInfo {
public:
#if defined(__ANDROID__)
    static constexpr bool isAndroid = true;
#else
    static constexpr bool isAndroid = false;
#endif
#if defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
    static constexpr bool isIOS = true;
#else
    static constexpr bool isIOS = false;
#endif

    static constexpr bool IsMobile() { return isAndroid || isIOS; }

    // Set by the program at start-up: a window is open (the screenshot run has one too).
    static void SetWindowed(bool windowed) { _windowed = windowed; }
    static bool IsWindowed() { return _windowed; }

private:
    static inline bool _windowed = false;
};
