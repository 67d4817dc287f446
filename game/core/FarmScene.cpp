#include "game/core/FarmScene.h"

#include "assets/models/EnvironmentModels.h"
#include "engine/content/ModelSpawner.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bunnies/FoodListSnapModal.h"
#include "game/bunnies/MoveSkyCloud.h"
#include "game/bunnies/PlayerGenerator.h"
#include "game/bunnies/PresentModal.h"
#include "game/bunnies/RosterDialogs.h"
#include "game/camera/CameraRig.h"
#include "game/core/DeviceTimeChecker.h"
#include "game/core/DeviceTimeWarningModal.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingCanvas.h"
#include "game/core/TutorialManager.h"
#include "game/farm/FarmDialogs.h"
#include "game/farm/TileManager.h"
#include "game/menu/MenuDialogs.h"
#include "game/opening/OpeningScene.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/LeaderboardModal.h"
#include "game/services/OrlamAdManager.h"
#include "game/services/Purchaser.h"
#include "game/services/ShopModal.h"
#include "game/ui/AwayModal.h"
#include "game/ui/CloudSaveModal.h"
#include "game/ui/DailyBonusModal.h"
#include "game/ui/LvUpBonusModal.h"
#include "game/ui/MainScreenLayout.h"
#include "game/ui/Modal.h"
#include "game/ui/PhotoDialogs.h"
#include "game/ui/SaveRecoveryModal.h"
#include "game/ui/UICanvasInitializer.h"
#include "game/visitors/VisitorStand.h"

#ifdef HOPISLE_DEBUG_TOOLS
#include "game/debug/DebugTools.h"
#endif

namespace {
VirtualCamera* BuildVirtualCamera(const char* name, int priority) {
    SceneObject* o = SceneObject::Create(name);
    auto* vcam = o->AddComponent<VirtualCamera>();
    vcam->priority = priority;
    o->SetActive(false);   // switched on by the talk and visitor scenes
    return vcam;
}

Canvas* BuildScreenCanvas(const char* name, int sortingOrder) {
    Canvas* canvas = Canvas::Create(name, sortingOrder);
    canvas->GetSceneObject()->AddComponent<UICanvasInitializer>();
    return canvas;
}

SceneObject* BuildLoadingScreen() {
    Canvas* canvas = BuildScreenCanvas("LoadingCanvas", 100);
    SceneObject* root = canvas->GetSceneObject();
    root->AddComponent<CanvasGroup>();
    auto* backdrop = RectTransform::Create("Backdrop", root);
    backdrop->Stretch();
    backdrop->GetSceneObject()->AddComponent<Image>()->color = {1.0f, 0.96f, 0.88f, 1.0f};

    auto* bunny = RectTransform::Create("Bunny", root);
    bunny->Place({0.5f, 0.5f}, {240, 240}, {0, 60});
    Image* image = bunny->GetSceneObject()->AddComponent<Image>();
    image->preserveAspect = true;

    auto* label = RectTransform::Create("Text", root);
    label->Place({0.5f, 0.5f}, {400, 60}, {0, -110});
    Text* text = label->GetSceneObject()->AddComponent<Text>();
    text->text = "Loading";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {0.55f, 0.40f, 0.30f, 1.0f};

    auto* loading = root->AddComponent<LoadingCanvas>();
    loading->_image = image;
    loading->_text = text;
    root->SetActive(false);
    return root;
}

}   // namespace

SceneObject* FarmScene::BuildIsland() {
    SceneObject* island = SceneObject::Create("TileManager");
    island->SetActive(false);   // built when the loading sequence reaches it
    auto* surface = island->AddComponent<NavSurface>();
    surface->layerMask = Layers::GetMask({"NaviMesh"});
    auto* tiles = island->AddComponent<TileManager>();

    // The night lamp stands on the tile in front of the house, left of the door, where no
    // bunny wanders and nothing is built; the sky change lights its lantern after dark.
    const glm::vec3 foot = TileManager::TileCenter(TileManager::FRONT_X, TileManager::FRONT_Z) +
                           glm::vec3(-1.2f, 0.0f, 1.0f);
    if (SceneObject* post = ModelSpawner::Spawn("Scene/LampPost", island)) post->localPosition = foot;
    const glm::vec3 lantern = foot + glm::vec3(0.0f, EnvironmentModels::LAMP_HEIGHT, 0.0f);
    SceneObject* lamp = SceneObject::Create("PointLight", island);
    lamp->localPosition = lantern;
    Light* light = lamp->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = {1.0f, 0.78f, 0.45f, 1.0f};
    light->intensity = 1.3f;
    light->range = 6.5f;
    if (SceneObject* glass = ModelSpawner::Spawn("Scene/LampGlow", lamp))
        if (auto* r = glass->GetComponent<MeshRenderer>()) r->emission = {1.0f, 0.8f, 0.45f};
    lamp->SetActive(false);
    tiles->_pointLight = lamp;
    SceneObject* flicker = Effects::SpawnLocal("FX_Lamppost_Glow", island, lantern);
    if (flicker) flicker->SetActive(false);
    tiles->_lampostParticle = flicker;
    return island;
}

void FarmScene::EnsureAudio() {
    if (AudioManager::InstanceOrNull()) return;
    SceneObject* audio = SceneObject::Create("AudioManager");
    audio->SetActive(false);
    audio->AddComponent<AudioManager>()->dontDestroyOnLoad = true;
    audio->SetActive(true);
}

namespace {
// The save file could not be read: the player chooses what happens before any island is made.
// Restoring or starting over loads the farm again, now with a record that can be saved.
void BuildSaveRecovery(const SaveFileError& failure) {
    Canvas* container = BuildScreenCanvas(Modal::CONTAINER_NAME, 10);
    SaveRecoveryModal* modal = SaveRecoveryModal::Build(container->GetSceneObject());
    modal->_onChoice = [](SaveRecoveryModal::Choice choice) {
        try {
            if (choice == SaveRecoveryModal::Choice::Quit) {
                Engine::RequestQuit();
                return;
            }
            if (choice == SaveRecoveryModal::Choice::Restore) PlayerData::RestoreBackup();
            else PlayerData::StartOver();
        } catch (const SaveFileError& e) {
            Log::Line(std::string("FarmScene: the save file stays as it was: ") + e.what());
        }
        SceneManager::LoadScene(FarmScene::NAME);   // the dialog again when the file still cannot be read
    };
    modal->Open(failure, PlayerData::ReadableBackup(), PlayerData::Instance()->GetLang());
}
}   // namespace

void FarmScene::Register() {
    // The game's own layers: the walkable floor, the scenery and the bunnies.
    Layers::Define(8, "NaviMesh");
    Layers::Define(9, "Env");
    Layers::Define(10, "Player");
    SceneManager::Register(NAME, &FarmScene::Build);
    SceneManager::Register(OPENING, &FarmScene::BuildOpening);
}

void FarmScene::BuildOpening(Scene& scene) { OpeningScene::Build(scene); }

void FarmScene::Build(Scene& scene) {
    PlayerData::Instance();
    if (const SaveFileError* failure = PlayerData::LoadFailure()) {
        BuildSaveRecovery(*failure);
        return;
    }
    // The island's scenery is merged a few batches a frame while the loading screen covers it.
    StaticBatcher::rebuildBudgetSeconds = 0.006;
    // The sound stays across scene changes, so the opening and the farm share one.
    EnsureAudio();
    CameraRig::Build(scene);
    MoveSkyCloud::BuildSky();
    SceneObject* manager = SceneObject::Create("GameManager");
    manager->SetActive(false);   // wakes once every reference below is set
    auto* gm = manager->AddComponent<GameManager>();
    gm->_mainVCamera = BuildVirtualCamera("MainVCamera", 10);
    gm->_subVCamera = BuildVirtualCamera("SubVCamera", 20);
    gm->_huntSubVCamera = BuildVirtualCamera("HuntSubVCamera", 30);
    gm->_oneShotVCamera = BuildVirtualCamera("OneShotVCamera", 10);

    gm->_tileManager = BuildIsland();
    gm->_playerGenerator = SceneObject::Create("PlayerGenerator");
    gm->_playerGenerator->SetActive(false);   // places the bunnies when the loading reaches it
    gm->_playerGenerator->AddComponent<PlayerGenerator>();

    // The main screen is made when the loading sequence reaches it, once its picture page
    // (painted on a worker thread meanwhile) is ready; the loading screen shows at once.
    gm->_uiManagerBuilder = [gm] { return MainScreenLayout::Build(*gm); };
    BuildScreenCanvas(Modal::CONTAINER_NAME, 10);
    FarmDialogs::Build();
    RosterDialogs::Build();
    FoodListSnapModal::Build();
    AdManager::Build();
    LvUpBonusModal::Build();
    PresentModal::Build();
    VisitorStand::Build();
    TutorialManager::Build();
    DeviceTimeChecker::Build();
    ShareModal::Build();
    ReviewModal::Build();
#ifdef HOPISLE_DEBUG_TOOLS
    DebugTools::Build();
#endif
    CloudSaveModal::Build();
    Purchaser::Build();
    ShopModal::Build();
    DailyBonusModal::Build();
    AwayModal::Build();
    MenuDialogs::Build();
    DeviceTimeWarningModal::Build();
    OrlamAdManager::Build();
    LeaderboardModal::Build();
    gm->_loadingCanvas = BuildLoadingScreen();
    manager->SetActive(true);
}
