#pragma once
// The address opener's recording twin, in place wherever there is no system to open anything
// (no window, tests): each address is only kept.
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};
