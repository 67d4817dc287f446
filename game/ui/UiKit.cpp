/*
 * Builds the pieces of a screen in layers: a rectangle is created under its parent first, then
 * picture, text or button components are added to its object. The round and wide buttons are
 * composed from the simpler builders, so a change to the shared picture or label code reaches them
 * too. Nothing is kept here between calls; callers get pointers back, and the setters at the end
 * accept null.
 */
#include "game/ui/UiKit.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"

namespace UiKit {
RectTransform* Node(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
                    glm::vec2 position) {
    RectTransform* rt = RectTransform::Create(name, parent);
    // Both anchors are the same point, so sizeDelta is the actual size and does not follow the
    // parent's.
    rt->SetAnchors(anchor, anchor);
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return rt;
}

RectTransform* Inset(const std::string& name, SceneObject* parent, float left, float right, float top, float bottom) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    // With stretched anchors sizeDelta is relative to the parent, hence the negative sum; the
    // offset is half the difference between opposite margins. TextButton's 16, 16, 6, 10 give
    // (-32, -16) and a shift of (0, 2), up from the larger bottom margin.
    rt->sizeDelta = {-(left + right), -(top + bottom)};
    rt->anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return rt;
}

Image* Picture(SceneObject* o, const std::string& sprite, bool sliced) {
    Image* image = o->AddComponent<Image>();
    if (!image->SetSprite(UIManager::ATLAS, sprite)) image->color = MISSING;
    image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    // A sliced sprite has to fill its box, so only simple pictures keep their proportions.
    image->preserveAspect = !sliced;
    return image;
}

Text* Label(SceneObject* o, const std::string& text, int fontSize, TextAnchor alignment, glm::vec4 color) {
    Text* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->wrap = false;
    label->shrinkToFit = true;
    label->outline = true;
    label->outlineColor = INK;
    label->outlineWidth = 2.5f;
    return label;
}

Text* Paragraph(SceneObject* o, const std::string& text, int fontSize, TextAnchor alignment, glm::vec4 color) {
    Text* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->wrap = true;
    label->shrinkToFit = true;
    return label;
}

SceneObject* IconButton(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, float size,
                        const std::string& sprite, std::function<void()> onClick) {
    SceneObject* o = Node(name, parent, anchor, CENTER, {size, size}, position)->gameObject();
    Picture(o, sprite);
    Button* button = o->AddComponent<Button>();
    // An empty callback is not registered, because calling an empty std::function throws.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return o;
}

Image* Decal(const std::string& name, SceneObject* button, glm::vec2 anchor, glm::vec2 position, float size,
             const std::string& sprite) {
    Image* image = Picture(Node(name, button, anchor, CENTER, {size, size}, position)->gameObject(), sprite);
    image->raycastTarget = false;
    return image;
}

SceneObject* DiscButton(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, float size,
                        const std::string& sprite, std::function<void()> onClick) {
    SceneObject* o = IconButton(name, parent, anchor, position, size, "button_round", std::move(onClick));
    // At size 100 the icon's box is 72 across, which leaves 14 of the disc on each side.
    Decal("Icon", o, CENTER, {0, 0}, size * 0.72f, sprite);
    return o;
}

SceneObject* TextButton(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                        const std::string& sprite, const std::string& caption, std::function<void()> onClick) {
    SceneObject* o = Node(name, parent, anchor, CENTER, size, position)->gameObject();
    Image* image = Picture(o, sprite, true);
    Button* button = o->AddComponent<Button>();
    button->targetGraphic = image;
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // The font size follows the height: a button 100 high asks for 40.
    Text* label = Label(Inset("Label", o, 16, 16, 6, 10)->gameObject(), caption, int(size.y * 0.4f),
                        TextAnchor::MiddleCenter);
    label->raycastTarget = false;
    return o;
}

// Finds the label by the child name TextButton gives it, so the two must change together; the
// result is null for a null button or one without that child.
Text* CaptionOf(SceneObject* button) {
    SceneObject* label = button ? button->FindChild("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetShown(SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetShown(Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}
}   // namespace UiKit
