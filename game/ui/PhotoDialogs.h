#pragma once
// The dialogs after a photo and the review request.
//   ShareModal   the photo just taken with a share button. On the desktop sharing keeps the
//                photo in the user's pictures folder and copies its path (PhotoAlbum); on a
//                phone it goes to the system's share sheet with the hashtag and the game's link.
//                Closing it brings the main screen's buttons back.
//   ReviewModal  opened from the star letter (from level 10, until it has been shown once): asks
//                for a rating; showing it sets the record's review flag, so the letter goes.
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "game/ui/Modal.h"

class RawImage;
class SceneObject;
class Text;

class ShareModal : public Modal {
public:
    static constexpr const char* NAME = "ShareModal";
    static ShareModal* Build();

    // Opens the dialog with the photo (its picture size, canvas units).
    void Show(const Bitmap& photo, glm::vec2 size);
    void Share();
    void CloseCallBack() override;
    void OnDestroy() override;

    // Where the last share kept the photo ("" before any or when it failed).
    const std::string& SharedPath() const { return _sharedPath; }

    RawImage* _raw = nullptr;
    SceneObject* _shareButton = nullptr;

private:
    std::shared_ptr<Bitmap> _photo;
    int _texture = 0;
    std::string _sharedPath;
};

class ReviewModal : public Modal {
public:
    static constexpr const char* NAME = "ReviewModal";
    static ReviewModal* Build();

    void Open();
    void OnEnable() override;
    void OnClick();
    void Cancel();
    void CloseCallBack() override {}

    Text* _text = nullptr;
    SceneObject* _okButton = nullptr;
    SceneObject* _cancelButton = nullptr;
};
