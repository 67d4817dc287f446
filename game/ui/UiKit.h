#pragma once
// The small builders every screen of the game is made with: placed rectangles, pictures of the
// screen atlas, outlined labels and picture buttons. The main screen and the dialogs share them,
// so that a button or a label looks the same wherever it is.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/ui/Text.h"

class Component;
class Image;
class RectTransform;
class SceneObject;

namespace UiKit {
// The screen's colours: warm white text with a soft brown outline; ink for text on paper.
constexpr glm::vec4 TEXT_WHITE = Rgb(255, 250, 240);
constexpr glm::vec4 INK = Rgb(92, 62, 50);
constexpr glm::vec4 MISSING = Rgb(255, 236, 210);   // a picture the atlas lacks: a plain cream patch

// Anchor points.
constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f}, TOP_RIGHT{1.0f, 1.0f}, TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM_LEFT{0.0f, 0.0f}, BOTTOM_RIGHT{1.0f, 0.0f}, BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 LEFT{0.0f, 0.5f}, RIGHT{1.0f, 0.5f}, CENTER{0.5f, 0.5f};

// A child rectangle anchored at one point of its parent.
RectTransform* Node(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
                    glm::vec2 position);
// Fills the parent but for the given margins.
RectTransform* Inset(const std::string& name, SceneObject* parent, float left, float right, float top, float bottom);
// A sprite of the screen atlas on the object (a cream patch when the atlas lacks it).
Image* Picture(SceneObject* o, const std::string& sprite, bool sliced = false);
// One line of outlined text that keeps to its box, smaller when the text is long.
Text* Label(SceneObject* o, const std::string& text, int fontSize, TextAnchor alignment, glm::vec4 color = TEXT_WHITE);
// Plain ink text on paper (a dialog's body), wrapped within its box and shrunk to fit it.
Text* Paragraph(SceneObject* o, const std::string& text, int fontSize, TextAnchor alignment, glm::vec4 color = INK);
// A square picture button.
SceneObject* IconButton(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, float size,
                        const std::string& sprite, std::function<void()> onClick);
// A picture laid on a button (it lets the touch through to the button).
Image* Decal(const std::string& name, SceneObject* button, glm::vec2 anchor, glm::vec2 position, float size,
             const std::string& sprite);
// A plain round button with a picture on it, for pictures painted without the button's disc.
SceneObject* DiscButton(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, float size,
                        const std::string& sprite, std::function<void()> onClick);
// A wide button with a caption, on a sliced sprite such as "button_green"; its label is the
// child "Label".
SceneObject* TextButton(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                        const std::string& sprite, const std::string& caption, std::function<void()> onClick);
// The caption of a TextButton.
Text* CaptionOf(SceneObject* button);

// Null-safe setters for the parts of a screen: a part a layout left out is simply skipped.
void SetText(Text* text, const std::string& value);
void SetShown(SceneObject* o, bool shown);
void SetShown(Component* part, bool shown);   // the part's object
}   // namespace UiKit
