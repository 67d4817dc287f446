#pragma once
// Base of the screen canvas components. Creating or destroying one bumps a version number that
// lets the canvas keep per-object lookups between frames without holding stale pointers.
#include <cstdint>

#include "engine/core/Component.h"

class RectTransform;

class UiBehaviour : public Component {
public:
    UiBehaviour();
    ~UiBehaviour() override;

    // The object's rectangle (added when missing).
    RectTransform* GetRectTransform() const;

    static uint64_t StructureVersion() { return _structureVersion; }

protected:
    static void BumpStructureVersion() { ++_structureVersion; }

private:
    static inline uint64_t _structureVersion = 1;
};
