/*
 * Runs a field's life on screen. SetFoodType fixes the kind; from then on Update refreshes the
 * timer while no food stands and lets SpawnFood add what the stock calls for. Reaping credits the
 * units through TileManager, sends the models away and empties the list, so the field begins to
 * fill again. While _foodType is still -1 the component acts as a placement marker, whose OnClick
 * or Moving removes the rival markers and hands the tile to the next dialog.
 */
#include "game/farm/SelectFarm.h"

#include <algorithm>

#include "engine/content/ModelSpawner.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AppUtil.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmMovingConfirmModal.h"
#include "game/farm/FarmSelectListModal.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"

namespace {
using Slots = glm::vec3[SelectFarm::SLOTS];

// Field-local places, for the field's half scale and its pivot at the tile's corner.
constexpr Slots kGround = {{-2.5f, 0, 2.5f}, {-1.5f, 0, 3.5f}, {-3.5f, 0, 1.5f}, {-3.5f, 0, 3.5f}, {-1.5f, 0, 1.5f}};
// Fruit hanging in the crown of the kind's tree, or sunk into the soil for roots.
struct OwnRow {
    int kind;
    Slots slots;
};
// Kinds without a row here use kGround, as GetFoodPosition falls through to it.
constexpr OwnRow kOwnRows[] = {
    {5, {{-5.41f, 5.47f, 2.5f}, {-1.5f, 4.5f, 4.29f}, {-3.5f, 5, -0.24f}, {-4.71f, 4.7f, 4.46f}, {-0.8f, 5.2f, 0.31f}}},
    {6, {{-5.64f, 5.47f, 2.5f}, {-1.5f, 4.5f, 4.29f}, {-3.5f, 5, 0.92f}, {-4.71f, 4.7f, 4.46f}, {-0.8f, 5.2f, 1.56f}}},
    {8, {{-1.8f, 3.34f, 2.62f}, {-0.8f, 3.34f, 3.5f}, {-2.8f, 0, 1.62f}, {-2.8f, 0, 3.62f}, {-0.8f, 0, 1.62f}}},
    {13, {{-4.51f, 5.47f, 2.5f}, {-1.5f, 4.5f, 3.66f}, {-3.5f, 5, 1.2f}, {-4.71f, 4.7f, 4}, {-0.8f, 5.2f, 1.17f}}},
    {15, {{-2.5f, -1.6f, 2.5f}, {-1.5f, -1.6f, 3.5f}, {-3.5f, -1.6f, 1.5f}, {-3.5f, -1.6f, 3.5f}, {-1.5f, -1.6f, 1.5f}}},
    {17, {{-4.06f, 3.19f, 2.5f}, {-0.9f, 4.5f, 3.66f}, {-2.74f, 3.35f, 0.8f}, {-2.81f, 4.04f, 4.23f}, {-0.8f, 3.37f, 1.7f}}},
    {18, {{-4.06f, 3.19f, 2.5f}, {-0.9f, 4.5f, 3.66f}, {-2.74f, 3.35f, 0.8f}, {-2.81f, 4.04f, 4.23f}, {-0.8f, 3.37f, 1.7f}}},
};
constexpr glm::vec3 kSparkle{-2.5f, 1, 2.5f};
constexpr glm::vec3 kKind8Turn{-35, 22, -139};   // the fruit hangs from its branch
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr glm::vec4 kMarkerChosen{1.0f, 1.0f, 1.0f, 100.0f / 255.0f};

// Doubling cancels the field's half scale, so the model shows at its own size. Gives null when the
// model cannot be spawned, and callers must allow for that.
SceneObject* SpawnDoubled(const std::string& path, SceneObject* field, glm::vec3 local) {
    SceneObject* o = ModelSpawner::Spawn(path, field);
    if (!o) return nullptr;
    o->localPosition = local;
    o->localScale *= 2.0f;
    return o;
}

// In these steps ShownFoodNum answers 1 whatever the stock is, so a unit can stand on the field
// before it has grown.
bool TutorialShowsOne(int state) { return state == 54 || state == 99; }
bool TutorialReaps(int state) { return state == 56 || state == 101; }
}   // namespace

// Kind 14 gets a tree here but has no row in kOwnRows, so its food lies on the ground places.
bool SelectFarm::IsSingleTree(int k) { return k == 5 || k == 6 || k == 13 || k == 14 || k == 17 || k == 18; }
bool SelectFarm::IsTreeRow(int k) { return k == 7 || k == 8 || k == 11 || k == 12; }

glm::vec3 SelectFarm::GetTreePosition(int i) { return i >= 0 && i < SLOTS ? kGround[i] : glm::vec3(0); }

glm::vec3 SelectFarm::GetFoodPosition(int i) const {
    if (i < 0 || i >= SLOTS) return glm::vec3(0);
    for (const OwnRow& row : kOwnRows)
        if (row.kind == _foodType) return row.slots[i];
    return kGround[i];
}

// Each call for a single-tree kind spawns another tree, and that tree is not kept in _trees, so
// call this once per field.
void SelectFarm::SetFoodType(int foodType) {
    _foodType = foodType;
    if (IsSingleTree(foodType)) SpawnDoubled(GameManager::GetTreeModelName(foodType), GetSceneObject(), kGround[0]);
}

void SelectFarm::SetTimerImage(Image* timer, Text* text, SceneObject* bg) {
    // Held as handles and looked up at each use, so an overlay destroyed in the meantime simply
    // stops being updated.
    _timer = timer ? timer->GetHandle<Image>() : Handle<Image>();
    _timerText = text ? text->GetHandle<Text>() : Handle<Text>();
    _timeBg = bg ? bg->GetHandle() : Handle<SceneObject>();
}

void SelectFarm::DestroyUI() {
    if (SceneObject* ui = _uiButton.Get()) SceneObject::Destroy(ui);
    _uiButton.Reset();
}

void SelectFarm::Start() {
    _foods.reserve(SLOTS);
    _trees.reserve(SLOTS);
    const int n = std::min(ShownFoodNum(), SLOTS);
    // SpawnFood adds at most one food unit per call, so a field that opens with 3 units in stock
    // needs three passes to show them all at once instead of over three frames.
    for (int i = 0; i < n; ++i) SpawnFood();
}

void SelectFarm::Update() {
    // The list is empty only before the first unit or after a reap, which is when there is
    // something to wait for.
    if (_foods.empty()) UpdateTimer();
    SpawnFood();
}

int SelectFarm::ShownFoodNum() const {
    TileManager* tiles = TileManager::InstanceOrNull();
    if (!tiles || _foodType < 0) return 0;
    if (TutorialShowsOne(PlayerData::Instance()->GetTutorialState())) return 1;
    return tiles->GetFarmFoodNum(x, z);
}

void SelectFarm::UpdateTimer() {
    SceneObject* bg = _timeBg.Get();
    TileManager* tiles = TileManager::InstanceOrNull();
    // A hidden timer costs nothing per frame; ShowTimerImage must therefore activate it before
    // asking for an update.
    if (!bg || !bg->ActiveInHierarchy() || !tiles) return;
    // A clock set back before the last reap reads as nothing grown, so the fill stays within 0..1.
    if (Image* timer = _timer.Get()) timer->fillAmount = std::clamp(1.0f - float(tiles->GetFarmFoodTimer(x, z)), 0.0f, 1.0f);
    const int sec = tiles->GetFarmFoodSec(x, z);
    // The text is rewritten only when the whole second changes, not on every frame.
    if (Text* text = _timerText.Get(); text && sec != _shownSec) {
        _shownSec = sec;
        text->text = AppUtil::SecToMS(sec);
    }
}

// The three steps do not exclude each other: one call may add a tree, then the sparkle, then a
// food unit, each at most once.
void SelectFarm::SpawnFood() {
    if (_foodType < 0) return;   // a marker grows nothing
    SceneObject* field = GetSceneObject();
    if (IsTreeRow(_foodType)) {
        // The level is capped at SLOTS because there are only that many places; a level 7 row
        // would still show 5 trees.
        const int lv = std::min(TileManager::Instance()->GetFarmLv(x, z), SLOTS);
        if (int(_trees.size()) < lv) {
            SceneObject* tree = SpawnDoubled(GameManager::GetTreeModelName(_foodType), field,
                                             GetTreePosition(int(_trees.size())));
            // An empty handle is stored when the spawn fails, so the count still rises: the place
            // is skipped rather than tried again on every frame.
            _trees.push_back(tree ? tree->GetHandle() : Handle<SceneObject>());
        }
    }
    const int n = ShownFoodNum();
    // One sparkle per harvest. Reaping resets the handle, so the next one is made with a fresh
    // colour.
    if (n > 0 && !_kirakira) {
        if (SceneObject* sparkle = ModelSpawner::Spawn("kirakira", field)) {
            sparkle->localPosition = kSparkle;
            sparkle->localScale = glm::vec3(3.0f);
            // Yellow for a full farm, white while it still grows; it keeps the colour it was made with.
            const bool full = n >= TileManager::Instance()->GetFarmLv(x, z);
            if (auto* stars = sparkle->GetComponentInChildren<ParticleSystem>(true))
                stars->settings.startColor = full ? kYellow : glm::vec4(1);
            _kirakira = sparkle->GetHandle();
        }
    }
    if (int(_foods.size()) < std::min(n, SLOTS)) {
        SceneObject* food = SpawnDoubled(GameManager::GetPlantModelName(_foodType), field,
                                         GetFoodPosition(int(_foods.size())));
        if (food && _foodType == 8) food->SetEulerAngles(kKind8Turn);
        // The failed spawn is counted here as well, which keeps the list's size equal to the
        // number of places used.
        _foods.push_back(food ? food->GetHandle() : Handle<SceneObject>());
        // More units standing than grown means the tutorial put one up early: with 0 grown and 1
        // shown the flag is set, and Reaping then pays for what is shown.
        if (int(_foods.size()) > TileManager::Instance()->GetFarmFoodNum(x, z)) _tutorialUnit = true;
    }
}

void SelectFarm::ShowTimerImage() {
    SceneObject* bg = _timeBg.Get();
    if (bg && bg->ActiveSelf()) {
        if (auto* detail = DialogKit::Find<FarmDetailModal>(FarmDetailModal::NAME)) {
            detail->GetSceneObject()->SetActive(true);
            detail->Init(x, z);
        }
        return;
    }
    // Activated before UpdateTimer runs, since that returns early while the background is
    // inactive.
    if (bg) bg->SetActive(true);
    // No remaining time is negative, so -1 forces the text to be written afresh.
    _shownSec = -1;
    UpdateTimer();
    // A hide still pending from an earlier showing would cut this one short.
    Cancel("DisableTimerImage");
    Schedule("DisableTimerImage", TIMER_SHOWN, &SelectFarm::DisableTimerImage);
}

void SelectFarm::DisableTimerImage() {
    if (SceneObject* bg = _timeBg.Get()) bg->SetActive(false);
}

int SelectFarm::Reaping() {
    if (_foods.empty()) {
        ShowTimerImage();
        return 0;
    }
    PlayerData* record = PlayerData::Instance();
    if (TutorialReaps(record->GetTutorialState())) record->AddTutorialState();
    // Credited at the tap, saved with the tutorial's step: what the player saw is what is paid.
    const int credited = TileManager::Instance()->Reaping(x, z, _tutorialUnit ? int(_foods.size()) : 0);
    // The flag has done its work once the shown count was passed on; left set, it would make the
    // next reap count models instead of grown units.
    _tutorialUnit = false;
    float delay = 0;
    for (Handle<SceneObject>& h : _foods) {
        SceneObject* food = h.Get();
        if (!food) continue;
        AudioManager::PlaySe("reaping", 0);
        // A copy of the handle, because _foods is cleared below while the jumps are still running
        // and a reference into it would dangle.
        Handle<SceneObject> landed = h;
        Tweens::Jump(food, HOUSE_DOOR, 5.0f, 1, 1.0f).SetEase(Ease::OutQuad).SetDelay(delay).OnComplete([this, landed] {
            if (SceneObject* o = landed.Get()) DestoryFood(o);
        });
        // The models leave one after another: the third starts 0.2 seconds after the first.
        delay += 0.1f;
    }
    // Emptied at once, not on landing, so a second tap during the flight finds no food and shows
    // the timer instead of reaping again.
    _foods.clear();
    if (SceneObject* sparkle = _kirakira.Get()) SceneObject::Destroy(sparkle);
    _kirakira.Reset();
    return credited;
}

void SelectFarm::DestoryFood(SceneObject* food) { SceneObject::Destroy(food); }

void SelectFarm::KeepOnlyThisMarker() {
    std::vector<MeshRenderer*> renderers;
    GetSceneObject()->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) r->color = kMarkerChosen;
    for (SceneObject* ui : SceneObject::FindGameObjectsWithTag("SelectFarmUI")) SceneObject::Destroy(ui);
    for (SceneObject* marker : SceneObject::FindGameObjectsWithTag("SelectFarm"))
        if (marker != GetSceneObject()) SceneObject::Destroy(marker);
    // The overlays were destroyed by tag above, so the handle is dropped along with them.
    _uiButton.Reset();
}

void SelectFarm::OnClick() {
    KeepOnlyThisMarker();
    PlayerData* record = PlayerData::Instance();
    if (record->GetTutorialState() == 35) record->AddTutorialState();
    if (Modal* banner = DialogKit::Find("FarmSelectModal")) banner->Close(true);
    DialogKit::Open(FarmSelectListModal::NAME);
    if (auto* list = DialogKit::Find<FarmSelectListModal>(FarmSelectListModal::NAME)) {
        list->SetTile(x, z);
        list->SetCanCreateTree();
    }
}

// Nothing is moved yet: the confirm dialog only receives this tile as the target.
void SelectFarm::Moving() {
    KeepOnlyThisMarker();
    // The move-target banner is the dialog on top.
    if (Modal* banner = DialogKit::Find("FarmMovingSelectModal"); banner && banner->IsShown()) banner->Close(true);
    DialogKit::Open(FarmMovingConfirmModal::NAME);
    if (auto* confirm = DialogKit::Find<FarmMovingConfirmModal>(FarmMovingConfirmModal::NAME))
        confirm->SetNextPosition(x, z);
}
