/*
 * Owns the shared state and, when the first canvas registers, connects layout, touches and drawing
 * to the engine.
 */
#include "engine/ui/UiSystem.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystemState.h"

using namespace UiInternal;

UiState& UiInternal::S() {
    static UiState state;
    return state;
}

void UiSystem::EnsureHook() {
    if (S().hookInstalled) return;
    S().hookInstalled = true;
    Renderer::SetDefaultUiSource(&UiSystem::BuildDrawList);
    Engine::AddHook(Engine::Phase::BeforeUpdate, [] {
        // Layout goes first, so touches are tested against fresh rectangles.
        UpdateLayout();
        DispatchPointers();
    });
}

int UiSystem::RegisterCanvas(Canvas* canvas) {
    EnsureHook();
    S().canvases.push_back(canvas);
    return S().nextSequence++;
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase(S().canvases, canvas);
    // Hit testing reads this list between layouts, so the pointer must leave it too.
    std::erase(S().drawRoots, canvas);
}
