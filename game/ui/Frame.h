#pragma once
// What every dialog holds: the frame picture that springs when the dialog opens, and the shared
// close button the dialog registers with. Either may be empty.
class CloseButton;
class Image;

struct Frame {
    Image* _frame = nullptr;
    CloseButton* _closeButton = nullptr;
};
