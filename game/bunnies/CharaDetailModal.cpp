/*
 * Fills and runs the page of one bunny, with the chosen kind in _type steering nearly everything.
 * OpenFor activates the page and calls Init, which copies the player record into the texts, bars
 * and buttons; Update then refreshes fullness and mood and handles touches on the picture. Whether
 * _list is set decides how opening and closing treat the rest of the screen, so it has to be set
 * before the page is activated. Grazing changes go to the record first, then to the island through
 * two replaceable callbacks, and are saved at once.
 */
#include "game/bunnies/CharaDetailModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/bunnies/CharaList.h"
#include "game/bunnies/CharaListSnapModal.h"
#include "game/bunnies/EditNameModal.h"
#include "game/bunnies/PlayerGenerator.h"
#include "game/core/AppUtil.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/PhotoAlbum.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace {
using UiKit::SetShown;
using UiKit::SetText;

constexpr glm::vec4 MAX_COLOR{255 / 255.0f, 154 / 255.0f, 119 / 255.0f, 1.0f};

PlayerData& Record() { return *PlayerData::Instance(); }
// The range test comes first, so a kind outside 0 to CHARA_SIZE - 1 never reaches the record. Only
// status 2 counts as owned.
bool Owned(int k) { return k >= 0 && k < Config::CHARA_SIZE && Record().GetCharaStatus(k) == 2; }

glm::vec4 ToColor(glm::u8vec4 c) { return glm::vec4(c) / 255.0f; }

// Climbs from the object through its parents, so the root itself and anything nested under it
// count. A null object, as when a touch hits nothing, gives false.
bool Within(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->GetParent())
        if (o == root) return true;
    return false;
}

}   // namespace

// The list is set before activation because OnEnable reads it to decide about the main buttons;
// passing null also clears one left from an earlier opening. Init comes last, after OnEnable has
// shown the CharaList that it takes the picture from.
void CharaDetailModal::OpenFor(int type, CharaListSnapModal* list) {
    auto* detail = DialogKit::Find<CharaDetailModal>(NAME);
    if (!detail) return;
    if (list) list->gameObject()->SetActive(false);
    detail->SetList(list);
    detail->gameObject()->SetActive(true);
    detail->Init(type);
}

void CharaDetailModal::Awake() {
    // The fallback size keeps the divisions in TouchModel away from zero when the screen reports
    // no size.
    wid = float(Screen::width > 0 ? Screen::width : 720);
    hei = float(Screen::height > 0 ? Screen::height : 1280);
    // A callback that was set before Awake is kept; the defaults do nothing while there is no
    // generator.
    if (!_createPlayer)
        _createPlayer = [](int type) {
            if (PlayerGenerator* generator = PlayerGenerator::InstanceOrNull()) generator->Create(type);
        };
    if (!_destroyPlayer)
        _destroyPlayer = [](int type) {
            if (PlayerGenerator* generator = PlayerGenerator::InstanceOrNull()) generator->DestroyPlayer(type);
        };
}

void CharaDetailModal::SetList(CharaListSnapModal* list) { _list = list; }

void CharaDetailModal::OnEnable() {
    CharaList::Show(true);
    _charaList = CharaList::InstanceOrNull();
    // Over the list the main buttons are left alone; CloseCallBack turns them back on only in the
    // same case, without a list.
    if (!_list)
        if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    Modal::OnEnable();
}

// Over the list the page hands the screen back to the list, which restores it when it closes.
void CharaDetailModal::OnDisable() {
    // A drag cut off by hiding the page must not go on when it is shown again.
    _touching = false;
    if (_list) Log::Line("list あり1");
    else {
        Log::Line("list なし２");
        Modal::OnDisable();
    }
}

void CharaDetailModal::CloseCallBack() {
    if (_list) {
        Log::Line("list あり");
        // Coming back to the list keeps CharaList shown, since only the other branch hides it.
        if (_charaList) _charaList->ResetAll();
        _list->gameObject()->SetActive(true);
    } else {
        Log::Line("list なし");
        CharaList::Show(false);
        if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
    }
}

SceneObject* CharaDetailModal::Holder() const { return _charaList ? _charaList->GetPlayer(_type) : nullptr; }

int CharaDetailModal::PreviousOwned() const {
    for (int k = _type - 1; k >= 0; --k)
        if (Owned(k)) return k;
    return -1;
}

int CharaDetailModal::NextOwned() const {
    for (int k = _type + 1; k < Config::CHARA_SIZE; ++k)
        if (Owned(k)) return k;
    return -1;
}

void CharaDetailModal::Init(int type) {
    // Set first, because RefreshGrazing, PreviousOwned and NextOwned below all work from _type.
    _type = type;
    _charaList = CharaList::InstanceOrNull();
    if (_rawimage) _rawimage->texture = _charaList ? _charaList->GetTexture(type) : 0;
    if (_charaList) _charaList->ShowDetail(type);
    PlayerData& record = Record();
    SetText(_nameText, GameManager::GetPlayerName(type));
    SetText(_comText, GameManager::GetString("communication_num"));
    SetText(_comNumText, std::to_string(record.GetCommunicationNum(type)));
    SetText(_dateTitleText, GameManager::GetString("date_of_acceptance"));
    // A bunny from before joining days were kept has none to show.
    const int joined = record.GetDateOfAcceptance(type);
    SetText(_dateText, joined > 0 ? AppUtil::UnixTimeToDate(joined, record.GetLang()) : "-");
    SetText(_grazingText, GameManager::GetString("grazing"));
    SetText(_typeText, GameManager::GetString("usa_type_" + std::to_string(type)));
    SetText(_foodText, GameManager::GetLikeFoodName(type));
    SetText(_personalityText, GameManager::GetString("usa_personality_" + std::to_string(type)));
    SetText(_likeText, GameManager::GetString("usa_like_" + std::to_string(type)));
    const int level = record.GetHeartLevel(type);
    const int next = record.NextHeart(type);
    if (_heartNumText) {
        // Levels above 4 have no next goal to show, so the text becomes MAX and the bar below is
        // full.
        if (level > 4) {
            _heartNumText->text = "MAX";
            _heartNumText->color = MAX_COLOR;
        } else {
            _heartNumText->text = std::to_string(record.GetHeart(type)) + " / " + std::to_string(next);
            _heartNumText->color = UiKit::INK;
        }
    }
    const glm::vec4 heartColor = ToColor(GameManager::GetHeartColor(level));
    if (_heartBarImage) {
        // With 30 hearts and a goal of 120 the bar is a quarter full. A goal of zero or less gives
        // an empty bar instead of a division by zero.
        _heartBarImage->fillAmount = level > 4 ? 1.0f : next > 0 ? float(record.GetHeart(type)) / float(next) : 0.0f;
        _heartBarImage->color = heartColor;
    }
    if (_heartImage) _heartImage->color = heartColor;
    RefreshGrazing();
    // At either end of the owned kinds the arrow is hidden, as there is no wrapping round.
    SetShown(_buttonL, PreviousOwned() >= 0);
    SetShown(_buttonR, NextOwned() >= 0);
    _status = Demo::IDLE;
}

void CharaDetailModal::Update() {
    // No kind is chosen until Init runs, and -1 must not be used to read the record.
    if (_type < 0) return;
    PlayerData& record = Record();
    if (_hungryBar) _hungryBar->fillAmount = float(record.GetHungryNum(_type)) / 100.0f;
    if (_moodImage) {
        const int mood = record.GetMoodNum(_type);
        // Moods of exactly 30 and 70 still get the middle picture.
        const char* sprite = mood > 70   ? "usadata_balloon_mood_2"
                             : mood < 30 ? "usadata_balloon_mood_0"
                                         : "usadata_balloon_mood_1";
        if (_moodImage->SpriteName() != sprite) _moodImage->SetSprite(UIManager::ATLAS, sprite);
    }
    TouchModel();
}

// A finger on the picture turns the bunny; held still, it plays the bunny's motions one by one.
void CharaDetailModal::TouchModel() {
    const TouchInfo phase = AppUtil::GetTouch();
    // Lifting the finger ends the handling, so the next touch has to start on the picture again.
    if (phase == TouchInfo::None || phase == TouchInfo::Ended || phase == TouchInfo::Canceled) {
        _touching = false;
        return;
    }
    const glm::vec3 at = AppUtil::GetTouchPosition();
    SceneObject* holder = Holder();
    if (!holder) return;
    if (phase == TouchInfo::Began) {
        // Only a touch that starts on the picture handles the bunny; the buttons keep theirs.
        _touching = _rawimage && Within(UiSystem::Raycast({at.x, at.y}), _rawimage->gameObject());
        if (!_touching) return;
        if (_charaList) _charaList->KillAll();
        // The start point and start rotation are kept together; each later frame turns the bunny
        // from these, not from the frame before, so rounding does not build up.
        sPos = {at.x, at.y};
        sRot = holder->GetRotation();
        return;
    }
    if (!_touching) return;
    tx = (at.x - sPos.x) / wid * 5.0f;
    ty = (at.y - sPos.y) / hei * 5.0f;
    // True while the finger is exactly at its starting point, including when a drag returns there.
    // The motion is picked by _status, which then steps 0, 1, 2, 3 and back to 0; WALK and RUN
    // both use the Walk trigger.
    if (tx == 0.0f && ty == 0.0f) {
        SceneObject* model = _charaList ? _charaList->GetModel(_type) : nullptr;
        Animator* animator = model ? model->GetComponentInChildren<Animator>() : nullptr;
        static constexpr const char* TRIGGERS[] = {"Idle", "Eat", "Walk", "Walk"};
        if (animator) animator->SetTrigger(TRIGGERS[int(_status)]);
        _status = Demo((int(_status) + 1) % 4);
        return;
    }
    // On a 720 wide screen, a finger moved 72 to the right gives tx 0.5, a turn of -45 degrees
    // about the vertical axis; a full width gives -450. Multiplying on the left of sRot applies
    // the turn about the parent's axes, whichever way the bunny already faces.
    const glm::quat turn = glm::angleAxis(glm::radians(ty * 90.0f), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(glm::radians(tx * -90.0f), glm::vec3(0, 1, 0));
    holder->SetRotation(turn * sRot);
}

// Reads everything back from the record, so it has to run after the record has changed, as in
// OnClickGrazingOnOff.
void CharaDetailModal::RefreshGrazing() {
    PlayerData& record = Record();
    const bool grazing = record.IsGrazing(_type);
    if (_grazingButton) {
        if (auto* image = _grazingButton->GetComponent<Image>())
            image->SetSprite(UIManager::ATLAS, grazing ? "button_green" : "button_gray");
        if (SceneObject* label = _grazingButton->FindChild("Label"))
            if (auto* text = label->GetComponent<Text>())
                text->text = GameManager::GetString(grazing ? "grazing_on" : "grazing_off");
    }
    SetText(_gragingNumText,
            std::to_string(record.GetGrazingSize()) + " / " + std::to_string(PlayerData::GetMaxGrazingSize(record._lv)));
}

void CharaDetailModal::OnClickGrazingOnOff() {
    Log::Line("OnClickGrazingOnOff");
    PlayerData& record = Record();
    const bool grazing = record.IsGrazing(_type);
    // The island keeps at least one bunny, and no more than the level allows.
    if (grazing && record.GetGrazingSize() <= 1) return;
    if (!grazing && record.GetGrazingSize() >= PlayerData::GetMaxGrazingSize(record._lv)) return;
    AudioManager::PlaySe("click", 0);
    if (grazing) {
        // The record changes before the bunny is taken off or put on the island, so code run by
        // the callback already sees the new state.
        record.EndGrazing(_type);
        if (_destroyPlayer) _destroyPlayer(_type);
    } else {
        record.StartGrazing(_type);
        if (_createPlayer) _createPlayer(_type);
    }
    record.Save();
    RefreshGrazing();
}

// Does nothing when no lower kind is owned. Init runs before RotateAll, so the page already shows
// the new kind by then.
void CharaDetailModal::OnclickL() {
    const int k = PreviousOwned();
    if (k < 0) return;
    AudioManager::PlaySe("click", 0);
    Init(k);
    if (_charaList) _charaList->RotateAll();
}

void CharaDetailModal::OnclickR() {
    const int k = NextOwned();
    if (k < 0) return;
    AudioManager::PlaySe("click", 0);
    Init(k);
    if (_charaList) _charaList->RotateAll();
}

void CharaDetailModal::OnClickEditName() {
    Log::Line("Edit name");
    if (!_edit) return;
    // The page hides itself before the editor opens, and the editor gets its pointer to this page
    // before it is activated. Without an editor the page stays as it is.
    gameObject()->SetActive(false);
    _edit->_modal = this;
    _edit->gameObject()->SetActive(true);
    _edit->Create(_type);
}

void CharaDetailModal::OnClickShare() {
    AudioManager::PlaySe("click", 0);
    StartRoutine(Capture());
}

// The page is captured with the game's logo on it and kept as a picture in the user's
// pictures folder; the toast tells where.
Routine CharaDetailModal::Capture() {
    Log::Line("capcorutine " + std::to_string(_type) + " width " + std::to_string(int(wid)) + " height " +
              std::to_string(int(hei)));
    // The logo and the hidden share button must be in place before the wait, so that the frame
    // drawn meanwhile has them.
    SetShown(_logo, true);
    SetShown(_shareButton, false);
    co_await WaitEndOfFrame{};
    Bitmap picture;
    const bool captured = Renderer::CaptureFrame(picture);
    // Both are put back whether or not the capture worked, before the picture is written.
    SetShown(_logo, false);
    SetShown(_shareButton, true);
    const std::string path = captured ? PhotoAlbum::Keep(picture) : "";
    // A failed capture or write leaves the path of the last good picture in place, while the
    // announcement below still gets the empty path.
    if (!path.empty()) _sharedPath = path;
    PhotoAlbum::Announce(path);
}
