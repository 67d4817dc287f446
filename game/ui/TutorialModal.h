#pragma once
// The tutorial's own dialogs. They are drawn above the tutorial's overlay (each carries a canvas
// of its own sorted over it), so they can be read and pressed while the rest of the screen is
// held dark.
//
//   TutorialModal      one text page of the tutorial (page 5 previews the starting credit)
//   TutorialEndModal   the last page, with the end reward
//   PushConfirmModal   asks before the platform's notification permission is requested
#include <cstdint>
#include <functional>

#include "game/ui/Modal.h"

class Button;
class SceneObject;
class Text;

class TutorialModal : public Modal {
public:
    static constexpr const char* NAME = "TutorialModal";
    static constexpr int REWARD_PAGE = 5;
    static constexpr int REWARD_GOLD = 100;
    static constexpr int REWARD_SILVER = 1500;

    // Page no: the texts of "tutorial_title_<no>" and "tutorial_detail_<no>"; page 5 shows the
    // credit instead of the title and picture.
    void Open(int no);
    // OK: moves the tutorial on once (the button stops taking presses at the first).
    void OnClick();
    void CloseCallBack() override {}
    int Page() const { return _page; }

    Text* _titleText = nullptr;
    Text* _detailText = nullptr;
    SceneObject* _image = nullptr;
    Button* _button = nullptr;
    SceneObject* _goldImage = nullptr;
    Text* _goldText = nullptr;
    SceneObject* _silverImage = nullptr;
    Text* _silverlText = nullptr;

private:
    int _page = -1;
    int _openedAt = -1;   // the step that opened the page; its OK moves on from the step after
};

class TutorialEndModal : public Modal {
public:
    static constexpr const char* NAME = "TutorialEndModal";
    static constexpr int REWARD_STEP = 127;

    void Init();
    // OK: pays the end reward and moves on, at step 127 only, whatever the presses.
    void OnClick();
    void CloseCallBack() override {}

    Button* _button = nullptr;
    Text* _titleText = nullptr;
    Text* _title2Text = nullptr;
    Text* _silverText = nullptr;
    Text* _goldText = nullptr;
    Text* _unlockText = nullptr;
    int64_t _silverPrice = 5000;
    int64_t _goldPrice = 500;
};

class PushConfirmModal : public Modal {
public:
    static constexpr const char* NAME = "PushConfirmModal";

    void Open();
    void OnClick();
    // Moves the tutorial on and asks for the permission (nothing to ask on a desktop).
    void CloseCallBack() override;

    Text* _text = nullptr;
    // The platform's request for the notification permission; none on a desktop.
    std::function<void()> _requestAuth;

protected:
    void Start() override;
};

namespace TutorialDialogs {
// The sorting order of the dialogs' canvases: above the tutorial overlay, under the toasts.
constexpr int SORT = 18;
// Builds the three dialogs under the dialog container.
void Build();
}   // namespace TutorialDialogs
