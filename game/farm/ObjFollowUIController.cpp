/*
 * Drives the tap overlay that follows an object or a marker on screen. A spawner gives it a target
 * and, for a marker, a mode; LateUpdate then moves it every frame through Place. A tap goes by
 * mode: create mode places the object on the overlay's tile, moving mode passes the tap to the
 * target's SelectObj, and with neither the move and remove buttons appear for a while. The tile in
 * _x and _z is what placing, removing and moving act on.
 */
#include "game/farm/ObjFollowUIController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/farm/ObjMovingSelectModal.h"
#include "game/farm/ObjSelectModal.h"
#include "game/farm/SelectObj.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/ScreenFollow.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

// The overlay starts off screen and stays there until Place finds a spot for it, so it does not
// flash in a wrong place before a target is set.
ObjFollowUIController* ObjFollowUIController::Spawn(SceneObject* parent) {
    RectTransform* rect = Node(NAME, parent, BOTTOM_LEFT, CENTER, {SIZE, SIZE}, OFF_SCREEN);
    SceneObject* o = rect->GetSceneObject();
    // First among its siblings means drawn beneath them; ShowButton raises it and DisableButton
    // puts it back.
    o->SetAsFirstSibling();
    auto* ui = o->AddComponent<ObjFollowUIController>();
    ui->myRectTfm = rect;
    ui->_image = Picture(o, "button_round");
    o->AddComponent<Button>()->onClick.AddListener([ui] { ui->OnClick(); });
    // Move and remove, side by side over the object.
    auto button = [&](const char* name, float x, const char* sprite, const char* key,
                      void (ObjFollowUIController::*click)()) {
        // The handler copies ui and click, since it outlives the references the outer lambda works
        // with. The buttons are 160 apart and 150 wide, which leaves 10 between them.
        SceneObject* b = TextButton(name, o, TOP, {x, 56}, {150, 64}, sprite, "", [ui, click] { (ui->*click)(); });
        LocalizedText::Bind(CaptionOf(b), key);
        b->SetActive(false);
        return b;
    };
    ui->_moveButton = button("MoveButton", -80, "button_blue", "farm_move", &ObjFollowUIController::OnClickMove);
    ui->_deleteButton = button("DeleteButton", 80, "button_pink", "farm_remove", &ObjFollowUIController::OnClickDelete);
    return ui;
}

// The setting is on a scale to 255: a value of 51 gives an opacity of 0.2. It is read once, at the
// start.
void ObjFollowUIController::Start() {
    // The tap area is as plain as the player set the buttons to be.
    if (_image) _image->color = {1, 1, 1, float(PlayerData::Instance()->ButtonAlpha()) / 255.0f};
}

// A null target empties the handle and changes nothing else. Otherwise the target's SelectObj, if
// it has one, learns which overlay belongs to it.
void ObjFollowUIController::SetTarget(SceneObject* target) {
    _target = target ? target->GetHandle() : Handle<SceneObject>();
    if (!target) return;
    if (auto* obj = target->GetComponent<SelectObj>()) obj->SetUiButton(GetSceneObject());
    // The target's own renderer is preferred; failing that, the first one found among its children
    // is taken.
    MeshRenderer* renderer = target->GetComponent<MeshRenderer>();
    if (!renderer)
        for (const auto& child : target->Children())
            if ((renderer = child->GetComponent<MeshRenderer>())) break;
    _targetRenderer = renderer ? renderer->GetHandle<MeshRenderer>() : Handle<MeshRenderer>();
}

// OnClick tests this mode before the moving mode, so it wins if both are set. No method here
// clears either flag.
void ObjFollowUIController::SetCreateMode(int x, int z, int objType) {
    _offset = glm::vec3(0);
    _createFlg = true;
    _x = x;
    _z = z;
    _objType = objType;
}

void ObjFollowUIController::SetMovingMode() {
    _offset = glm::vec3(0);
    _movingFlg = true;
}

bool ObjFollowUIController::Place() {
    if (!myRectTfm) return false;
    // The distance limit is squared: 3025 stands for 55 units.
    if (ScreenFollow::Place(*myRectTfm, _target.Get(), _targetRenderer.Get(), _offset, _maxVisibleDistance)) return true;
    myRectTfm->anchoredPosition = OFF_SCREEN;
    return false;
}

void ObjFollowUIController::OnClick() {
    if (_createFlg) return PlaceObject();
    SceneObject* target = _target.Get();
    SelectObj* obj = target ? target->GetComponent<SelectObj>() : nullptr;
    if (_movingFlg) {
        if (obj) obj->Moving();
        return;
    }
    ShowButton();
}

// Clears the placement stage whether or not the object could be placed: overlays, markers and
// banner go, and the main buttons come back.
void ObjFollowUIController::PlaceObject() {
    for (SceneObject* ui : SceneObject::FindGameObjectsWithTag("SelectFarmUI")) SceneObject::Destroy(ui);
    TileManager* tiles = TileManager::InstanceOrNull();
    for (SceneObject* marker : SceneObject::FindGameObjectsWithTag("SelectFarm")) {
        auto* select = marker->GetComponent<SelectObj>();
        // Just the marker on this overlay's own tile goes on to placement; the others are skipped.
        if (!tiles || !select || select->x != _x || select->z != _z) continue;
        // The tile or the stock may have changed since the markers were laid out.
        if (tiles->CreateObj(_x, _z, _objType)) {
            // Runs after CreateObj has accepted the tile, so a refused placement leaves no object
            // standing there.
            tiles->CreateObjObj(_x, _z, _objType);
            AudioManager::PlaySe("create_farm", -1);
        } else {
            Log::Line("ObjFollowUIController: object " + std::to_string(_objType) + " cannot go on " + std::to_string(_x) +
                      "," + std::to_string(_z) + "; nothing placed");
        }
    }
    if (tiles) tiles->DestroyAllSelectFarm();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
    if (Modal* banner = DialogKit::Find(ObjSelectModal::NAME)) banner->Close(true);
}

void ObjFollowUIController::ShowButton() {
    SetShown(_moveButton, true);
    SetShown(_deleteButton, true);
    // Dropping the pending call restarts the countdown: a second tap after 2 seconds keeps the
    // buttons until second 5, not 3.
    Cancel("DisableButton");
    Schedule("DisableButton", BUTTONS_SHOWN, &ObjFollowUIController::DisableButton);
    GetSceneObject()->SetAsLastSibling();   // drawn over the other overlays
    AudioManager::PlaySe("click", -1);
}

// Also called when a move starts. The timer may still fire afterwards, which merely hides what is
// already hidden.
void ObjFollowUIController::DisableButton() {
    SetShown(_moveButton, false);
    SetShown(_deleteButton, false);
    GetSceneObject()->SetAsFirstSibling();
}

void ObjFollowUIController::OnClickDelete() {
    AudioManager::PlaySe("bush1", -1);
    if (TileManager* tiles = TileManager::InstanceOrNull()) tiles->DestroyObj(_x, _z);
}

void ObjFollowUIController::OnClickMove() {
    // The tile must be remembered before the banner opens: ObjMovingConfirmModal later reads it
    // back as the place to move from.
    if (GameManager* game = GameManager::InstanceOrNull()) game->SetPrevMovingPos(_x, _z);
    DisableButton();
    DialogKit::Open(ObjMovingSelectModal::NAME);
}
