#pragma once
// Hands a web or store address to the system (the browser, the store app). Like every
// replaceable device, the opener in use is owned here and starts as the recording twin
// (RecordingUrlOpener), which only keeps what it was asked to open; the windowed program sets
// the desktop's (DesktopUrlOpener) at start-up.
#include <memory>
#include <string>

class RecordingUrlOpener;

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Asks the system to open url; false when it could not be handed over. Never blocks.
    virtual bool Open(const std::string& url) = 0;

    // The opener in use.
    static UrlOpener& Device();
    // Sets the opener in use; null puts a fresh recording twin in place.
    static void SetDevice(std::unique_ptr<UrlOpener> device);
    // The opener in use when it is the recording twin; else null.
    static RecordingUrlOpener* Recording();

    // An address that can go to the system as one argument: no control characters or spaces,
    // not starting with "-" (it would read as an option), a scheme of letters before ':'.
    static bool IsPlainAddress(const std::string& url);
};
