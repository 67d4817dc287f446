// The screen canvas of a busy frame: the header with its counters, a row of main buttons, ten
// overlays following bunnies across the screen, and an open dialog with a snapping list of 19
// items whose carousel scale changes every frame, all laid out, touched and written into the
// draw list. Reports the heap allocations per frame, which must stay at zero once it runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {
// Returns the transform so that callers can chain the component they need onto the new object.
RectTransform* Box(SceneObject* parent, glm::vec2 at, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    RectTransform* rt = RectTransform::Create("Box", parent);
    rt->Place(at, size, pos);
    return rt;
}

// Stretched over its parent and centred, so a label needs no place of its own.
Text* Label(SceneObject* parent, const std::string& s, int size) {
    RectTransform* rt = RectTransform::Create("Label", parent);
    rt->Stretch();
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->outline = true;
    return t;
}

// The whole scene is built before the timed loop, so only the per-frame work is measured.
void BM_CanvasFrame(benchmark::State& state) {
    Engine::Reset();
    Input::Reset();
    Screen::SetSize(1080, 1920);
    Canvas* main = Canvas::Create("MainCanvas", 0);
    std::vector<Text*> counters;
    for (int i = 0; i < 3; ++i) {
        RectTransform* coin = Box(main->gameObject(), {0, 1}, {220, 70}, {130.0f + 230.0f * float(i), -60});
        coin->gameObject()->AddComponent<Image>()->type = Image::Type::Sliced;
        counters.push_back(Label(coin->gameObject(), "1,234,567", 30));
    }
    for (int i = 0; i < 8; ++i) {
        RectTransform* b = Box(main->gameObject(), {0, 0}, {80, 80}, {60.0f + 85.0f * float(i), 60});
        b->gameObject()->AddComponent<Image>();
        b->gameObject()->AddComponent<Button>();
        Label(b->gameObject(), "メニュー", 18);
    }
    std::vector<RectTransform*> overlays;
    // The overlays get no offset here because every frame moves them. Bar fills run from 0.3 to
    // 0.75, so no two bars are alike.
    for (int i = 0; i < 10; ++i) {
        RectTransform* o = Box(main->gameObject(), {0, 0}, {120, 60});
        Image* bar = Box(o->gameObject(), {0.5f, 0.5f}, {100, 12})->gameObject()->AddComponent<Image>();
        bar->type = Image::Type::Filled;
        bar->fillAmount = 0.3f + 0.05f * float(i);
        Image* heart = Box(o->gameObject(), {0, 1}, {40, 40})->gameObject()->AddComponent<Image>();
        heart->type = Image::Type::Filled;
        heart->fillMethod = Image::FillMethod::Radial360;
        heart->fillAmount = 0.6f;
        overlays.push_back(o);
    }
    Canvas* dialogCanvas = Canvas::Create("ModalCanvas", 2);
    RectTransform* dialog = Box(dialogCanvas->gameObject(), {0.5f, 0.5f}, {640, 900});
    dialog->gameObject()->AddComponent<Image>()->type = Image::Type::Sliced;
    CanvasGroup* group = dialog->gameObject()->AddComponent<CanvasGroup>();
    Label(Box(dialog->gameObject(), {0.5f, 1}, {600, 80}, {0, -60})->gameObject(), "ごはんをえらんでね", 36);
    ScrollList* list = Box(dialog->gameObject(), {0.5f, 0.5f}, {600, 400})->gameObject()->AddComponent<ScrollList>();
    list->itemSize = 220;
    list->itemTemplate = [](SceneObject* content) {
        RectTransform* item = Box(content, {0.5f, 0.5f}, {200, 300});
        item->gameObject()->AddComponent<Image>();
        item->gameObject()->AddComponent<Button>();
        Label(item->gameObject(), "にんじん x 12", 24);
        return item->gameObject();
    };
    // The index is ignored: all 19 entries come from the same template with the same text, so
    // filling in per-item data is not part of the cost.
    list->onGetItemByIndex = [](ScrollList& l, int) { return l.NewListItem(); };
    list->SetListItemCount(19);
    // One draw list serves all frames, warm-up included, so it is not built anew inside the count.
    UiDrawList drawList;
    // Moves the scene to frame n at 60 frames a second, then ticks the engine and builds the draw
    // list. The changes come first so that the tick sees them.
    auto frame = [&](int n) {
        float t = float(n) / 60.0f;
        // The index shifts each overlay's phase to spread them out. Centres stay within x 140 to
        // 940 and y 360 to 1560, inside the 1080 by 1920 screen.
        for (size_t i = 0; i < overlays.size(); ++i)
            overlays[i]->SetScreenPosition(
                {540.0f + 400.0f * std::sin(t + float(i)), 960.0f + 600.0f * std::cos(t * 0.7f + float(i))});
        for (const ScrollList::ShownItem& s : list->ShownItems()) {
            // Full size at distance 0, half at 350, and held at 0.4 from 420 outwards.
            float k = std::clamp(1.0f - std::abs(s.distance) / 700.0f, 0.4f, 1.0f);
            s.object->localScale = {k, k, 1.0f};
        }
        // Swings between 0.5 and 1, so the dialog never fades out completely.
        group->alpha = 0.75f + 0.25f * std::sin(t);
        // One counter is written per frame, in turn, and its text differs from last time: frames 0
        // to 2 write the 568 ending, frames 3 to 5 the 567 one. Both strings are equally long.
        counters[size_t(n % 3)]->text = (n / 3) % 2 ? "1,234,567" : "1,234,568";
        Engine::Tick(1.0f / 60.0f);
        UiSystem::BuildDrawList(drawList);
    };
    int n = 0;
    // Two seconds of animation run uncounted, and each counter shows both of its texts in the
    // first six frames. The measured loop carries on from the same n, so the motion does not jump.
    for (; n < 120; ++n) frame(n);   // buffers and glyphs in place
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Count covers all threads, so allocations made elsewhere during the frame are included.
        // Both reads fall inside the timed loop and add a little to the time.
        uint64_t before = AllocationCounter::Count();
        frame(n++);
        allocations += AllocationCounter::Count() - before;
        ++frames;
    }
    // The sizes are those of the last frame built, not an average, while allocations are averaged
    // over the measured frames.
    state.counters["vertices"] = double(drawList.vertices.size());
    state.counters["draw_commands"] = double(drawList.commands.size());
    // The fallback to 1 avoids dividing by zero if no frame was measured.
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
    Engine::Reset();
    Screen::SetSize(0, 0);
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);
}   // namespace
