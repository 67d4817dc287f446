#pragma once
// What the daily missions list and the achievements list share: a row (icon, text, progress bar
// with its count, the gold it pays, the stages as stars), the vertical snapping list the rows
// live in, and the two tabs that switch between the lists with a badge on each while something
// there can be collected.
#include <array>
#include <functional>
#include <string>

#include <glm/glm.hpp>

class Button;
class Image;
class ScrollList;
class SceneObject;
class Text;

namespace MissionRows {
constexpr float ITEM_SIZE = 150.0f;   // rows' spacing in the list
constexpr glm::vec4 CLAIMABLE_FILL{254 / 255.0f, 227 / 255.0f, 0.0f, 1.0f};
constexpr glm::vec4 PROGRESS_FILL{108 / 255.0f, 201 / 255.0f, 185 / 255.0f, 1.0f};
constexpr glm::vec4 STAR_ON{1.0f, 180 / 255.0f, 50 / 255.0f, 1.0f};
constexpr glm::vec4 STAR_OFF{51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1.0f};

struct Row {
    SceneObject* item = nullptr;          // what the list places
    SceneObject* contentRoot = nullptr;   // the part the list scales
    Button* button = nullptr;             // the whole row
    Image* icon = nullptr;
    Text* missionText = nullptr;
    Text* priceText = nullptr;
    Text* numText = nullptr;
    Image* progress = nullptr;
    std::array<Image*, 5> stars{};   // achievements only
};

// A row under the list's content.
Row Build(SceneObject* content, bool withStars);
// The list in a dialog's frame; each index's row comes from fill (which names it "MissionRow"
// and the index, for scripts).
ScrollList* BuildList(SceneObject* frame, std::function<SceneObject*(SceneObject* content)> itemTemplate,
                      std::function<void(SceneObject* item, int index)> fill);

// The bar: full and yellow when it can be collected, else the share done in green.
void ShowBar(Image* bar, float fill, bool claimable);

// The tab row at the top of both dialogs.
struct Tabs {
    SceneObject* dailyMark = nullptr;
    SceneObject* missionMark = nullptr;
};
Tabs BuildTabs(SceneObject* frame, bool dailyShown, std::function<void()> toDaily, std::function<void()> toAchivement);
bool AnyDailyClaimable();
bool AnyAchivementClaimable();
// The badges, each switched only when it changes.
void ShowMarks(const Tabs& tabs);
}   // namespace MissionRows
