/*
 * Lays out the bunny list, the bunny's page and the naming dialog in code, and creates the studio
 * object they go with. Each builder makes a shell, attaches the modal to it, then adds the widgets
 * and stores those the modal fills later in its public fields. Texts with a fixed wording are
 * bound to a localization key, while the others start empty. RosterDialogs::Build runs the
 * builders and then links list to page and page to naming dialog. Two small button components pass
 * the page's arrow clicks to its modal and the reset click to the studio.
 */
#include "game/bunnies/RosterDialogs.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaDetailModal.h"
#include "game/bunnies/CharaList.h"
#include "game/bunnies/CharaListSnapModal.h"
#include "game/bunnies/DetailButtons.h"
#include "game/bunnies/EditNameModal.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

// ------------------------------------------------------------------- forwarding buttons

void DetailLRButton::OnClickL() {
    // The link is set in BuildDetail; until then a click does nothing.
    if (_modal) _modal->OnclickL();
}

void DetailLRButton::OnClickR() {
    if (_modal) _modal->OnclickR();
}

void DetailResetButton::OnClick() {
    // The sound comes first and does not depend on the studio: a press is heard even when there is
    // nothing to reset.
    AudioManager::PlaySe("click", 0);
    if (CharaList* studio = CharaList::InstanceOrNull()) studio->ResetAll();
}

// ------------------------------------------------------------------- layouts

namespace {
constexpr float ITEM_SIZE = 280.0f;   // a list card: 280 × 420, the pictures' 2:3
constexpr float ROW_LEFT = 40.0f;     // the page's rows: a caption, then its value
constexpr float CAPTION_WIDTH = 230.0f;
// A value starts at 40 + 230 + 10 = 280 and ends at 640, which leaves the same 40 free on the
// right of the 680-wide page as on the left.
constexpr float VALUE_WIDTH = 360.0f;

// The pivot is at the left middle, so y is the middle of the row and a caption and value given the
// same y line up whatever their heights. A null key leaves the text empty and unbound, for
// captions whose wording the modal chooses itself.
Text* Caption(SceneObject* frame, const char* name, float y, const char* key, float height = 44) {
    Text* t = Paragraph(Node(name, frame, TOP_LEFT, LEFT, {CAPTION_WIDTH, height}, {ROW_LEFT, y})->gameObject(), "", 28,
                        TextAnchor::MiddleLeft);
    if (key) LocalizedText::Bind(t, key);
    return t;
}

Text* Value(SceneObject* frame, const char* name, float y, float height = 44) {
    return Paragraph(
        Node(name, frame, TOP_LEFT, LEFT, {VALUE_WIDTH, height}, {ROW_LEFT + CAPTION_WIDTH + 10, y})->gameObject(), "", 28,
        TextAnchor::MiddleLeft);
}

// A bar on a trough, filled from the left.
Image* Bar(SceneObject* frame, const char* name, glm::vec2 at, float width) {
    // The position is the bar's centre, unlike the rows, which are placed by their left edge.
    SceneObject* trough = Node(name, frame, TOP_LEFT, CENTER, {width, 26}, at)->gameObject();
    Picture(trough, "bar_bg", true)->raycastTarget = false;
    // The fill sits 3 inside the trough on every side, so a 300-wide bar has a 294 × 20 fill. That
    // image is returned, since its fill amount is what the modal changes.
    Image* fill = Picture(Inset("Fill", trough, 3, 3, 3, 3)->gameObject(), "bar_fill");
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // The fill has to stretch over the whole trough; keeping the picture's own proportions would
    // leave part of it bare at a full bar.
    fill->preserveAspect = false;
    fill->raycastTarget = false;
    return fill;
}

CharaListSnapModal* BuildList() {
    DialogKit::Shell shell = DialogKit::Build(CharaListSnapModal::NAME, {680, 1040});
    auto* modal = DialogKit::Attach<CharaListSnapModal>(shell);
    SceneObject* frame = shell.frame;
    LocalizedText::Bind(shell.title, "chara_list_title");
    modal->_totalNumText = Label(Node("TotalNumText", frame, TOP, TOP, {560, 44}, {0, -112})->gameObject(), "", 32,
                                 TextAnchor::MiddleCenter, INK);
    modal->_totalNumText->outlineColor = TEXT_WHITE;

    // The list is 440 high for cards of 420, and at 640 wide it shows a little over two cards of
    // 280 at once.
    auto* list = Node("LoopListView", frame, TOP, TOP, {640, 440}, {0, -165})->gameObject()->AddComponent<ScrollList>();
    list->itemSize = ITEM_SIZE;
    // Makes a blank card and gives it the links back to the dialog and the list. The bunny it
    // shows is set separately, in the callback below, so a card does not belong to one index.
    list->itemTemplate = [modal, list](SceneObject* content) {
        CharaListItemModal* item = CharaListItemModal::Build(content, ITEM_SIZE);
        item->_modal = modal;
        item->_loopListView = list;
        return item->gameObject();
    };
    // Runs for an index the list wants to show. NewListItem may give nothing, and that null is
    // handed back unchanged; otherwise the card is filled for the index before the list gets it.
    list->onGetItemByIndex = [](ScrollList& l, int index) {
        SceneObject* item = l.NewListItem();
        if (auto* chara = item ? item->GetComponent<CharaListItemModal>() : nullptr) chara->SetItemData(index);
        return item;
    };
    modal->_loopListView = list;

    SceneObject* nameRow = Node("NameRow", frame, TOP, TOP, {600, 64}, {0, -630})->gameObject();
    // The text gives up 60 on both sides, which keeps the name centred in the row and clear of the
    // face picture: centred at 30 and 52 wide, that covers 4 to 56.
    modal->_text = Label(Inset("Text", nameRow, 60, 60, 0, 0)->gameObject(), "", 42, TextAnchor::MiddleCenter);
    modal->_flagImage = Picture(Node("FlagImage", nameRow, LEFT, CENTER, {52, 52}, {30, 0})->gameObject(), "bunny_face");
    modal->_flagImage->raycastTarget = false;

    SceneObject* hint = Node("DetailImage", frame, TOP, TOP, {300, 56}, {0, -705})->gameObject();
    modal->_detailImage = Picture(hint, "toast_bg", true);
    modal->_detailImage->raycastTarget = false;
    LocalizedText::Bind(Label(Inset("Text", hint, 14, 14, 4, 4)->gameObject(), "", 26, TextAnchor::MiddleCenter),
                        "chara_list_detail");

    // On the house ad, in the hint's place: the invitation to try the app.
    SceneObject* ad = Node("AdImage", frame, TOP, TOP, {300, 56}, {0, -705})->gameObject();
    modal->_adImage = Picture(ad, "toast_bg", true);
    modal->_adImage->raycastTarget = false;
    Decal("Icon", ad, LEFT, {34, 0}, 44, "icon_ad_play");
    // The left inset of 60 clears the icon, which is centred at 34 and 44 wide and so ends at 56.
    modal->_adText = Label(Inset("Text", ad, 60, 14, 4, 4)->gameObject(), "", 26, TextAnchor::MiddleCenter);
    // It covers exactly the same place as the hint, so it starts off while the hint starts on;
    // showing one means hiding the other.
    ad->SetActive(false);

    modal->_unlockText = Paragraph(Node("UnlockText", frame, TOP, TOP, {580, 56}, {0, -770})->gameObject(), "", 30,
                                   TextAnchor::MiddleCenter);

    SceneObject* grazing = Node("Grazing", frame, TOP, TOP, {420, 64}, {0, -850})->gameObject();
    Picture(grazing, "frame_panel", true);
    Picture(Node("Icon", grazing, LEFT, CENTER, {44, 44}, {36, 0})->gameObject(), "bunny_face")->raycastTarget = false;
    // As in the rows above, the inset of 64 starts the text after the icon, which ends at 36 + 22
    // = 58.
    modal->_grazingText = Label(Inset("Text", grazing, 64, 16, 4, 4)->gameObject(), "", 30, TextAnchor::MiddleCenter, INK);
    modal->_grazingText->outlineColor = TEXT_WHITE;
    return modal;
}

EditNameModal* BuildEditName() {
    DialogKit::Shell shell = DialogKit::Build(EditNameModal::NAME, {640, 620});
    auto* modal = DialogKit::Attach<EditNameModal>(shell);
    SceneObject* frame = shell.frame;
    // The shell's title is handed to the modal unbound, so the modal has to write the heading.
    modal->_titleText = shell.title;
    modal->_detailText = Paragraph(Node("DetailText", frame, TOP, TOP, {560, 80}, {0, -130})->gameObject(), "", 28,
                                   TextAnchor::MiddleCenter);
    modal->_originalText = Paragraph(Node("OriginalText", frame, TOP, TOP, {560, 44}, {0, -205})->gameObject(), "", 28,
                                     TextAnchor::MiddleCenter);

    // One object carries the frame picture and the input field; the typed text and the placeholder
    // are two children laid over each other with the same insets, so both appear in the same
    // place.
    SceneObject* box = Node("InputField", frame, TOP, TOP, {480, 84}, {0, -290})->gameObject();
    Picture(box, "frame_panel", true);
    auto* field = box->AddComponent<InputField>();
    field->characterLimit = EditNameModal::NAME_LIMIT;
    field->textComponent = Paragraph(Inset("Text", box, 24, 24, 8, 8)->gameObject(), "", 36, TextAnchor::MiddleCenter);
    // A name stays on one line; the placeholder gets the same setting below.
    field->textComponent->wrap = false;
    Text* hint = Paragraph(Inset("Placeholder", box, 24, 24, 8, 8)->gameObject(), "", 36, TextAnchor::MiddleCenter,
                           Rgb(170, 150, 140));
    hint->wrap = false;
    field->placeholder = hint;
    // The modal keeps the field to read and set the name, and the placeholder text separately so
    // its wording can be changed.
    modal->_inputField = field;
    modal->_placeHolder = hint;

    modal->_limitText = Paragraph(Node("LimitText", frame, TOP, TOP, {560, 40}, {0, -368})->gameObject(), "", 24,
                                  TextAnchor::MiddleCenter);
    // The two 240-wide buttons are centred 140 to each side, leaving a gap of 40 between them.
    TextButton("CancelButton", frame, TOP, {-140, -480}, {240, 90}, "button_gray", "", [modal] { modal->OnClickCancel(); });
    TextButton("OkButton", frame, TOP, {140, -480}, {240, 90}, "button_green", "", [modal] { modal->OnClickOk(); });
    // The captions are made empty and bound afterwards. The buttons are found again by name, so a
    // renamed button must be renamed here too.
    LocalizedText::Bind(CaptionOf(frame->FindChild("CancelButton")), "name_edit_cancel");
    LocalizedText::Bind(CaptionOf(frame->FindChild("OkButton")), "name_edit_ok");
    return modal;
}

CharaDetailModal* BuildDetail() {
    DialogKit::Shell shell = DialogKit::Build(CharaDetailModal::NAME, {680, 1120});
    auto* modal = DialogKit::Attach<CharaDetailModal>(shell);
    SceneObject* frame = shell.frame;
    // The shell's title serves as the bunny's name, so no localization key is bound to it.
    modal->_nameText = shell.title;
    IconButton("EditNameButton", frame, TOP_RIGHT, {-62, -75}, 72, "icon_letter", [modal] { modal->OnClickEditName(); });

    // The picture, with the previous / next bunny at its sides.
    SceneObject* card = Node("Card", frame, TOP, TOP, {280, 420}, {0, -118})->gameObject();
    Picture(card, "frame_panel", true);
    // A raw image rather than a sprite picture, inset 8 so the card's frame shows around it.
    modal->_rawimage = Inset("RawImage", card, 8, 8, 8, 8)->gameObject()->AddComponent<RawImage>();
    modal->_logo = Label(Node("Logo", card, BOTTOM, BOTTOM, {260, 44}, {0, 14})->gameObject(), "", 30,
                         TextAnchor::MiddleCenter)
                       ->gameObject();
    // Bound while still on, then hidden; the logo stays off until something turns it on.
    LocalizedText::Bind(modal->_logo->GetComponent<Text>(), "share_logo");
    modal->_logo->SetActive(false);
    // The arrows sit at the card's middle height: its top is at -118 and it is 420 high, so -118 -
    // 210 = -328. They are made without an action because the component that takes their clicks is
    // added only after both exist.
    SceneObject* left = IconButton("ButtonL", frame, TOP, {-235, -328}, 84, "button_round", {});
    Label(Inset("Arrow", left, 0, 0, 0, 6)->gameObject(), "<", 48, TextAnchor::MiddleCenter);
    SceneObject* right = IconButton("ButtonR", frame, TOP, {235, -328}, 84, "button_round", {});
    Label(Inset("Arrow", right, 0, 0, 0, 6)->gameObject(), ">", 48, TextAnchor::MiddleCenter);
    // One component on the frame serves both arrows and keeps the pointer to the modal, which must
    // be set for the clicks to have an effect.
    auto* lr = frame->AddComponent<DetailLRButton>();
    lr->_modal = modal;
    left->GetComponent<Button>()->onClick.AddListener([lr] { lr->OnClickL(); });
    right->GetComponent<Button>()->onClick.AddListener([lr] { lr->OnClickR(); });
    modal->_buttonL = left;
    modal->_buttonR = right;
    SceneObject* reset = IconButton("ResetButton", frame, TOP, {235, -490}, 72, "icon_rotate", {});
    auto* resetter = reset->AddComponent<DetailResetButton>();
    reset->GetComponent<Button>()->onClick.AddListener([resetter] { resetter->OnClick(); });
    modal->_shareButton = IconButton("ShareButton", frame, TOP, {235, -165}, 72, "icon_share",
                                     [modal] { modal->OnClickShare(); });
    modal->_moodImage = Picture(Node("MoodImage", frame, TOP, CENTER, {80, 80}, {-235, -490})->gameObject(),
                                "usadata_balloon_mood_1");
    modal->_moodImage->raycastTarget = false;

    // Hearts and fullness.
    float y = -572;
    modal->_heartImage = Picture(Node("HeartImage", frame, TOP_LEFT, CENTER, {48, 48}, {ROW_LEFT + 24, y})->gameObject(),
                                 "heart");
    modal->_heartImage->raycastTarget = false;
    // The bar's centre is 40 + 60 + 150 = 250, so it covers 100 to 400: just right of the icon,
    // which ends at 88, and left of the number at 440.
    modal->_heartBarImage = Bar(frame, "HeartBar", {ROW_LEFT + 60 + 150, y}, 300);
    modal->_heartNumText = Paragraph(
        Node("HeartNumText", frame, TOP_LEFT, LEFT, {200, 44}, {ROW_LEFT + 400, y})->gameObject(), "", 28,
        TextAnchor::MiddleLeft);
    y -= 52;
    Picture(Node("HungryIcon", frame, TOP_LEFT, CENTER, {44, 44}, {ROW_LEFT + 24, y})->gameObject(), "icon_food")
        ->raycastTarget = false;
    modal->_hungryBar = Bar(frame, "HungryBar", {ROW_LEFT + 60 + 150, y}, 300);

    // What kind of bunny it is.
    y -= 56;
    Caption(frame, "TypeCaption", y, "chara_detail_type");
    modal->_typeText = Value(frame, "TypeText", y);
    y -= 48;
    Caption(frame, "PersonalityCaption", y, "chara_detail_personality");
    modal->_personalityText = Value(frame, "PersonalityText", y);
    y -= 48;
    Caption(frame, "LikeCaption", y, "chara_detail_like");
    modal->_likeText = Value(frame, "LikeText", y);
    // The food row is 104 high and centred on y, so the steps before and after it are 76: half of
    // 44 plus half of 104 is 74, which leaves 2 between neighbours.
    y -= 76;
    Caption(frame, "FoodCaption", y, "chara_detail_food", 104);
    modal->_foodText = Value(frame, "FoodText", y, 104);
    y -= 76;
    // This caption and the next have no key, and the modal keeps them beside their values so it
    // can word both.
    modal->_dateTitleText = Caption(frame, "DateTitleText", y, nullptr);
    modal->_dateText = Value(frame, "DateText", y);
    y -= 48;
    modal->_comText = Caption(frame, "ComText", y, nullptr);
    modal->_comNumText = Value(frame, "ComNumText", y);

    // Out on the island or at home.
    y -= 72;
    // The panel hangs from its top edge, so adding half its height of 80 centres it on y. It
    // covers -1008 to -1088 and leaves 32 to the bottom of the 1120-high frame.
    SceneObject* grazing = Node("Grazing", frame, TOP, TOP, {600, 80}, {0, y + 40})->gameObject();
    Picture(grazing, "frame_panel", true);
    modal->_grazingText = Paragraph(Node("GrazingText", grazing, LEFT, LEFT, {230, 60}, {20, 0})->gameObject(), "", 28,
                                    TextAnchor::MiddleLeft);
    modal->_grazingButton = TextButton("GrazingButton", grazing, CENTER, {45, 0}, {180, 66}, "button_green", "",
                                       [modal] { modal->OnClickGrazingOnOff(); });
    modal->_gragingNumText = Paragraph(Node("GragingNumText", grazing, RIGHT, RIGHT, {130, 60}, {-20, 0})->gameObject(), "",
                                       30, TextAnchor::MiddleRight);
    return modal;
}
}   // namespace

// Creates everything once, in an order that lets the links at the end find their dialogs.
void RosterDialogs::Build() {
    // The studio is built as the scene is, then stays off until a bunny dialog shows it.
    SceneObject* studio = SceneObject::Create(CharaList::NAME);
    studio->AddComponent<CharaList>();
    studio->SetActive(false);
    CharaListSnapModal* list = BuildList();
    CharaDetailModal* detail = BuildDetail();
    // The links are plain pointers: the list opens the page through _detail and the page opens
    // naming through _edit, so these dialogs must stay alive together.
    detail->_edit = BuildEditName();
    list->_detail = detail;
}
