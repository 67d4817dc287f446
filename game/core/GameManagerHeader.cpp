// GameManager: the header's balances, level and experience, the level-up banner and the toasts.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/Toast.h"
#include "game/ui/ToastCoin.h"
#include "game/ui/WarningToast.h"

namespace {
// The exact form of a balance: 1234567 gives "1,234,567" and 0 gives "0". It never goes through a
// float, unlike CountingText.
std::string Amount(int64_t value) { return FormatNumber("{0:#,0}", value); }
}   // namespace

std::string GameManager::CountingText(int64_t before, int64_t after, float fraction) {
    // The format rounds the float itself: 0.7 of the way from 0 to 1 reads "1".
    return FormatNumber("{0:#,0}", float(before) + fraction * float(after - before));
}

// Runs across many frames, so the label is watched through a handle taken before the first wait;
// once the label is gone the count goes on without writing. With time 0 the loop is skipped and
// the final value is written at once.
Routine GameManager::CountUp(Text* label, int64_t before, int64_t after, float time) {
    Handle<Component> labelAlive = label ? label->GetHandle() : Handle<Component>();
    float elapsed = 0;
    while (elapsed < time) {
        if (labelAlive) label->text = CountingText(before, after, elapsed / time);
        elapsed += Time::deltaTime;
        co_await WaitSeconds{0.01f};
    }
    // The loop stops at a fraction below 1 and a float cannot hold every whole number above
    // 16777216, so the last write formats the integer itself.
    if (labelAlive) label->text = Amount(after);
}

// Amount 0 and time 0 leave out the sound and the pulse of the mark, and CountUp goes straight to
// its final write.
void GameManager::ShowLoadedBalances() {
    ShowSilver(0, 0);
    ShowGold(0, 0);
    ShowMoonCoin(0, 0);
}

void GameManager::ShowSilver(int64_t addNum, float time) {
    if (time > 0) AudioManager::PlaySe("coin", -1);
    ScaleMark(_silverMark, time);
    // The record changes at once and only the label lags behind, so rules that read the balance
    // during the count already see the new value.
    int64_t before = playerData->GetSilver();
    playerData->AddSilver(addNum);
    int64_t after = playerData->GetSilver();   // a refused overdraft counts to the same value
    StartRoutine(CountUp(_silverText, before, after, time));
}

void GameManager::ShowGold(int64_t addNum, float time) {
    if (time > 0) AudioManager::PlaySe("gold", -1);
    ScaleMark(_goldMark, time);
    int64_t before = playerData->GetGold();
    int64_t after = before + addNum;
    playerData->AddGold(addNum);
    StartRoutine(CountUp(_goldText, before, after, time));
}

void GameManager::ShowMoonCoin(int64_t addNum, float time) {
    ScaleMark(_moonCoinMark, time);
    int64_t before = playerData->GetMoonCoin();
    int64_t after = before + addNum;
    playerData->AddMoonCoin(addNum);
    StartRoutine(CountUp(_moonCoinText, before, after, time));
}

// Twenty yoyo legs of time / 20 fill the whole count: with time 1 each leg takes 0.05 s, and the
// even number ends back at the starting scale. Killing an earlier pulse can leave the mark
// part-way shrunk, so completion forces the scale to 1.
void GameManager::ScaleMark(SceneObject* mark, float time) {
    if (!mark || time <= 0) return;
    Tweens::Kill(mark);
    Handle<SceneObject> alive = mark->GetHandle();
    Tweens::Scale(mark, 0.7f, time / 20.0f).SetLoops(20, LoopType::Yoyo).OnComplete([alive] {
        if (alive) alive->localScale = glm::vec3(1.0f);
    });
}

void GameManager::ShowExp() {
    // One call raises the level at most once. Lvup comes before GetNextLvExp so that the label and
    // bar below are measured against the new level's goal.
    if (playerData->CanLvup()) {
        playerData->Lvup();
        ShowLv(true);
        LvUpAnimation();
    }
    int next = playerData->GetNextLvExp();
    if (_expText) _expText->text = std::to_string(playerData->GetExp()) + " / " + std::to_string(next);
    // 30 of 120 fills a quarter of the bar. A goal of 0 gives an empty bar instead of a division
    // by zero.
    if (_bar) _bar->fillAmount = next > 0 ? float(playerData->GetExp()) / float(next) : 0.0f;
}

void GameManager::ShowLv(bool animation) {
    if (!_lv) return;
    if (!animation) {
        _lv->text = std::to_string(playerData->_lv);
        return;
    }
    SceneObject* label = _lv->GetSceneObject();
    Tweens::Kill(label);
    // A spin that was just killed may have left the label tilted, so the two turns start again
    // from upright.
    label->SetLocalEulerAngles({0, 0, 0});
    Tweens::LocalRotate(label, {720, 0, 0}, 1.0f);
    Handle<Component> alive = _lv->GetHandle();
    // The number changes halfway through the one-second spin. The level is read when the timer
    // fires, not when it is set, so the label shows whatever the record holds by then.
    Schedule("ShowLvText", 0.5f, [this, alive] {
        if (alive) _lv->text = std::to_string(playerData->_lv);
    });
}

void GameManager::LvUpAnimation() {
    AudioManager::PlaySe("lvup", -1);
    if (!_lvupImage) return;
    _lvupImage->SetActive(true);
    auto* rect = RectTransform::Of(_lvupImage);
    Handle<SceneObject> banner = _lvupImage->GetHandle();
    Tweens::Kill(_lvupImage);
    Tween seq = Tweens::Sequence(_lvupImage);
    seq.Append(Tweens::Scale(_lvupImage, {1, 0.5f, 1}, 0.5f).SetEase(Ease::InOutBack));
    seq.Append(Tweens::Scale(_lvupImage, {1, 1, 1}, 0.2f));
    seq.Append(Tweens::AnchorPos(rect, {50, 140}, 0.3f));
    // The banner's handle also guards rect, which belongs to the same object. The banner ends at
    // height 140, so it is put back to -15 before hiding, ready for the next level-up.
    seq.OnComplete([banner, rect] {
        if (!banner) return;
        rect->anchoredPosition = {50, -15};
        banner->SetActive(false);
    });
}

void GameManager::ShowFoodNum() {
    if (!_foodNumText) return;
    int num = playerData->GetFoodNum(playerData->_currentChoiceFood);
    _foodNumText->text = Amount(num);
    _foodNumText->color = num <= 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
}

void GameManager::ShowToast(const std::string& msg) {
    if (!_toast) return;
    // The text is set before the toast is activated, so it does not appear with the previous
    // message.
    if (auto* toast = _toast->GetComponent<Toast>()) toast->SetText(msg);
    _toast->SetActive(true);
}

void GameManager::EnableToast(bool enable) {
    if (_toast) _toast->SetActive(enable);
}

void GameManager::ShowWarning(const std::string& msg) {
    if (!_warningToast) return;
    if (auto* toast = _warningToast->GetComponent<WarningToast>()) {
        toast->SetText(msg);
        toast->Show();
    }
}

void GameManager::ShowToastCoin(const std::string& msg, const std::string& price) {
    if (!_toastCoin) return;
    if (auto* toast = _toastCoin->GetComponent<ToastCoin>()) {
        toast->SetText(msg);
        toast->SetPrice(price);
    }
    _toastCoin->SetActive(true);
}

void GameManager::EnableToastCoin(bool enable) {
    if (_toastCoin) _toastCoin->SetActive(enable);
}
