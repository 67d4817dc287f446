/*
 * Creates the object trees of dialogs and finds or shows them by name. Both builders take a
 * hidden, stretched root from NewRoot, add a frame and an empty title, move the close button back
 * on top and return the pieces as a Shell for the caller to fill. No state is kept here: the
 * container and its children are looked up by name on each call, so a dialog's name is its only
 * key.
 */
#include "game/ui/DialogKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CloseButton.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr const char* CLOSE_BUTTON_NAME = "CloseButton";
constexpr glm::vec4 BACKDROP = Rgb(20, 30, 40, 120);
constexpr glm::vec4 BANNER = Rgb(40, 40, 40, 150);

SceneObject* NewRoot(const std::string& name) {
    SceneObject* container = DialogKit::Container();
    RectTransform* rt = RectTransform::Create(name, container);
    rt->Stretch();
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

// The close button stays the container's last child so it is drawn over every dialog.
void KeepCloseButtonOnTop() {
    // Each new root joins the same container, so the button has to be moved again after each
    // build. Before the first SharedCloseButton call there is nothing to move.
    SceneObject* container = DialogKit::Container();
    if (SceneObject* button = container ? container->FindChild(CLOSE_BUTTON_NAME) : nullptr) button->SetAsLastSibling();
}
}   // namespace

namespace DialogKit {
SceneObject* Container() { return SceneObject::Find(Modal::CONTAINER_NAME); }

CloseButton* SharedCloseButton() {
    SceneObject* container = Container();
    if (!container) return nullptr;
    // This lookup keeps the button single: the first call creates it, and later calls find it even
    // while it is hidden.
    if (SceneObject* existing = container->FindChild(CLOSE_BUTTON_NAME)) return existing->GetComponent<CloseButton>();
    RectTransform* rt = Node(CLOSE_BUTTON_NAME, container, TOP_LEFT, CENTER, {96, 96}, {70, -260});
    SceneObject* o = rt->gameObject();
    o->SetActive(false);
    Picture(o, "button_close");
    o->AddComponent<Button>();
    return o->AddComponent<CloseButton>();
}

Shell Build(const std::string& name, glm::vec2 frameSize) {
    Shell shell;
    shell.root = NewRoot(name);
    // The backdrop is the "Panel" the base dialog looks for: it dims the island and glows.
    RectTransform* panel = RectTransform::Create("Panel", shell.root);
    panel->Stretch();
    panel->gameObject()->AddComponent<Image>()->color = BACKDROP;
    shell.frame = Node("Frame", shell.root, CENTER, CENTER, frameSize, {0, 0})->gameObject();
    Picture(shell.frame, "frame_dialog", true);
    // The title leaves 40 units free on each side: a frame 600 wide gets a title 520 wide.
    shell.title = Paragraph(Node("Title", shell.frame, TOP, TOP, {frameSize.x - 80, 90}, {0, -30})->gameObject(), "", 40,
                            TextAnchor::MiddleCenter);
    KeepCloseButtonOnTop();
    return shell;
}

Shell BuildBanner(const std::string& name, float height) {
    Shell shell;
    shell.root = NewRoot(name);
    // The root must not catch touches: only the banner does.
    shell.frame = Node("Frame", shell.root, TOP, TOP, {720, height}, {0, -170})->gameObject();
    shell.frame->AddComponent<Image>()->color = BANNER;
    shell.title = Label(Inset("Title", shell.frame, 24, 24, 10, 10)->gameObject(), "", 34, TextAnchor::MiddleCenter);
    KeepCloseButtonOnTop();
    return shell;
}

Modal* Find(const std::string& name) {
    SceneObject* container = Container();
    SceneObject* o = container ? container->FindChild(name) : nullptr;
    // An object of that name without a Modal on it counts as not found.
    return o ? o->GetComponent<Modal>() : nullptr;
}

// True means that the dialog exists, including one that was already shown.
bool Open(const std::string& name) {
    Modal* modal = Find(name);
    if (!modal) return false;
    modal->gameObject()->SetActive(true);
    return true;
}
}   // namespace DialogKit
