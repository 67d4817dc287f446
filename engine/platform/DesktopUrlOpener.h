#pragma once
// The desktop's address opener: the desktop's own "xdg-open" started as a child with the address
// as its one argument (no shell in between, so nothing in the address is ever run), not waited
// for: the child is reaped in the background.
#include "engine/platform/UrlOpener.h"

class DesktopUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};
