/*
 * Builds the widgets the two mission dialogs share and works out when their tab badges are lit.
 * BuildList sets up a scroll list from two callbacks, one that creates an item and one that fills
 * it for an index; Build assembles such a row and hands back pointers to the parts that change.
 * BuildTabs returns its badges hidden, and ShowMarks sets them from the player record. Nothing is
 * remembered here between calls, so the dialog has to keep the Row and Tabs it was given.
 */
#include "game/menu/MissionRows.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/progress/PlayerData.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
// A row is 138 high against the list's spacing of 150, which leaves a gap of 12 between
// neighbours; 800 of list height shows a little over five rows.
constexpr float ROW_W = 600.0f, ROW_H = 138.0f;
constexpr float LIST_W = 640.0f, LIST_H = 800.0f, LIST_TOP = -200.0f;
constexpr float TAB_W = 300.0f, TAB_H = 84.0f;

// A null mark is accepted, so a Tabs still at its defaults can go through ShowMarks.
void Mark(SceneObject* mark, bool shown) {
    if (mark && mark->ActiveSelf() != shown) mark->SetActive(shown);
}
}   // namespace

namespace MissionRows {
// The texts start empty and the bar has no share set: the row shows nothing of a mission until the
// caller writes to the returned parts.
Row Build(SceneObject* content, bool withStars) {
    const char* icon = withStars ? "main_mission_trophy_0" : "main_mission_daily_0";
    Row row;
    row.item = Node("MissionRow", content, CENTER, CENTER, {ROW_W, ROW_H}, {0, 0})->gameObject();
    // Everything visible hangs on this inner object, so scaling it leaves alone the size of the
    // item that the list places.
    row.contentRoot = Inset("Content", row.item, 0, 0, 0, 0)->gameObject();
    Image* card = Picture(row.contentRoot, "frame_panel", true);
    row.button = row.contentRoot->AddComponent<Button>();
    row.button->targetGraphic = card;

    row.icon = Picture(Node("Icon", row.contentRoot, LEFT, CENTER, {104, 104}, {70, 0})->gameObject(), icon);
    // The pictures laid over the card take no raycasts, which leaves the card, the button's
    // target, as the picture that is hit.
    row.icon->raycastTarget = false;
    row.missionText = Paragraph(
        Node("MissionText", row.contentRoot, TOP_LEFT, TOP_LEFT, {320, 66}, {136, -12})->gameObject(), "", 26,
        TextAnchor::MiddleLeft);

    SceneObject* barBg = Node("Bar", row.contentRoot, BOTTOM_LEFT, BOTTOM_LEFT, {320, 34}, {136, 20})->gameObject();
    Picture(barBg, "bar_bg", true)->raycastTarget = false;
    // The 4-unit inset leaves 312 of the bar's 320 width for the fill. It is uncovered from the
    // left, so a fillAmount of 0.5 shows the left 156; keeping the picture's aspect would stop it
    // from stretching over that area.
    row.progress = Picture(Inset("Fill", barBg, 4, 4, 4, 4)->gameObject(), "bar_fill");
    row.progress->preserveAspect = false;
    row.progress->type = Image::Type::Filled;
    row.progress->fillMethod = Image::FillMethod::Horizontal;
    row.progress->fillOrigin = Image::ORIGIN_LEFT;
    row.progress->raycastTarget = false;
    row.numText = Label(Inset("NumText", barBg, 4, 4, 0, 2)->gameObject(), "", 22, TextAnchor::MiddleCenter);

    // The gold it pays, and under it the stages collected.
    Picture(Node("Gold", row.contentRoot, TOP_RIGHT, CENTER, {44, 44}, {-108, -42})->gameObject(), "coin_gold")
        ->raycastTarget = false;
    row.priceText = Label(Node("PriceText", row.contentRoot, TOP_RIGHT, RIGHT, {70, 44}, {-18, -42})->gameObject(), "", 28,
                          TextAnchor::MiddleRight);
    // Without stars the five pointers stay null, so code that fills a daily row must not use them.
    if (withStars)
        for (int k = 0; k < 5; ++k) {
            // The centres run from -126 to -30 in steps of 24, the width of a star, so the stars
            // touch. The last one ends at -18, in line with the right edge of the price.
            row.stars[size_t(k)] = Picture(Node("Star" + std::to_string(k), row.contentRoot, BOTTOM_RIGHT, CENTER, {24, 24},
                                                {-126.0f + 24.0f * float(k), 37})
                                               ->gameObject(),
                                           "star");
            row.stars[size_t(k)]->raycastTarget = false;
        }
    return row;
}

// Both callbacks are moved into the list and run long after this returns, so whatever they capture
// must live as long as the list does.
ScrollList* BuildList(SceneObject* frame, std::function<SceneObject*(SceneObject* content)> itemTemplate,
                      std::function<void(SceneObject* item, int index)> fill) {
    auto* list = Node("LoopListView", frame, TOP, TOP, {LIST_W, LIST_H}, {0, LIST_TOP})
                     ->gameObject()
                     ->AddComponent<ScrollList>();
    list->direction = ScrollList::Direction::Vertical;
    list->itemSize = ITEM_SIZE;
    list->itemTemplate = std::move(itemTemplate);
    list->onGetItemByIndex = [fill = std::move(fill)](ScrollList& l, int index) {
        SceneObject* item = l.NewListItem();
        // When the list gives no item, fill is skipped and the null goes back to the list. The
        // name is set before fill runs, so fill can already rely on it.
        if (item) {
            item->SetName("MissionRow" + std::to_string(index));
            fill(item, index);
        }
        return item;
    };
    return list;
}

// A claimable bar ignores the share: 0.4 with claimable set still shows full. Otherwise the share
// is passed on unclamped, so the caller must keep it between 0 and 1.
void ShowBar(Image* bar, float fill, bool claimable) {
    if (!bar) return;
    bar->fillAmount = claimable ? 1.0f : fill;
    bar->color = claimable ? CLAIMABLE_FILL : PROGRESS_FILL;
}

// One tab is drawn as open and the other as closed, by dailyShown. The badges are children of
// their buttons and stay hidden until the first ShowMarks.
Tabs BuildTabs(SceneObject* frame, bool dailyShown, std::function<void()> toDaily, std::function<void()> toAchivement) {
    Tabs tabs;
    auto tab = [&](const std::string& name, float x, bool on, const std::string& key, std::function<void()> onClick) {
        // The open tab gets an empty callback, so pressing it does not switch to the list already
        // on screen. The caption is left blank here because the binding below supplies it from its
        // key.
        SceneObject* b = TextButton(name, frame, TOP, {x, -56}, {TAB_W, TAB_H}, on ? "tab_on" : "tab_off", "",
                                    on ? std::function<void()>{} : std::move(onClick));
        Text* caption = CaptionOf(b);
        caption->color = on ? TEXT_WHITE : INK;
        caption->outline = on;
        LocalizedText::Bind(caption, key);
        SceneObject* mark = Node("Mark", b, TOP_RIGHT, CENTER, {40, 40}, {-14, -8})->gameObject();
        Picture(mark, "badge")->raycastTarget = false;
        mark->SetActive(false);
        return mark;
    };
    // Half a width plus 4 puts the centres at -154 and 154, which leaves 8 between the tabs.
    tabs.dailyMark = tab("DailyTabButton", -TAB_W * 0.5f - 4, dailyShown, "daily_mission_tab", std::move(toDaily));
    tabs.missionMark = tab("AchivementTabButton", TAB_W * 0.5f + 4, !dailyShown, "achivement_tab", std::move(toAchivement));
    return tabs;
}

// Stops at the first mission that can be collected, since one is enough for the badge.
bool AnyDailyClaimable() {
    PlayerData& record = *PlayerData::Instance();
    for (int no = 0; no < Config::DAILY_MISSION_SIZE; ++no)
        if (record.CanReceiveDailyMission(no)) return true;
    return false;
}

bool AnyAchivementClaimable() {
    const PlayerData& record = *PlayerData::Instance();
    for (int no = 0; no < PlayerData::GetAchivementSize(); ++no)
        if (record.CanReceiveAchivement(no)) return true;
    return false;
}

// Both answers are worked out afresh from the record on every call, so call this again after
// something is collected or its badge stays lit.
void ShowMarks(const Tabs& tabs) {
    Mark(tabs.dailyMark, AnyDailyClaimable());
    Mark(tabs.missionMark, AnyAchivementClaimable());
}
}   // namespace MissionRows
