#include "game/opening/OpeningScene.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bunnies/MoveSkyCloud.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraRig.h"
#include "game/core/FarmScene.h"
#include "game/farm/TileManager.h"
#include "game/opening/OpeningCamera.h"
#include "game/opening/OpeningCharaList.h"
#include "game/opening/OpeningModal.h"
#include "game/progress/PlayerData.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UICanvasInitializer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
struct Shot {
    glm::vec3 eye;
    glm::vec3 target;
    float fieldOfView;
};
// The flight: in from the sea over the island's south-west corner, along the home block past
// the house, out over the eastern bushes, and a long walk down to the visitor stand.
constexpr Shot START{{-30.0f, 46.0f, -34.0f}, {30.0f, 0.0f, 30.0f}, 50.0f};
constexpr Shot SHOTS[] = {
    {{-12.0f, 34.0f, -18.0f}, {30.0f, 0.0f, 30.0f}, 50.0f},   // the whole island from the sea
    {{10.0f, 20.0f, 2.0f}, {30.0f, 0.0f, 30.0f}, 55.0f},      // over the south-west bushes
    {{28.0f, 11.0f, 14.0f}, {29.0f, 1.0f, 30.0f}, 55.0f},     // the home block and the house
    {{50.0f, 12.0f, 16.0f}, {76.0f, 0.0f, 28.0f}, 55.0f},     // the eastern edge, towards the stand
    {{80.0f, 4.5f, 38.0f}, {90.0f, 1.0f, 27.5f}, 50.0f},      // down to the stand, with footsteps
};
constexpr Shot END{{82.5f, 3.6f, 31.0f}, {90.0f, 0.8f, 28.4f}, 45.0f};   // the bunny beside its food

SceneObject* BuildShot(const char* name, const Shot& shot) {
    SceneObject* o = SceneObject::Create(name);
    o->SetPosition(shot.eye);
    o->LookAt(shot.target);
    auto* vcam = o->AddComponent<VirtualCamera>();
    vcam->priority = 10;   // all alike: the one shown last takes over
    vcam->fieldOfView = shot.fieldOfView;
    o->SetActive(false);
    return o;
}

SceneObject* BuildCamera() {
    SceneObject* camera = SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition(START.eye);
    camera->LookAt(START.target);
    Camera* view = camera->AddComponent<Camera>();
    view->fieldOfView = START.fieldOfView;
    view->clearFlags = Camera::ClearFlags::Skybox;
    view->cullingMask = ~Layers::Bit(Layers::UI);   // the card's bunny far below is filmed apart
    camera->AddComponent<SkyGradient>();
    camera->AddComponent<CameraBrain>();
    return camera;
}

// The island as the player will find it, looked at and not yet written down.
void BuildIsland() {
    SceneObject* island = FarmScene::BuildIsland();
    island->GetComponent<TileManager>()->_saveNewIsland = false;
    island->SetActive(true);
    MoveSkyCloud::BuildSky();
    ModelSpawner::Spawn("Scene/Sea");
    ModelSpawner::Spawn("Scene/HuntIslet");
}

SceneObject* BuildLoading(SceneObject* parent) {
    RectTransform* rt = RectTransform::Create("Loading", parent);
    rt->Stretch();
    SceneObject* loading = rt->GetSceneObject();
    loading->AddComponent<Image>()->color = Rgb(255, 244, 217, 200);
    Image* face = Picture(Node("Face", loading, CENTER, CENTER, {160, 160}, {0, 40})->GetSceneObject(), "bunny_face");
    face->raycastTarget = false;
    Label(Node("Text", loading, CENTER, CENTER, {400, 60}, {0, -80})->GetSceneObject(), "Loading...", 40,
          TextAnchor::MiddleCenter, INK);
    loading->SetActive(false);
    return loading;
}

// The card: the bunny's turning picture with a sparkle on it, its name, type and liked foods,
// and the button that goes on to the island.
SceneObject* BuildCard(SceneObject* canvas, OpeningCharaList* charaList) {
    RectTransform* rt = RectTransform::Create("OpeningModal", canvas);
    rt->Stretch();
    SceneObject* root = rt->GetSceneObject();
    root->SetActive(false);
    auto* modal = root->AddComponent<OpeningModal>();
    modal->_charaList = charaList;

    RectTransform* backdrop = RectTransform::Create("Panel", root);
    backdrop->Stretch();
    backdrop->GetSceneObject()->AddComponent<Image>()->color = Rgb(20, 30, 40, 110);

    SceneObject* frame = Node("Frame", root, CENTER, CENTER, {620, 1040}, {0, 0})->GetSceneObject();
    Picture(frame, "frame_dialog", true);
    modal->_nameText = Paragraph(Node("NameText", frame, TOP, TOP, {540, 90}, {0, -34})->GetSceneObject(), "", 44,
                                 TextAnchor::MiddleCenter);

    SceneObject* card = Node("Card", frame, TOP, TOP, {300, 450}, {0, -132})->GetSceneObject();
    Picture(card, "frame_panel", true);
    modal->_icon = Inset("Icon", card, 8, 8, 8, 8)->GetSceneObject()->AddComponent<RawImage>();
    modal->_icon->raycastTarget = false;
    modal->_kiraImage = Picture(Node("Kira", card, CENTER, CENTER, {96, 96}, {0, 0})->GetSceneObject(), "kira");
    modal->_kiraImage->raycastTarget = false;

    float y = -606;
    LocalizedText::Bind(Paragraph(Node("TypeCaption", frame, TOP, TOP, {540, 40}, {0, y})->GetSceneObject(), "", 28,
                                  TextAnchor::MiddleCenter),
                        "chara_detail_type");
    modal->_typeText = Paragraph(Node("TypeText", frame, TOP, TOP, {540, 50}, {0, y - 40})->GetSceneObject(), "", 36,
                                 TextAnchor::MiddleCenter);
    y -= 108;
    LocalizedText::Bind(Paragraph(Node("FoodCaption", frame, TOP, TOP, {540, 40}, {0, y})->GetSceneObject(), "", 28,
                                  TextAnchor::MiddleCenter),
                        "chara_detail_food");
    modal->_foodText = Paragraph(Node("FoodText", frame, TOP, TOP, {540, 110}, {0, y - 40})->GetSceneObject(), "", 36,
                                 TextAnchor::UpperCenter);

    SceneObject* button = TextButton("openingButton", frame, BOTTOM, {0, 90}, {340, 100}, "button_green", "",
                                     [modal] { modal->Next(); });
    modal->_okText = CaptionOf(button);
    modal->_loading = BuildLoading(root);
    return root;
}
}   // namespace

void OpeningScene::Build(Scene&) {
    PlayerData::Instance();
    FarmScene::EnsureAudio();
    // The card's pictures are painted while the flight runs.
    AssetRegistry::BuildAtlasInBackground(UIManager::ATLAS);
    CameraRig::BuildSun();
    BuildCamera();
    BuildIsland();

    SceneObject* director = SceneObject::Create("OpeningCamera");
    director->SetActive(false);
    auto* flight = director->AddComponent<OpeningCamera>();
    for (size_t i = 0; i < std::size(SHOTS); ++i)
        flight->_vCamera.push_back(BuildShot(("VirtualCamera" + std::to_string(i)).c_str(), SHOTS[i]));
    flight->_endCamera = BuildShot("EndCamera", END);

    // The card's bunny is filmed far below the island, lit by a lamp of its own.
    SceneObject* studio = SceneObject::Create("OpeningCharaList");
    studio->SetActive(false);
    auto* charaList = studio->AddComponent<OpeningCharaList>();
    SceneObject* lamp = SceneObject::Create("CardLight");
    lamp->SetLayer(Layers::UI);
    lamp->SetPosition({-576.0f, -4990.0f, 905.0f});
    Light* light = lamp->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->intensity = 0.6f;
    light->range = 40.0f;
    lamp->SetActive(false);
    flight->_light = lamp;

    Canvas* canvas = Canvas::Create("OpeningCanvas", 10);
    canvas->GetSceneObject()->AddComponent<UICanvasInitializer>();
    SceneObject* canvasObject = canvas->GetSceneObject();
    flight->_modalBuilder = [flight, canvasObject, charaList] {
        SceneObject* card = BuildCard(canvasObject, charaList);
        flight->_loading = card->GetComponent<OpeningModal>()->_loading;
        return card;
    };
    director->SetActive(true);
}
