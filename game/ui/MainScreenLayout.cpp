#include "game/ui/MainScreenLayout.h"

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaListSnapModal.h"
#include "game/bunnies/FeverButton.h"
#include "game/bunnies/FoodButton.h"
#include "game/bunnies/FoodListSnapModal.h"
#include "game/camera/CameraMoveButton.h"
#include "game/camera/CameraRotateButton.h"
#include "game/camera/CenteringButton.h"
#include "game/camera/PlayerMoveButton.h"
#include "game/camera/ZoomSlider.h"
#include "game/core/DeviceTimeWarningModal.h"
#include "game/core/GameManager.h"
#include "game/farm/DevelopSelectModal.h"
#include "game/farm/ObjListSnapModal.h"
#include "game/menu/DailyMissionModal.h"
#include "game/menu/MenuModal.h"
#include "game/services/AdFollowUIController.h"
#include "game/services/LeaderboardModal.h"
#include "game/services/ShopModal.h"
#include "game/ui/DailyBonusModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LvUpBonusModal.h"
#include "game/ui/MenuButton.h"
#include "game/ui/PhotoDialogs.h"
#include "game/ui/PhotoFinder.h"
#include "game/ui/SafeAreaPanel.h"
#include "game/ui/Toast.h"
#include "game/ui/ToastCoin.h"
#include "game/ui/UICanvasInitializer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/WarningToast.h"
#include "game/visitors/VisitorStand.h"

using namespace UiKit;

namespace {
// The main screen's own colours, beside the kit's white text and ink.
constexpr glm::vec4 EXP_FILL = Rgb(108, 201, 185);
constexpr glm::vec4 PLUS_GREEN = Rgb(120, 200, 120);
constexpr glm::vec4 WARNING_TEXT = Rgb(255, 214, 150);
constexpr glm::vec4 PRICE_TEXT = Rgb(255, 226, 120);

// Sizes and places, canvas units.
constexpr float MARGIN = 14.0f;
constexpr float TOGGLE_SIZE = 100.0f;   // the group toggles in the bottom corners
constexpr float MEMBER_SIZE = 96.0f;    // group members
constexpr float MEMBER_STEP = 104.0f;   // members unfold into a block of two columns over the toggle
constexpr float BASE_SIZE = 88.0f;      // the base row
constexpr float BASE_STEP = 96.0f;
constexpr float CORNER_X = 72.0f;   // toggle centres from the side edges
constexpr float BOTTOM_Y = 74.0f;   // centre line of the bottom row
constexpr float INFO_SIZE = 92.0f;

std::function<void()> NotYet(const std::string& name) {
    return [name] { Log::Line(name + ": not available yet"); };
}

// A small round "+" beside a balance: the shortcut to the shop.
SceneObject* PlusButton(const std::string& name, SceneObject* parent, glm::vec2 position, std::function<void()> onClick) {
    SceneObject* o = Node(name, parent, TOP_LEFT, CENTER, {46, 46}, position)->gameObject();
    Image* image = Picture(o, "button_green", true);
    if (image->HasSprite()) image->color = glm::vec4(1.0f);
    else image->color = PLUS_GREEN;
    Label(Inset("Plus", o, 0, 0, 0, 4)->gameObject(), "+", 36, TextAnchor::MiddleCenter);
    o->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    return o;
}

Canvas* ScreenCanvas(const std::string& name, int sortingOrder, SceneObject* parent) {
    Canvas* canvas = Canvas::Create(name, sortingOrder, parent);
    canvas->gameObject()->AddComponent<UICanvasInitializer>();
    return canvas;
}

SceneObject* SafePanel(SceneObject* canvas) {
    RectTransform* rt = RectTransform::Create("SafeArea", canvas);
    rt->Stretch();
    rt->gameObject()->AddComponent<SafeAreaPanel>();
    return rt->gameObject();
}

// ------------------------------------------------------------------------------ header

// One balance of the currency header: a dark pill with the number, the coin mark on its left end.
Text* Balance(SceneObject* coinBg, const std::string& name, int row, const std::string& coin, SceneObject*& mark) {
    float top = -float(row) * 54.0f;
    SceneObject* pill = Node(name, coinBg, TOP_LEFT, TOP_LEFT, {214, 46}, {24, top - 2})->gameObject();
    Picture(pill, "frame_header", true);
    Text* amount = Label(Inset("Text", pill, 34, 16, 0, 2)->gameObject(), "0", 28, TextAnchor::MiddleRight);
    mark = Node(name + "Mark", coinBg, TOP_LEFT, CENTER, {56, 56}, {28, top - 25})->gameObject();
    Picture(mark, coin);
    return amount;
}

void BuildCurrencyHeader(GameManager& gm, UIManager& ui, SceneObject* panel) {
    SceneObject* coinBg = Node("coinBg", panel, TOP_LEFT, TOP_LEFT, {300, 156}, {MARGIN, -MARGIN})->gameObject();
    ui._coinBg = coinBg;
    gm._silverText = Balance(coinBg, "Silver", 0, "coin_silver", gm._silverMark);
    gm._goldText = Balance(coinBg, "Gold", 1, "coin_gold", gm._goldMark);
    gm._moonCoinText = Balance(coinBg, "MoonCoin", 2, "coin_moon", gm._moonCoinMark);
    // The shortcuts sit at the right ends of the silver and gold pills.
    ui._iapCoinButton = PlusButton("iapCoinButton", panel, {MARGIN + 24 + 214 + 30, -MARGIN - 25}, [] {
        if (auto* shop = DialogKit::Find<ShopModal>(ShopModal::NAME)) shop->OpenCoin();
        else NotYet("iapCoinButton")();
    });
    ui._iapGoldButton = PlusButton("iapGoldButton", panel, {MARGIN + 24 + 214 + 30, -MARGIN - 54 - 25}, [] {
        if (auto* shop = DialogKit::Find<ShopModal>(ShopModal::NAME)) shop->Open();
        else NotYet("iapGoldButton")();
    });
}

void BuildLevelHeader(GameManager& gm, UIManager& ui, SceneObject* panel) {
    SceneObject* lvBg = Node("lvBg", panel, TOP_RIGHT, TOP_RIGHT, {300, 100}, {-MARGIN, -MARGIN})->gameObject();
    ui._lvBg = lvBg;

    SceneObject* pill = Node("Frame", lvBg, TOP_LEFT, TOP_LEFT, {256, 78}, {44, -10})->gameObject();
    Picture(pill, "frame_header", true);
    SceneObject* expLabel = Node("ExpText", pill, TOP_LEFT, TOP_LEFT, {196, 34}, {46, -6})->gameObject();
    gm._expText = Label(expLabel, "0 / 0", 22, TextAnchor::MiddleRight);
    SceneObject* barBg = Node("Bar", pill, TOP_LEFT, TOP_LEFT, {196, 26}, {46, -42})->gameObject();
    Picture(barBg, "bar_bg", true);
    SceneObject* fill = Inset("Fill", barBg, 4, 4, 4, 4)->gameObject();
    Image* bar = Picture(fill, "bar_fill");
    bar->preserveAspect = false;
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = Image::ORIGIN_LEFT;
    bar->fillAmount = 0.0f;
    bar->color = EXP_FILL;
    bar->raycastTarget = false;
    gm._bar = bar;

    // The level in a star on the pill's left end.
    SceneObject* star = Node("LvStar", lvBg, TOP_LEFT, CENTER, {100, 100}, {50, -50})->gameObject();
    Picture(star, "lv_badge");
    Label(Node("LvCaption", star, CENTER, CENTER, {80, 24}, {0, 19})->gameObject(), "Lv", 19, TextAnchor::MiddleCenter);
    gm._lv = Label(Node("Lv", star, CENTER, CENTER, {80, 40}, {0, -7})->gameObject(), "1", 32, TextAnchor::MiddleCenter);

    // The chosen food's stock, under the level pill.
    SceneObject* food = Node("FoodNum", lvBg, BOTTOM_RIGHT, TOP_RIGHT, {160, 46}, {-70, -8})->gameObject();
    Picture(food, "frame_header", true);
    Picture(Node("FoodIcon", food, LEFT, CENTER, {50, 50}, {4, 0})->gameObject(), "icon_food");
    gm._foodNumText = Label(Inset("Text", food, 34, 16, 0, 2)->gameObject(), "0", 26, TextAnchor::MiddleRight);

    SceneObject* toggle = IconButton("uiOnOffButton", panel, TOP_RIGHT, {-MARGIN - 30, -MARGIN - 100 - 8 - 23}, 60,
                                     ui._uiOnOff, [&ui] { ui.UIButtonOnOffManual(); });
    ui._uiOnOffButton = toggle;

    // The clock warning: a clock with a red mark under the toggle, shown once a check says the
    // device clock is off.
    SceneObject* warning = IconButton("deviceTimeWarningButton", panel, TOP_RIGHT,
                                      {-MARGIN - 30, -MARGIN - 100 - 8 - 23 - 74}, 64, "icon_time",
                                      [] { DeviceTimeWarningModal::OpenFromButton(); });
    SceneObject* mark = Decal("Mark", warning, TOP_RIGHT, {-6, -6}, 30, "badge")->gameObject();
    Label(Inset("Text", mark, 0, 0, 0, 2)->gameObject(), "!", 22, TextAnchor::MiddleCenter);
    warning->SetActive(false);
    gm._deviceTimeWarningButton = warning;
}

// ------------------------------------------------------------------------------ buttons

void BuildInfoRow(UIManager& ui, SceneObject* panel) {
    // The row hangs from a box in the top left corner; its buttons are placed from the box's lower
    // right corner, so the anchor (-570, 420) lies just off the left edge, 220 below the top, and
    // the first button 100 further right.
    SceneObject* group = Node("infoButtonGroup", panel, TOP_LEFT, TOP_LEFT, {570 - 40, 640}, {0, 0})->gameObject();
    ui._infoButtonGroup = group;
    auto info = [&](const std::string& name, const std::string& sprite, std::function<void()> onClick = {}) {
        return IconButton(name, group, BOTTOM_RIGHT, {ui.InfoPos().x, ui.InfoPos().y}, INFO_SIZE, sprite,
                          onClick ? std::move(onClick) : NotYet(name));
    };
    ui._boxButton = info("boxButton", "icon_box", [] { DailyBonusModal::OpenFromBox(); });
    // A letter is read by its press: it leaves the row.
    ui._letterButton = info("letterButton", "icon_letter", [&ui] { ui.DeleteInfoButton(ui._letterButton); });
    ui._lvLetterButton = IconButton("lvLetterButton", group, BOTTOM_RIGHT, {ui.InfoPos().x, ui.InfoPos().y}, INFO_SIZE,
                                    "icon_lv_letter", [] { LvUpBonusModal::OpenFromLetter(); });
    ui._starLetterButton = info("starLetterButton", "icon_star_letter", [] { DialogKit::Open(ReviewModal::NAME); });
    ui._pigButton = info("pigButton", "icon_pig", [] { VisitorStand::OpenGift(); });
    ui._timeButton = info("timeButton", "icon_time", [] { VisitorStand::OpenReducedTime(); });
    ui._huntCustomButton = info("huntCustomButton", "icon_hunt_custom", [] { VisitorStand::OpenHuntCustom(); });
}

void BuildBaseRow(UIManager& ui, SceneObject* panel) {
    auto base = [&](const std::string& name, int slot, const std::string& sprite, std::function<void()> onClick) {
        return IconButton(name, panel, BOTTOM, {BASE_STEP * float(slot - 2), BOTTOM_Y}, BASE_SIZE, sprite,
                          onClick ? std::move(onClick) : NotYet(name));
    };
    // The menu button opens the menu dialog once one is given to its MenuButton.
    ui._menuButton = base("menuButton", 0, "icon_menu", [&ui] {
        if (!ui._menuButton->GetComponent<MenuButton>()->_menuModal) Log::Line("menuButton: not available yet");
    });
    ui._menuButton->AddComponent<MenuButton>()->_menuModal = DialogKit::Find<MenuModal>(MenuModal::NAME);
    ui._missionButton = DiscButton("missionButton", panel, BOTTOM, {BASE_STEP * -1.0f, BOTTOM_Y}, BASE_SIZE,
                                   "main_mission_daily_0", [] { DailyMissionModal::OpenFromButton(); });
    ui._leaderboardButton = base("leaderboardButton", 2, "icon_leaderboard", [] { LeaderboardModal::OpenFromButton(); });
    ui._screenShotButton = base("screenShotButton", 3, "icon_camera", [&ui] {
        if (auto* button = ui._screenShotButton->GetComponent<ScreenShotButton>()) button->OnClick();
    });
    ui._rotateButton = base("rotateButton", 4, ui._screenRotateImage, [&ui] { ui.OnClickRotate(); });
    ui._screenRotateButton = ui._rotateButton;

    SceneObject* mark = Node("missionMark", ui._missionButton, TOP_RIGHT, CENTER, {38, 38}, {-10, -10})->gameObject();
    Picture(mark, "badge")->raycastTarget = false;
    mark->SetActive(false);
    ui._missionMark = mark;

    // Fever sits under the info row at the left, clear of both groups in either orientation.
    ui._feverButton = IconButton("feverButton", panel, TOP_LEFT, {CORNER_X, -322}, 104, "icon_fever", {});
    FeverButton::Build(ui._feverButton);
    ui._huntFoodButton = IconButton("huntFoodButton", panel, BOTTOM, {0, BOTTOM_Y + 126}, 124, "icon_food",
                                    [] { VisitorStand::OnClickHuntFood(); });
    // The ad offer's bubble: its content comes with the ad service.
    ui._adFollowUi = Node("adFollowUi", panel, {1.0f, 0.5f}, CENTER, {110, 110}, {-CORNER_X, 130})->gameObject();
    AdFollowUIController::Build(ui._adFollowUi);
}

void BuildCameraGroup(UIManager& ui, SceneObject* panel) {
    auto toggle = [&](const std::string& name, const std::string& sprite) {
        return IconButton(name, panel, BOTTOM_LEFT, {CORNER_X, BOTTOM_Y}, TOGGLE_SIZE, sprite,
                          [&ui] { ui.ClickOpenMove(); });
    };
    // The open toggle shows what the group holds, with a small arrow: it folds up.
    ui._openMoveButton = toggle("openMoveButton", "icon_move");
    Decal("Arrow", ui._openMoveButton, TOP_RIGHT, {-8, -8}, 42, "icon_open");
    ui._closeMoveButton = toggle("closeMoveButton", "icon_close");
    // Each member switches the camera mode through its camera button component.
    auto member = [&](const std::string& name, int column, int row, const std::string& sprite) {
        glm::vec2 at{CORNER_X + MEMBER_STEP * float(column), BOTTOM_Y + MEMBER_STEP * float(row)};
        return IconButton(name, panel, BOTTOM_LEFT, at, MEMBER_SIZE, sprite, {});
    };
    ui._cameraRotateButton = member("cameraRotateButton", 0, 1, ui._rotateImageGray);
    ui._cameraRotateButton->AddComponent<CameraRotateButton>();
    ui._cameraMoveButton = member("cameraMoveButton", 0, 2, ui._moveImage);
    ui._cameraMoveButton->AddComponent<CameraMoveButton>();
    ui._playerMoveButton = member("playerMoveButton", 1, 1, ui._playerMoveImage);
    ui._playerMoveButton->AddComponent<PlayerMoveButton>();
    ui._centeringButton = member("centeringButton", 1, 2, "icon_centering");
    ui._centeringButton->AddComponent<CenteringButton>();
}

// The zoom slider runs beside the fever button, clear of the info row above it, the camera group
// below it and the toasts in the middle: the wide view on the left, the close one on the right.
void BuildZoomSlider(UIManager& ui, SceneObject* panel) {
    constexpr float LENGTH = 180.0f, ICON = 48.0f;
    SceneObject* o = Node("zoomSlider", panel, TOP_LEFT, LEFT, {LENGTH, 52}, {CORNER_X + 52 + 16 + ICON + 4, -322})
                         ->gameObject();
    o->AddComponent<Image>()->color = glm::vec4(0.0f);   // the whole strip catches the finger
    Image* track = Picture(Node("Track", o, CENTER, CENTER, {LENGTH, 24}, {0, 0})->gameObject(), "bar_bg", true);
    track->raycastTarget = false;
    Decal("ZoomOut", o, LEFT, {-ICON * 0.5f - 4, 0}, ICON, "icon_zoom_out");
    Decal("ZoomIn", o, {1.0f, 0.5f}, {ICON * 0.5f + 4, 0}, ICON, "icon_zoom_in");
    Slider* slider = o->AddComponent<Slider>();
    slider->direction = Slider::Direction::RightToLeft;   // a wider view to the left
    slider->handleRect = Decal("Handle", o, CENTER, {0, 0}, 44, "button_round")->GetRectTransform();
    o->AddComponent<ZoomSlider>();
    ui._zoomSlider = o;
}

void BuildActionGroup(UIManager& ui, SceneObject* panel) {
    auto toggle = [&](const std::string& name, const std::string& sprite) {
        return IconButton(name, panel, BOTTOM_RIGHT, {-CORNER_X, BOTTOM_Y}, TOGGLE_SIZE, sprite,
                          [&ui] { ui.ClickOpenChara(); });
    };
    ui._openCharaButton = toggle("openCharaButton", "button_round");
    Decal("Icon", ui._openCharaButton, CENTER, {0, -2}, TOGGLE_SIZE * 0.78f, "bunny_face");
    Decal("Arrow", ui._openCharaButton, TOP_LEFT, {8, -8}, 42, "icon_open");
    ui._closeCharaButton = toggle("closeCharaButton", "icon_close");
    auto member = [&](const std::string& name, int column, int row, const std::string& sprite,
                      std::function<void()> onClick = {}) {
        glm::vec2 at{-CORNER_X - MEMBER_STEP * float(column), BOTTOM_Y + MEMBER_STEP * float(row)};
        return IconButton(name, panel, BOTTOM_RIGHT, at, MEMBER_SIZE, sprite, onClick ? std::move(onClick) : NotYet(name));
    };
    ui._huntButton = member("huntButton", 0, 1, ui._huntImage, [] { VisitorStand::OnClickHunt(); });
    ui._selectFoodButton = member("selectFoodButton", 0, 2, "icon_food", [] {
        if (auto* foods = DialogKit::Find<FoodListSnapModal>(FoodListSnapModal::NAME)) foods->Open();
    });
    ui._clearingButton = member("clearingButton", 0, 3, "icon_clearing", [] { DevelopSelectModal::OpenFromButton(); });
    // The tap button drops the chosen food for the bunnies.
    ui._tapButton = member("tapButton", 1, 1, "button_round", [] {
        if (auto* food = FoodButton::InstanceOrNull()) food->OnClick();
    });
    FoodButton::Attach(ui._tapButton);
    ui._charaListButton = member("charaListButton", 1, 2, "icon_chara_list", [] { CharaListSnapModal::OpenFromButton(); });
    ui._shopButton = member("shopButton", 1, 3, "icon_shop", [] {
        if (auto* shop = DialogKit::Find<ShopModal>(ShopModal::NAME)) shop->Open();
        else NotYet("shopButton")();
    });
}

// ------------------------------------------------------------------------------ toasts

SceneObject* ToastPill(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SceneObject* o = Node(name, parent, anchor, CENTER, size, position)->gameObject();
    Picture(o, "toast_bg", true)->raycastTarget = false;
    o->SetActive(false);
    return o;
}

// The toasts stack in the middle of the screen, narrow enough to pass between the columns of
// the two groups: the coin toast on top, the warning under it, the level-up banner, the plain toast.
constexpr float TOAST_WIDTH = 470.0f;

void BuildToasts(GameManager& gm, SceneObject* canvas) {
    // A see-through sheet over the whole screen that swallows touches while it is shown.
    RectTransform* blocker = RectTransform::Create("TouchScreenImage", canvas);
    blocker->Stretch();
    blocker->gameObject()->AddComponent<Image>()->color = glm::vec4(0.0f);
    blocker->gameObject()->SetActive(false);
    gm._touchScreenImage = blocker->gameObject();

    SceneObject* panel = SafePanel(canvas);

    SceneObject* toast = ToastPill("Toast", panel, CENTER, {0, -150}, {TOAST_WIDTH, 88});
    Text* toastText = Label(Inset("Text", toast, 28, 28, 8, 8)->gameObject(), "", 28, TextAnchor::MiddleCenter);
    toastText->wrap = true;
    toast->AddComponent<Toast>()->_text = toastText;
    gm._toast = toast;

    SceneObject* warning = ToastPill("WarningToast", panel, CENTER, {0, 112}, {TOAST_WIDTH, 88});
    Text* warningText = Label(Inset("Text", warning, 28, 28, 8, 8)->gameObject(), "", 28, TextAnchor::MiddleCenter,
                              WARNING_TEXT);
    warningText->wrap = true;
    warning->AddComponent<WarningToast>()->_text = warningText;
    gm._warningToast = warning;

    SceneObject* coin = ToastPill("ToastCoin", panel, CENTER, {0, 212}, {TOAST_WIDTH, 88});
    Text* coinText = Label(Inset("Text", coin, 28, 190, 8, 8)->gameObject(), "", 26, TextAnchor::MiddleLeft);
    Picture(Node("Coin", coin, {1.0f, 0.5f}, CENTER, {48, 48}, {-160, 0})->gameObject(), "coin_silver");
    Text* price = Label(Node("Price", coin, {1.0f, 0.5f}, {1.0f, 0.5f}, {120, 60}, {-26, 0})->gameObject(), "", 30,
                        TextAnchor::MiddleRight, PRICE_TEXT);
    auto* toastCoin = coin->AddComponent<ToastCoin>();
    toastCoin->_text = coinText;
    toastCoin->_price = price;
    gm._toastCoin = coin;

    // The level-up banner pops up in the middle of the screen and flies off upwards. Its resting
    // place is (50, -15); the pivot sits 50 units right of its middle, so it rests centred.
    constexpr glm::vec2 BANNER{400, 140};
    SceneObject* banner = Node("LvUpImage", panel, CENTER, {0.5f + 50.0f / BANNER.x, 0.5f}, BANNER, {50, -15})->gameObject();
    Picture(banner, "lvup_banner")->raycastTarget = false;
    Label(Inset("Text", banner, 40, 40, 44, 22)->gameObject(), "LEVEL UP!", 44, TextAnchor::MiddleCenter);
    banner->SetActive(false);
    gm._lvupImage = banner;
}
}   // namespace

SceneObject* MainScreenLayout::Build(GameManager& gm) {
    SceneObject* root = SceneObject::Create("UIManager");
    root->SetActive(false);   // switched on by the loading sequence
    UIManager& ui = *root->AddComponent<UIManager>();
    ui._gameManager = gm.GetHandle<GameManager>();

    ui._charaUICanvas = ScreenCanvas("charaUICanvas", CHARA_UI_SORT, root)->gameObject();
    ui._charaUI2Canvas = ScreenCanvas("charaUI2Canvas", CHARA_UI2_SORT, root)->gameObject();

    SceneObject* buttons = ScreenCanvas("uiButtonCanvas", BUTTON_SORT, root)->gameObject();
    ui._uiButtonCanvas = buttons;
    SceneObject* panel = SafePanel(buttons);
    // Drawn in this order: the rows and groups first, the header over them.
    BuildInfoRow(ui, panel);
    BuildBaseRow(ui, panel);
    BuildCameraGroup(ui, panel);
    BuildActionGroup(ui, panel);
    BuildZoomSlider(ui, panel);
    BuildCurrencyHeader(gm, ui, panel);
    BuildLevelHeader(gm, ui, panel);

    BuildToasts(gm, ScreenCanvas("ToastCanvas", TOAST_SORT, root)->gameObject());
    Finder::Build(ui, root);

    VisitorStand::BindButtons(ui, gm);
    gm._uiManager = root;
    return root;
}
