// The develop dialog, the placement banners, the farm's details and the move and remove
// confirmations, laid out on the 720 x 1280 canvas.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/farm/DevelopSelectModal.h"
#include "game/farm/FarmDestroyConfirmModal.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmDialogs.h"
#include "game/farm/FarmMovingConfirmModal.h"
#include "game/farm/FarmMovingSelectModal.h"
#include "game/farm/FarmSelectModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr glm::vec4 WARNING_TEXT = Rgb(255, 214, 150);
constexpr glm::vec4 PICTURE_BG = Rgb(235, 246, 226);
constexpr glm::vec4 GOLDEN = Rgb(232, 150, 40);

// A line of ink on the paper, in its own box.
Text* Ink(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, int fontSize,
          TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* t = Paragraph(Node(name, parent, anchor, CENTER, size, position)->gameObject(), "", fontSize, alignment);
    // A value or a translated caption stays on one line; wrapped, it would run into the row below,
    // as the rows here stand close together.
    t->wrap = false;
    return t;
}

// An icon with a value on its right, on the paper.
Text* IconValue(const std::string& name, SceneObject* parent, glm::vec2 position, float width, const std::string& sprite,
                int fontSize) {
    // The row is placed by its centre, while its parts are measured from its left edge. The icon
    // covers 0 to 44 and the value starts at 56: a row 180 wide leaves the value 124, centred at
    // 118.
    SceneObject* row = Node(name, parent, TOP, CENTER, {width, 48}, position)->gameObject();
    Picture(Node("Icon", row, LEFT, CENTER, {44, 44}, {22, 0})->gameObject(), sprite)->raycastTarget = false;
    return Ink("Value", row, LEFT, {width - 56, 48}, {56 + (width - 56) * 0.5f, 0}, fontSize, TextAnchor::MiddleLeft);
}

// A choice of the develop dialog: a tall button with the picture over its caption.
SceneObject* ChoiceButton(const std::string& name, SceneObject* parent, glm::vec2 position, const std::string& sprite,
                          const std::string& icon, std::function<void()> onClick) {
    SceneObject* b = TextButton(name, parent, TOP, position, {240, 250}, sprite, "", std::move(onClick));
    RectTransform* caption = RectTransform::Of(CaptionOf(b)->gameObject());
    // The caption is stretched along the button's bottom edge, so its width is the button's 240
    // less 24, or 216. With the pivot at the bottom it covers 16 to 86 above that edge and leaves
    // the upper part to the icon.
    caption->SetAnchors({0, 0}, {1, 0});
    caption->pivot = {0.5f, 0.0f};
    caption->sizeDelta = {-24, 70};
    caption->anchoredPosition = {0, 16};
    CaptionOf(b)->fontSize = 40;
    Decal("Icon", b, TOP, {0, -92}, 130, icon);
    return b;
}

// One level's column: the level over its units per fill, time to fill and silver per fill.
struct LevelColumn {
    // Kept beside the texts so that a whole column can be hidden or moved through one object, as
    // the details page does at the top level.
    SceneObject* bg;
    Text *lv, *num, *time, *gain;
};
LevelColumn Column(const std::string& name, SceneObject* frame, glm::vec2 position) {
    LevelColumn c{};
    c.bg = Node(name, frame, TOP, CENTER, {250, 220}, position)->gameObject();
    Picture(c.bg, "frame_panel", true)->raycastTarget = false;
    // The level covers 8 to 60 below the panel's top. The rows under it are 48 high and 48 apart,
    // from 62 down to 206 in a panel of 220, so another row would not fit.
    c.lv = Ink("Lv", c.bg, TOP, {210, 52}, {0, -34}, 38);
    c.num = IconValue("Num", c.bg, {0, -86}, 180, "icon_food", 32);
    c.time = IconValue("Time", c.bg, {0, -134}, 180, "icon_time", 32);
    c.gain = IconValue("Gain", c.bg, {0, -182}, 180, "coin_silver", 32);
    return c;
}

}   // namespace

// Shared by the move and remove confirmations. It turns the shell's title into the question's
// label and returns it without text; the caller stores it in its modal, which writes the question
// when the dialog is shown.
Text* FarmDialogs::Confirm(const DialogKit::Shell& shell, const char* yesKey, const char* yesSprite,
                           std::function<void()> yes, std::function<void()> no) {
    RectTransform* question = RectTransform::Of(shell.title->gameObject());
    // The box is made high enough for a question of several lines, which the one-line title would
    // not hold.
    question->sizeDelta = {480, 170};
    question->anchoredPosition = {0, -60};
    // The caption starts empty and gets its text through the key, so the caller passes a string
    // key and not a finished text. The buttons are 220 wide and 260 apart, leaving 40 between
    // them.
    LocalizedText::Bind(
        CaptionOf(TextButton("ExecuteButton", shell.frame, BOTTOM, {130, 90}, {220, 90}, yesSprite, "", std::move(yes))),
        yesKey);
    LocalizedText::Bind(
        CaptionOf(TextButton("CancelButton", shell.frame, BOTTOM, {-130, 90}, {220, 90}, "button_gray", "", std::move(no))),
        "farm_cancel");
    return shell.title;
}

void FarmDialogs::BuildPlacement() {
    {
        DialogKit::Shell shell = DialogKit::Build(DevelopSelectModal::NAME, {600, 440});
        auto* modal = DialogKit::Attach<DevelopSelectModal>(shell);
        modal->_textSelect = shell.title;
        // Two choices 240 wide at -135 and 135 leave 30 between them and 45 to each edge of the
        // 600 wide frame.
        SceneObject* farm = ChoiceButton("FarmButton", shell.frame, {-135, -250}, "button_green", "icon_food",
                                         [modal] { modal->SelectFarm(); });
        SceneObject* land = ChoiceButton("ClearingButton", shell.frame, {135, -250}, "button_orange", "icon_clearing",
                                         [modal] { modal->Clearing(); });
        // The modal writes these captions each time it opens, so they are stored with it and not
        // bound to a key here.
        modal->_textFarm = CaptionOf(farm);
        modal->_textClearing = CaptionOf(land);
    }
    {
        DialogKit::Shell shell = DialogKit::BuildBanner(FarmSelectModal::NAME, 150);
        auto* modal = DialogKit::Attach<FarmSelectModal>(shell);
        // The close button stands at the banner's left end: the texts keep clear of it.
        RectTransform* title = RectTransform::Of(shell.title->gameObject());
        // The title is stretched over the banner, so negative sizes are margins: 120 free on the
        // left and right, and 70 of the 150 height left. Moved up by 30, it covers 10 to 80 below
        // the top, and the warning starts right there at 80.
        title->sizeDelta = {-240, -80};
        title->anchoredPosition = {0, 30};
        modal->_selectText = shell.title;
        modal->_warningText = Label(Inset("Warning", shell.frame, 120, 120, 80, 14)->gameObject(), "", 28,
                                    TextAnchor::MiddleCenter, WARNING_TEXT);
    }
    {
        DialogKit::Shell shell = DialogKit::BuildBanner(FarmMovingSelectModal::NAME, 110);
        auto* modal = DialogKit::Attach<FarmMovingSelectModal>(shell);
        // This banner has no warning line, so the title keeps its centre and nearly the full
        // height, with the same 120 free at each side.
        RectTransform::Of(shell.title->gameObject())->sizeDelta = {-240, -20};
        modal->_selectText = shell.title;
    }
}

void FarmDialogs::BuildFarmDetail() {
    {
        DialogKit::Shell shell = DialogKit::Build(FarmDetailModal::NAME, {660, 960});
        auto* modal = DialogKit::Attach<FarmDetailModal>(shell);
        SceneObject* frame = shell.frame;
        modal->_titleText = shell.title;

        // The food turning in its picture, the level on its corner, the browse buttons beside it.
        SceneObject* pictureBg = Node("PictureBg", frame, TOP, CENTER, {240, 240}, {0, -265})->gameObject();
        pictureBg->AddComponent<Image>()->color = PICTURE_BG;
        RectTransform* picture = Inset("Food", pictureBg, 10, 10, 10, 10);
        // Starts without a texture; Init sets one and switches the image off while the food has
        // none, which leaves the plain background to be seen.
        modal->_rawimage = picture->gameObject()->AddComponent<RawImage>();
        modal->_rawimage->raycastTarget = false;
        // Centred near the picture's top left corner, the badge reaches 55 past its left edge and
        // 28 above it. It is a child of the background and so moves with it.
        SceneObject* badge = Node("LvBadge", pictureBg, TOP_LEFT, CENTER, {130, 56}, {10, 0})->gameObject();
        Picture(badge, "toast_bg", true)->raycastTarget = false;
        modal->_lvText = Label(Inset("Lv", badge, 8, 8, 4, 6)->gameObject(), "", 32, TextAnchor::MiddleCenter);
        // Both browse buttons share this layout and differ in side, mark and the method they call.
        // The click handler copies the modal and the method pointer, because this function's own
        // variables are gone by the time a tap arrives.
        auto browse = [&](const std::string& name, float x, const char* mark, void (FarmDetailModal::*click)()) {
            SceneObject* b = IconButton(name, frame, TOP, {x, -265}, 90, "button_round",
                                        [modal, click] { (modal->*click)(); });
            Label(Inset("Mark", b, 0, 0, 0, 6)->gameObject(), mark, 48, TextAnchor::MiddleCenter)->raycastTarget = false;
            return b;
        };
        // At 250 from the middle a button 90 wide begins at 205, clear of the picture's edge at
        // 120 and of the badge, which reaches 175 on the left.
        modal->_buttonL = browse("ButtonL", -250, "<", &FarmDetailModal::OnclickL);
        modal->_buttonR = browse("ButtonR", 250, ">", &FarmDetailModal::OnclickR);

        // Now: stock of the level, time until full, silver of a full field.
        constexpr float ROW_Y = -448;
        // Builds a caption with its value 40 below it and returns only the value's label. The
        // caption is bound to a key and keeps its text, while the modal rewrites the value as the
        // farm grows.
        auto status = [&](const std::string& name, float x, const char* key, const std::string& sprite) {
            LocalizedText::Bind(Ink(name + "Caption", frame, TOP, {190, 34}, {x, ROW_Y + 40}, 24), key)->color = GOLDEN;
            return IconValue(name, frame, {x + 10, ROW_Y}, 150, sprite, 34);
        };
        modal->_numText = status("Num", -200, "farm_detail_stock", "icon_food");
        modal->_timeText = status("Time", 0, "farm_detail_full", "icon_time");
        modal->_gainPriceText = status("Gain", 200, "farm_detail_gain", "coin_silver");

        // This level beside the next one; alone in the middle at the top level.
        LevelColumn current = Column("CurrentLvBg", frame, {-170, -610});
        LevelColumn next = Column("NextLvBg", frame, {170, -610});
        modal->_currentLvBg = current.bg;
        // Init puts the panel at one of these two places each time it runs. The first has to equal
        // the position given to the column above, or the panel would jump when the page is filled.
        modal->_currentLvPos = {-170, -610};
        modal->_currentLvMaxPos = {0, -610};
        modal->_currentLvText = current.lv, modal->_currentNumText = current.num;
        modal->_currentTimeText = current.time, modal->_currentGainPriceText = current.gain;
        modal->_nextLvBg = next.bg;
        modal->_nextLvText = next.lv, modal->_nextNumText = next.num;
        modal->_nextTimeText = next.time, modal->_nextGainPriceText = next.gain;
        Text* arrow = Label(Node("Arrow", frame, TOP, CENTER, {80, 80}, {0, -610})->gameObject(), ">>", 44,
                            TextAnchor::MiddleCenter, GOLDEN);
        arrow->outline = false;
        // The arrow is stored as an object so that Init can hide it together with the next level's
        // panel.
        modal->_arrow = arrow->gameObject();

        // The level-up with its price; the top level says so instead.
        modal->_lvupButton = TextButton("LvupButton", frame, TOP, {-120, -790}, {280, 88}, "button_green", "",
                                        [modal] { modal->Lvup(); });
        modal->_lvupText = CaptionOf(modal->_lvupButton);
        modal->_priceBg = Node("PriceBg", frame, TOP, CENTER, {220, 72}, {160, -790})->gameObject();
        Picture(modal->_priceBg, "toast_bg", true)->raycastTarget = false;
        Picture(Node("Coin", modal->_priceBg, LEFT, CENTER, {50, 50}, {36, 0})->gameObject(), "coin_silver")
            ->raycastTarget = false;
        // The left margin of 64 keeps the number clear of the coin, which ends at 61.
        modal->_priceText = Label(Inset("Price", modal->_priceBg, 64, 14, 4, 6)->gameObject(), "", 34,
                                  TextAnchor::MiddleCenter);
        // The level-up looks for this component on the price label to shake it when the silver is
        // short; without it the refusal would give no sign.
        modal->_priceText->gameObject()->AddComponent<TextAnimation>();
        modal->_lvMaxText = Ink("LvMax", frame, TOP, {560, 80}, {0, -790}, 40);
        modal->_lvMaxText->color = GOLDEN;

        // Moving and removing, at the foot.
        LocalizedText::Bind(CaptionOf(TextButton("MovingButton", frame, BOTTOM, {-150, 60}, {250, 76}, "button_blue", "",
                                                 [modal] { modal->ShowMovingWindow(); })),
                            "farm_move");
        LocalizedText::Bind(CaptionOf(TextButton("DeleteButton", frame, BOTTOM, {150, 60}, {250, 76}, "button_pink", "",
                                                 [modal] { modal->DeleteOnClick(); })),
                            "farm_remove");
    }
    {
        DialogKit::Shell shell = DialogKit::Build(FarmMovingConfirmModal::NAME, {600, 420});
        auto* modal = DialogKit::Attach<FarmMovingConfirmModal>(shell);
        // The key names the yes button's caption. The returned label is the question, stored so
        // that the modal can fill it in.
        modal->_qselectText = Confirm(
            shell, "farm_move", "button_green", [modal] { modal->ExecuteMoving(); }, [modal] { modal->Cancel(); });
    }
    {
        DialogKit::Shell shell = DialogKit::Build(FarmDestroyConfirmModal::NAME, {600, 420});
        auto* modal = DialogKit::Attach<FarmDestroyConfirmModal>(shell);
        // The pink button marks the removal, like the one on the details page that leads here. Its
        // key is only the caption; the question comes from another key when the dialog is enabled.
        modal->_qselectText = Confirm(
            shell, "farm_remove", "button_pink", [modal] { modal->ExecuteDestroy(); }, [modal] { modal->Cancel(); });
    }
}
