/*
 * Carries a rewarded ad from loading to closing with no network behind it. Load starts a worker
 * that waits and then sets _loaded; Show uses that flag up and builds the card; the card's Update
 * counts down and calls back into the service. The reward is reported when the countdown ends,
 * with the card still up, and Closed follows only when the close button is pressed. Service and
 * card refer to each other, so whichever ends the pairing must clear the card's service pointer.
 * The card's pictures are painted by code into an atlas that the constructor registers by name.
 */
#include "engine/ui/TestAdService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/content/AssetRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* ATLAS = "TestAdCard";
const glm::vec4 NIGHT{0.07f, 0.08f, 0.13f, 1.0f};
const glm::vec4 PANEL{0.15f, 0.17f, 0.26f, 1.0f};
const glm::vec4 SIGNAL{1.0f, 0.82f, 0.18f, 1.0f};
const glm::vec4 PALE{0.82f, 0.85f, 0.92f, 1.0f};
const glm::vec4 TRACK{0.28f, 0.31f, 0.42f, 1.0f};

// ---- the card's pictures, painted here: a disc with a play mark, a round close mark, a
// rounded corner for panels and the yellow and black stripes of a test sign.

float Coverage(float distanceInside) { return std::clamp(distanceInside + 0.5f, 0.0f, 1.0f); }

// Lays colour c over the pixel with coverage a, keeping colour and alpha separate (not
// premultiplied). White at coverage 0.5 over an empty pixel gives alpha 0.5 and colour 0.5 / 0.5 =
// 1, stored as 255, 255, 255, 128, so soft edges do not darken. The test on oa avoids dividing by
// zero.
void Put(Bitmap& b, int x, int y, glm::vec4 c, float a) {
    if (a <= 0.0f) return;
    uint8_t* p = b.Pixel(x, y);
    const float da = float(p[3]) / 255.0f, oa = a * c.a + da * (1.0f - a * c.a);
    for (int i = 0; i < 3; ++i) {
        const float dst = float(p[i]) / 255.0f;
        const float v = oa > 0.0f ? (c[i] * a * c.a + dst * da * (1.0f - a * c.a)) / oa : 0.0f;
        p[i] = uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    p[3] = uint8_t(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
}

// Signed distance to a triangle's edges (positive inside), for counter-clockwise corners.
float InsideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Gives the distance from the line through two corners, positive on the inner side for the
    // corner order used here. The smallest of the three decides: at the centre of the play disc
    // the upright edge gives 34 and the slanted ones about 28.5, so the result is 28.5.
    auto edge = [&](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 d = glm::normalize(to - from);
        return (p.x - from.x) * d.y - (p.y - from.y) * d.x;
    };
    return std::min({edge(a, b), edge(b, c), edge(c, a)});
}

float InsideCapsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 ab = b - a;
    // Clamping t keeps the nearest point on the segment, which rounds the ends. The points a and b
    // must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return r - glm::length(p - (a + ab * t));
}

// Hands shade the pixel's place on the page and, apart from it, the pixel's centre measured from
// the picture's own corner, hence the 0.5. Shapes can then be described without knowing where they
// lie on the page.
template <class F>
void Paint(Bitmap& page, int x0, int y0, int w, int h, F shade) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) shade(page, x0 + x, y0 + y, glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
}

SpriteAtlas BuildAtlas() {
    // Neighbouring pictures are placed 2 pixels apart, so that filtering at an edge does not pick
    // up the next picture. A change of size must still fit the 512 by 512 page.
    constexpr int DISC = 256, CLOSE = 96, CORNER = 64, STRIPE_W = 256, STRIPE_H = 32;
    SpriteAtlas atlas;
    atlas.name = ATLAS;
    atlas.page = std::make_shared<Bitmap>(512, 512);
    Bitmap& page = *atlas.page;
    const glm::vec4 white{1.0f}, ink{0.07f, 0.08f, 0.13f, 1.0f};
    // A white disc with the play mark cut out of it (tinted by the picture's colour).
    Paint(page, 0, 0, DISC, DISC, [&](Bitmap& b, int x, int y, glm::vec2 p) {
        const glm::vec2 c(DISC * 0.5f);
        // Coverage fades across one pixel: a distance of -0.5 gives 0, 0 gives 0.5 and 0.5 gives
        // 1. The 2 pixels taken off the radius leave room for that fade inside the picture.
        const float disc = Coverage(DISC * 0.5f - 2.0f - glm::length(p - c));
        const float mark = Coverage(
            InsideTriangle(p, c + glm::vec2(-34, -52), c + glm::vec2(-34, 52), c + glm::vec2(58, 0)));
        Put(b, x, y, white, disc * (1.0f - mark));
    });
    // The close mark: a white disc with a dark cross.
    Paint(page, DISC + 2, 0, CLOSE, CLOSE, [&](Bitmap& b, int x, int y, glm::vec2 p) {
        const glm::vec2 c(CLOSE * 0.5f);
        Put(b, x, y, white, Coverage(CLOSE * 0.5f - 2.0f - glm::length(p - c)));
        // The larger of two inside distances is the union of the shapes, so the bars join without
        // a seam.
        const float cross = std::max(InsideCapsule(p, c + glm::vec2(-18, -18), c + glm::vec2(18, 18), 5.0f),
                                     InsideCapsule(p, c + glm::vec2(-18, 18), c + glm::vec2(18, -18), 5.0f));
        Put(b, x, y, ink, Coverage(cross));
    });
    // A white disc whose quarters are the corners of a sliced panel.
    Paint(page, DISC + 2, CLOSE + 2, CORNER, CORNER, [&](Bitmap& b, int x, int y, glm::vec2 p) {
        Put(b, x, y, white, Coverage(CORNER * 0.5f - 1.0f - glm::length(p - glm::vec2(CORNER * 0.5f))));
    });
    // Diagonal stripes, yellow and black.
    Paint(page, 0, DISC + 2, STRIPE_W, STRIPE_H, [&](Bitmap& b, int x, int y, glm::vec2 p) {
        // Each band is 16 pixels wide along a row: x + y from 0 to 16 is yellow, from 16 to 32
        // dark, and so on.
        const bool yellow = int(std::floor((p.x + p.y) / 16.0f)) % 2 == 0;
        Put(b, x, y, yellow ? SIGNAL : ink, 1.0f);
    });
    auto add = [&](const char* name, int x, int y, int w, int h, glm::vec4 border = glm::vec4(0.0f)) {
        Sprite s;
        s.name = name;
        s.x = x, s.y = y, s.width = w, s.height = h;
        s.border = border;
        atlas.sprites[name] = s;
    };
    add("play", 0, 0, DISC, DISC);
    add("close", DISC + 2, 0, CLOSE, CLOSE);
    // A border of 31 on a 64 pixel disc leaves a 2 pixel middle to stretch, while the corners keep
    // their curve.
    add("round", DISC + 2, CLOSE + 2, CORNER, CORNER, glm::vec4(CORNER * 0.5f - 1.0f));
    add("stripes", 0, DISC + 2, STRIPE_W, STRIPE_H);
    return atlas;
}

// ---- the card on screen

RectTransform* Box(const char* name, SceneObject* parent, glm::vec2 at, glm::vec2 size, glm::vec2 position) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Place(at, size, position);
    return rt;
}

Image* Picture(SceneObject* o, const char* sprite, glm::vec4 color) {
    Image* image = o->AddComponent<Image>();
    if (sprite) image->SetSprite(ATLAS, sprite);
    // The null test has to come first, since a std::string cannot be built from a null pointer.
    // The backdrop passes null to get a plain colour.
    if (sprite && std::string(sprite) == "round") image->type = Image::Type::Sliced;
    image->color = color;
    return image;
}

Text* Words(SceneObject* parent, const char* name, glm::vec2 size, glm::vec2 position, const std::string& words,
            int fontSize, glm::vec4 color) {
    Text* text = Box(name, parent, {0.5f, 1.0f}, size, position)->GetSceneObject()->AddComponent<Text>();
    text->text = words;
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = color;
    return text;
}

void Stripes(SceneObject* root, const char* name, float anchorY) {
    RectTransform* band = RectTransform::Create(name, root);
    band->SetAnchors({0.0f, anchorY}, {1.0f, anchorY});
    // With the pivot at the same height as the anchor, the 36 units lie inward from the top or
    // bottom edge. A sizeDelta of 0 across keeps the band as wide as its parent.
    band->pivot = {0.5f, anchorY};
    band->sizeDelta = {0.0f, 36.0f};
    Picture(band->GetSceneObject(), "stripes", glm::vec4(1.0f))->raycastTarget = false;
}

// Runs the countdown and shows it. A null service means the card was closed or the service is
// gone, and then neither Update nor Close does anything. BuildCard must set count, status and fill
// before Refresh runs, as it writes through all three.
class TestAdCard : public Component {
public:
    TestAdService* service = nullptr;
    float left = 0.0f;
    float total = 1.0f;
    bool watched = false;
    Text* count = nullptr;
    Text* status = nullptr;
    RectTransform* fill = nullptr;
    float fillWidth = 0.0f;

    void Refresh() {
        // Rounded up so that 0 does not show early: 14.2 seconds left reads 15 and 0.3 reads 1.
        // The value goes below zero once the ad has been watched, hence the max.
        const int seconds = int(std::ceil(std::max(0.0f, left)));
        count->text = watched ? "0" : std::to_string(seconds);
        status->text = watched ? "Reward earned. Close the ad to go back." : "Reward in " + std::to_string(seconds) + " s";
        status->color = watched ? SIGNAL : PALE;
        // With 3.75 of 15 seconds left, 1 - 0.25 = 0.75 of a 480 unit track gives a bar 360 wide.
        fill->sizeDelta.x = fillWidth * std::clamp(1.0f - left / total, 0.0f, 1.0f);
    }
    void Close() {
        if (TestAdService* s = service) {
            // Cleared before the call, because CardClosed destroys this card and a second press
            // must find nothing to report.
            service = nullptr;
            s->CardClosed(watched);
        }
    }

protected:
    void Update() override {
        if (!service) return;
        // Unscaled time keeps the countdown going when the program has set its time scale to zero.
        left -= Time::unscaledDeltaTime;
        // The watched flag lets the reward be reported once, although left stays below zero on
        // later frames.
        if (left <= 0.0f && !watched) {
            watched = true;
            service->CardRewarded();
        }
        Refresh();
    }
};
}   // namespace

TestAdService::TestAdService(float loadSeconds, float watchSeconds)
    : _loadSeconds(loadSeconds), _watchSeconds(watchSeconds) {
    AssetRegistry::RegisterAtlas(ATLAS, &BuildAtlas);
}

TestAdService::~TestAdService() {
    // The worker uses this object's members, so it has to end before they are destroyed.
    JoinLoader();
    if (SceneObject* card = _card.Get()) {
        // Cuts the card off from the service, so that an Update or a press before the card is
        // really gone does not reach a dead object.
        if (auto* c = card->GetComponent<TestAdCard>()) c->service = nullptr;
        SceneObject::Destroy(card);
    }
}

// Stops a waiting worker early, or waits for one that is already reporting, and leaves things
// ready for the next. It also joins a worker that has finished, since assigning to a std::thread
// that is still joinable ends the program.
void TestAdService::JoinLoader() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so the worker cannot miss the wake-up between testing _stop and
        // going to sleep.
        _stop = true;
    }
    _wake.notify_all();
    if (_loader.joinable()) _loader.join();
    std::lock_guard lock(_mutex);
    // Without this the next worker would see the old stop and leave without loading.
    _stop = false;
}

std::thread::id TestAdService::LoaderThread() const {
    std::lock_guard lock(_mutex);
    return _loaderId;
}

void TestAdService::Load(const std::string& /*unitId*/) {
    // An ad already in hand is reported at once, on the caller's thread rather than a worker's.
    if (_loaded) {
        Report({RewardedAdEvent::Type::Loaded, "", 0, ""});
        return;
    }
    JoinLoader();   // a load in flight starts again
    _loader = std::thread([this] {
        std::unique_lock lock(_mutex);
        const auto wait = std::chrono::duration<float>(_loadSeconds);
        // Returns true when stopped, and then the load ends without a report; false means the full
        // wait has passed.
        if (_wake.wait_for(lock, wait, [this] { return _stop; })) return;
        _loaderId = std::this_thread::get_id();
        // Released before reporting, so that a listener may call LoaderThread, which takes the
        // same mutex. Setting _loaded first lets it find the ad ready as well.
        lock.unlock();
        _loaded = true;
        Report({RewardedAdEvent::Type::Loaded, "", 0, ""});
    });
}

void TestAdService::Show() {
    // A Load during playback can set _loaded again, so the card is checked as well as the flag.
    if (!_loaded || _card) {
        Report({RewardedAdEvent::Type::FailedToShow, _card ? "an ad is playing" : "no ad is loaded", 0, ""});
        return;
    }
    _loaded = false;
    BuildCard();
    Report({RewardedAdEvent::Type::Opening, "", 0, ""});
    Engine::SendFocus(false);
}

void TestAdService::CardRewarded() { Report({RewardedAdEvent::Type::Rewarded, "", 1, "reward"}); }

void TestAdService::CardClosed(bool watched) {
    // The handle is emptied before Closed is reported, so a listener already sees no card and may
    // load and show again.
    if (SceneObject* card = _card.Get()) SceneObject::Destroy(card);
    _card.Reset();
    Log::Line(watched ? "test ad: watched to the end" : "test ad: closed before the end");
    Engine::SendFocus(true);
    Report({RewardedAdEvent::Type::Closed, "", 0, ""});
}

void TestAdService::BuildCard() {
    Canvas* canvas = Canvas::Create(CARD_NAME, SORTING_ORDER);
    SceneObject* root = canvas->GetSceneObject();
    // Keeps the card up if the program changes scene while the ad plays.
    SceneObject::DontDestroyOnLoad(root);
    _card = root->GetHandle();
    RectTransform* back = RectTransform::Create("Backdrop", root);
    back->Stretch();
    Picture(back->GetSceneObject(), nullptr, NIGHT);   // takes every touch off the program below
    Stripes(root, "StripesTop", 1.0f);
    Stripes(root, "StripesBottom", 0.0f);

    RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {600, 820}, {0, -10});
    SceneObject* p = panel->GetSceneObject();
    Picture(p, "round", PANEL);
    Words(p, "Sign", {560, 48}, {0, -48}, "TEST ADVERTISEMENT", 34, SIGNAL);
    Picture(Box("Play", p, {0.5f, 1.0f}, {220, 220}, {0, -100})->GetSceneObject(), "play", SIGNAL)->raycastTarget = false;
    Text* title = Words(p, "Title", {560, 64}, {0, -344}, "Your video would play here", 42, glm::vec4(1.0f));
    title->wrap = false;
    title->shrinkToFit = true;
    Words(p, "Body", {540, 110}, {0, -414}, "This is a test ad, not a real one.\nWatch to the end for the reward.", 28,
          PALE);

    auto* card = root->AddComponent<TestAdCard>();
    card->service = this;
    // The small minimum keeps Refresh from dividing by zero when the watch time is 0.
    card->left = card->total = std::max(_watchSeconds, 0.001f);
    card->count = Words(p, "Count", {300, 110}, {0, -540}, "", 96, SIGNAL);
    card->fillWidth = 480.0f;
    SceneObject* track = Box("Track", p, {0.5f, 1.0f}, {card->fillWidth, 18}, {0, -676})->GetSceneObject();
    Picture(track, "round", TRACK)->raycastTarget = false;
    card->fill = Box("Fill", track, {0.0f, 0.5f}, {0, 18}, {0, 0});
    Picture(card->fill->GetSceneObject(), "round", SIGNAL)->raycastTarget = false;
    card->status = Words(p, "Status", {560, 50}, {0, -722}, "", 28, PALE);
    // Fills in the empty texts and the bar before the first Update, and so has to follow the last
    // of the card's fields.
    card->Refresh();

    RectTransform* close = Box(CLOSE_NAME, root, {1.0f, 1.0f}, {84, 84}, {-24, -60});
    Picture(close->GetSceneObject(), "close", glm::vec4(1.0f));
    // The raw pointer holds because the button is a child of the object that carries the card, so
    // they go together.
    close->GetSceneObject()->AddComponent<Button>()->onClick.AddListener([card] { card->Close(); });
}
