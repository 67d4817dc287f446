/*
 * Drives an InputField through injected taps, text and keys, and checks what it stores, shows and
 * reports. The fixture wires a field to a text label, a placeholder and a listener that collects
 * the finished texts in `ended`. The single test is one long editing session, so its steps depend
 * on the text and caret left by the steps before.
 */
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = Canvas::Create("Canvas");
        RectTransform* rt = Box("Name", canvas->gameObject(), {400, 80});
        rt->gameObject()->AddComponent<Image>();
        field = rt->gameObject()->AddComponent<InputField>();
        RectTransform* label = RectTransform::Create("Text", rt->gameObject());
        label->Stretch();
        field->textComponent = label->gameObject()->AddComponent<Text>();
        RectTransform* hint = RectTransform::Create("Placeholder", rt->gameObject());
        hint->Stretch();
        placeholder = hint->gameObject()->AddComponent<Text>();
        placeholder->text = "Name";
        field->placeholder = placeholder;
        field->characterLimit = 6;
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        Frame();
    }
    // Press and release fall in separate frames, so the key is up again before the next one is
    // typed.
    void Type(Key key) {
        Input::InjectKey(key, true);
        Frame();
        Input::InjectKey(key, false);
        Frame();
    }
    InputField* field = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> ended;
};
}   // namespace

TEST_F(InputFieldTest, TypingWithAnInputMethodAndEditingKeys) {
    EXPECT_TRUE(placeholder->gameObject()->ActiveSelf());
    Tap(Center(field->gameObject()));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputWanted());

    Input::InjectTextEditing("うさ", 2);   // composing: shown, not yet typed
    Frame();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(field->DisplayText(), "うさ");
    EXPECT_EQ(field->textComponent->text, "うさ");
    EXPECT_FALSE(placeholder->gameObject()->ActiveSelf());

    Input::InjectText("兎");   // committed as converted
    Frame();
    EXPECT_EQ(field->GetText(), "兎");
    EXPECT_EQ(field->DisplayText(), "兎");

    // 兎 is one character but three bytes in UTF-8. With the limit of 6 it leaves room for five
    // letters, so "fgh" is cut off.
    Input::InjectText("abcdefgh");   // the limit counts characters, not bytes
    Frame();
    EXPECT_EQ(field->GetText(), "兎abcde");
    Type(Key::Backspace);
    EXPECT_EQ(field->GetText(), "兎abcd");
    Type(Key::Left);
    // Left moved the caret from 5 to 4, between c and d; Z goes in there and the caret ends at 5.
    Input::InjectText("Z\n");   // one line: the break is dropped
    Frame();
    EXPECT_EQ(field->GetText(), "兎abcZd");
    EXPECT_EQ(field->CaretPosition(), 5);

    Type(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputWanted());
    // Comparing the whole vector also proves that Return reported the end just once.
    EXPECT_EQ(ended, (std::vector<std::string>{"兎abcZd"}));

    Tap(Center(field->gameObject()));
    Type(Key::Backspace);
    Type(Key::Escape);   // gives up: the text from before
    EXPECT_EQ(field->GetText(), "兎abcZd");
    Tap(Center(field->gameObject()));
    Tap({10, 10});   // a touch elsewhere ends editing
    EXPECT_FALSE(field->IsFocused());
    // Return, Escape and the tap elsewhere each reported an end, the cancelled edit included.
    EXPECT_EQ(ended.size(), 3u);
}
