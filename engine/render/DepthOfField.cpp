#include "engine/render/DepthOfField.h"

#include <algorithm>

namespace {
std::vector<DepthOfField*>& Volumes() {
    // Never freed: objects torn down at exit still find it.
    static auto* volumes = new std::vector<DepthOfField*>();
    return *volumes;
}
}  // namespace

DepthOfField::DepthOfField() { Volumes().push_back(this); }
DepthOfField::~DepthOfField() { std::erase(Volumes(), this); }

DepthOfField* DepthOfField::Current() {
    DepthOfField* best = nullptr;
    for (DepthOfField* d : Volumes())
        if (d->IsActiveAndEnabled() && (!best || d->priority > best->priority)) best = d;
    return best;
}
