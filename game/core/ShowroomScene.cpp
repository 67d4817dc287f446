/*
 * Builds a fixed demo scene entirely in code. Register gives Build to the SceneManager under NAME;
 * Build then makes the audio objects, the island corner with its camera and sun, and last the
 * screen with its three counters and dialog. AddText and AddImage both create a child rect, place
 * it and hang one component on it, returning that component so the caller can adjust it.
 * ShowroomScene keeps no state of its own: what changes later lives in the components, such as the
 * timer of each CountingLabel, and in the dialog button's listener.
 */
#include "game/core/ShowroomScene.h"

#include <glm/gtc/quaternion.hpp>

#include "assets/models/BunnyAnimation.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SkyGradient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/UICanvasInitializer.h"

namespace {
// The images of this screen, those of AddImage as well as the dialog's frame and button, take
// their sprites from this one atlas.
constexpr const char* ATLAS = "SpriteAtlas";

// A balance label that counts up to its target again and again, like the header after a reward.
class CountingLabel : public Component {
public:
    // Must be set before the first Update, which uses it unchecked; BuildScreen sets it right
    // after adding the component.
    Text* label = nullptr;
    int64_t target = 0;
    // Length of one count. The full amount then stays up for 1.5 s more before the count starts
    // over.
    float seconds = 2.5f;

protected:
    void Update() override {
        _t += Time::deltaTime;
        // Capped at 1, so the label rests on the target while the timer runs on: with 2.5 s, f is
        // 0.4 after 1 s and stays 1 from 2.5 s to 4 s.
        float f = std::min(1.0f, _t / seconds);
        label->text = GameManager::CountingText(0, target, f);
        // Reset after the text is written, so this frame still shows the full amount and the next
        // one starts from the bottom.
        if (_t > seconds + 1.5f) _t = 0;
    }

private:
    float _t = 0;
};

Text* AddText(SceneObject* parent, const char* name, const std::string& text, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 position, int fontSize, glm::vec4 color, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* rect = RectTransform::Create(name, parent);
    rect->Place(anchor, size, position);
    Text* t = rect->GetSceneObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

Image* AddImage(SceneObject* parent, const char* name, const char* sprite, glm::vec2 anchor, glm::vec2 size,
                glm::vec2 position) {
    auto* rect = RectTransform::Create(name, parent);
    rect->Place(anchor, size, position);
    Image* image = rect->GetSceneObject()->AddComponent<Image>();
    image->SetSprite(ATLAS, sprite);
    return image;
}

void BuildCorner() {
    SceneObject* camera = SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->localPosition = {7.5f, 11.0f, -10.5f};
    camera->LookAt({7.5f, 0.0f, 10.0f});
    camera->AddComponent<Camera>()->fieldOfView = 50.0f;
    camera->AddComponent<SkyGradient>();

    SceneObject* sun = SceneObject::Create("Directional Light");
    sun->SetEulerAngles({50.0f, -30.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->shadows = true;
    light->color = {1.0f, 0.957f, 0.839f, 1.0f};

    // Five by five tiles: the house in the middle at the back, obstacles along the edges.
    const char* obstacles[] = {"Prefabs/SM_Env_Bush_01",      "Prefabs/SM_Env_Tree_02", "Prefabs/SM_Env_Rock_05",
                               "Prefabs/SM_Env_TreeStump_01", "Prefabs/SM_Env_Tree_05", "Prefabs/SM_Env_Bush_03"};
    // Counts the obstacles placed, not the tiles visited, so the list is used in order. Seven
    // tiles qualify, and the seventh, at x = 5, z = 5, wraps round to the first bush.
    int next = 0;
    for (int x = 1; x <= 5; ++x)
        for (int z = 1; z <= 5; ++z) {
            // The tile number runs from 1 to 3 in diagonal stripes: x = 1, z = 1 gives 8 % 3 = 2,
            // so tile 3, and a step in either direction moves on to the next number.
            SceneObject* floor = ModelSpawner::Spawn("Floor/SM_Env_FloorTile_0" + std::to_string(1 + (x * 7 + z) % 3));
            floor->SetPosition({3.0f * x, 0.0f, 3.0f * z});
            bool edge = x == 1 || x == 5 || z == 5;
            if (x == 3 && z == 4) {
                SceneObject* house = ModelSpawner::Spawn("SM_Bld_House_TopRoomSmall_02", floor);
                // Local to the floor tile, whose middle lies 1.5 back from its origin on both
                // axes. For x = 3, z = 4 the house stands at 7.5, 10.5, straight ahead of the
                // camera at x = 7.5.
                house->localPosition = {-1.5f, 0, -1.5f};
                house->localRotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
            } else if (edge && (x + z) % 2 == 0) {
                // The even sum of x and z leaves every other edge tile free. The front row, z = 1,
                // is no edge of its own, so that the view from the camera stays open.
                SceneObject* o = ModelSpawner::Spawn(obstacles[next++ % 6], floor);
                if (o) o->localPosition = {-1.5f, 0, -1.5f};
            }
        }

    // Three bunnies, each in its own motion.
    const struct {
        const char* model;
        const char* motion;
        glm::vec3 at;
        float yaw;
    } bunnies[] = {{"Player/usa_00", "Walk", {4.6f, 0, 8.4f}, 140.0f},
                   {"Player/usa_03", "Eat", {7.6f, 0, 7.0f}, 180.0f},
                   {"Player/usa_07", "Idle", {10.6f, 0, 8.6f}, 220.0f}};
    for (const auto& b : bunnies) {
        SceneObject* bunny = ModelSpawner::Spawn(b.model);
        // A model that does not spawn costs only its own bunny; the others are still placed.
        if (!bunny) continue;
        bunny->SetPosition(b.at);
        bunny->SetRotation(glm::angleAxis(glm::radians(b.yaw), glm::vec3(0, 1, 0)));
        if (auto* animation = bunny->GetComponentInChildren<BunnyAnimation>(true)) animation->Play(b.motion);
    }
}

void BuildScreen() {
    Canvas* canvas = Canvas::Create("ShowroomCanvas", 5);
    SceneObject* root = canvas->GetSceneObject();
    root->AddComponent<UICanvasInitializer>();

    // The three balances, counting, in a row along the top.
    const struct {
        const char* mark;
        int64_t target;
    } coins[] = {{"coin_silver", 12345}, {"coin_gold", 678}, {"coin_moon", 90}};
    for (int i = 0; i < 3; ++i) {
        // The marks start at x = 20, 252 and 484. The pill and the label are set in from the mark
        // by half the difference in height, (72 - 60) / 2 = 6 and (72 - 56) / 2 = 8, which lines
        // up their middles. The label ends at 78 + 130 = 208, 10 short of the pill's end at 218.
        glm::vec2 at{20.0f + 232.0f * float(i), -20.0f};   // top left of the coin mark
        Image* pill = AddImage(root, "Pill", "frame_header", {0, 1}, {190, 60}, at + glm::vec2(28, -6));
        pill->type = Image::Type::Sliced;
        AddImage(root, "Mark", coins[i].mark, {0, 1}, {72, 72}, at);
        Text* label = AddText(root, "Amount", "0", {0, 1}, {130, 56}, at + glm::vec2(78, -8), 34, {0.36f, 0.25f, 0.2f, 1.0f},
                              TextAnchor::MiddleRight);
        label->wrap = false;   // a balance stays on one line, smaller when it grows long
        label->shrinkToFit = true;
        auto* counting = label->GetSceneObject()->AddComponent<CountingLabel>();
        counting->label = label;
        counting->target = coins[i].target;
    }

    // A dialog: a greeting in the three languages and a button that closes it.
    auto* dialog = RectTransform::Create("Dialog", root);
    dialog->Place({0.5f, 0.0f}, {580, 400}, {0, 60});
    Image* frame = dialog->GetSceneObject()->AddComponent<Image>();
    frame->SetSprite(ATLAS, "frame_dialog");
    frame->type = Image::Type::Sliced;
    SceneObject* d = dialog->GetSceneObject();
    const glm::vec4 ink{0.36f, 0.25f, 0.2f, 1.0f};
    AddText(d, "Japanese", "うさぎの島へようこそ！", {0.5f, 1}, {540, 60}, {0, -50}, 38, ink);
    AddText(d, "English", "Welcome to Hop Isle!", {0.5f, 1}, {540, 60}, {0, -115}, 38, ink);
    AddText(d, "Chinese", "歡迎來到兔兔島！", {0.5f, 1}, {540, 60}, {0, -180}, 38, ink);
    auto* buttonRect = RectTransform::Create("OkButton", d);
    buttonRect->Place({0.5f, 0}, {240, 96}, {0, 40});
    Image* buttonImage = buttonRect->GetSceneObject()->AddComponent<Image>();
    buttonImage->SetSprite(ATLAS, "button_green");
    buttonImage->type = Image::Type::Sliced;
    Button* button = buttonRect->GetSceneObject()->AddComponent<Button>();
    button->targetGraphic = buttonImage;
    AddText(buttonRect->GetSceneObject(), "Label", "OK", {0.5f, 0.5f}, {200, 80}, {0, 0}, 44, {1, 1, 1, 1});
    // The listener keeps a handle and tests it, not the raw pointer, so a click that comes after
    // the dialog is destroyed does nothing to it. Closing only deactivates the dialog, and the
    // button goes with it as its child.
    Handle<SceneObject> dialogAlive = d->GetHandle();
    button->onClick.AddListener([dialogAlive] {
        AudioManager::PlaySe("click", -1);
        if (dialogAlive) dialogAlive->SetActive(false);
    });
}

// Playing waits for Start instead of happening in Build, and the catalog is loaded first because
// the track is asked for by name.
class ShowroomMusic : public Component {
protected:
    void Start() override {
        AudioManager::LoadCatalog();
        AudioManager::PlayBgm("main", true);
    }
};
}   // namespace

void ShowroomScene::Register() { SceneManager::Register(NAME, &ShowroomScene::Build); }

void ShowroomScene::Build(Scene&) {
    // An audio manager that already exists is kept, so opening the showroom does not add a second
    // one.
    if (!AudioManager::InstanceOrNull()) SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
    SceneObject::Create("Music")->AddComponent<ShowroomMusic>();
    BuildCorner();
    BuildScreen();
}
