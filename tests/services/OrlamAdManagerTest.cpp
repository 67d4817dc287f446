// House ads from a list server of the test's own: the picture cache, the choice, the bunny
// list's first card, and what is refused (addresses, links, bytes that are no picture).
#include "game/services/OrlamAdManager.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <string>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaListSnapModal.h"
#include "game/core/GameManager.h"
#include "game/services/GameServer.h"
#include "game/ui/DialogKit.h"
#include "tests/scenario/ScenarioSupport.h"
#include "tests/support/LoopbackServer.h"

namespace {

// A square picture with every byte, alpha included, set to 200. It is returned as a string because
// the server takes its response bodies that way.
std::string Png(int size) {
    Bitmap bitmap(size, size);
    for (uint8_t& b : bitmap.rgba) b = 200;
    const std::vector<uint8_t> bytes = PngWriter::Encode(bitmap);
    return std::string(bytes.begin(), bytes.end());
}

class HouseAdTest : public ScenarioTest {
protected:
    void SetUp() override {
        server.http.Get("/lorvi/info.php", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            res.set_content(list, "application/json");
        });
        server.http.Get(R"(/lorvi/img/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the lookup, so a request that ends in 404 counts as well.
            ++pictureRequests;
            std::lock_guard<std::mutex> lock(mutex);
            // The first match group is whatever follows /lorvi/img/, which is the key used in
            // pictures.
            const auto it = pictures.find(req.matches[1]);
            if (it == pictures.end()) {
                res.status = 404;
                res.set_content(R"({"error":"not_found","message":"no such picture"})", "application/json");
                return;
            }
            res.set_content(it->second, "image/png");
        });
        server.Start();
        GameServer::SetBase(server.Base());
    }
    void TearDown() override { GameServer::SetBase(""); }

    std::string Picture(const std::string& name) const { return server.Base() + "/lorvi/img/" + name; }
    static std::string Ad(const std::string& imageurl, const std::string& link = "https://example.com/app") {
        // The text is joined without escaping, so neither argument may contain quotes or
        // backslashes.
        return R"({"urlschemes":"","imageurl":")" + imageurl + R"(","iosurl":"","androidurl":")" + link + R"("})";
    }
    // Call it before Play, during which the game fetches the list.
    void List(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        list = text;
    }

    // A returning player's farm, played until the house ads are read.
    OrlamAdManager& Play(HeadlessGame& game) {
        game.SetClock("2026-12-25T10:00:00+09:00");
        OpeningSeen();
        PlayerData::Instance()->_tutorialState = 150;
        // One frame is run before the manager is asked for. Waiting for IsDone covers failed lists
        // and pictures too, so a test that expects no ad also gets past it.
        game.RunFrames(1);
        OrlamAdManager* ads = OrlamAdManager::Instance();
        EXPECT_TRUE(game.RunUntil([ads] { return ads->IsDone(); }, 20));
        game.RunSeconds(5);   // loaded
        return *ads;
    }
    static CharaListSnapModal& OpenBunnyList(HeadlessGame& game) {
        auto* list = DialogKit::Find<CharaListSnapModal>(CharaListSnapModal::NAME);
        list->Open();
        game.RunSeconds(1);
        return *list;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::string list = R"({"orlamad":[]})";
    std::map<std::string, std::string> pictures;
    std::atomic<int> pictureRequests{0};
};

TEST_F(HouseAdTest, AnEmptyListChoosesNothingAndTheBunnyListKeepsTwentyCards) {
    HeadlessGame game(dataDir);
    OrlamAdManager& ads = Play(game);
    EXPECT_FALSE(ads.CanShowOrlamAd());
    // No ad chosen is an index of -1, not 0, which would be the first ad.
    EXPECT_EQ(ads._adNo, -1);
    CharaListSnapModal& list = OpenBunnyList(game);
    EXPECT_EQ(list._loopListView->ItemCount(), 20);
    EXPECT_EQ(list.CurrentChara(), 0);
}

TEST_F(HouseAdTest, CachedPicturesAreNotFetchedAgainAndTheChosenAdLeadsTheBunnyList) {
    const std::string a = Picture("a.png"), b = Picture("b.png");
    // Either of the two may be chosen, so the checks below compare with what the manager reports
    // instead of naming one. A market link is accepted beside an https one.
    List(R"({"orlamad":[)" + Ad(a, "https://example.com/a") + "," + Ad(b, "market://details?id=b") + "]}");
    for (const std::string& url : {a, b}) {   // the cache follows the data folder in use: the test's
        const std::string png = Png(8);
        // CachePath depends on the data folder, so the pictures are written where the game will
        // look for them, before it starts.
        AtomicFile::Write(OrlamAdManager::CachePath(url),
                          std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    }
    HeadlessGame game(dataDir);
    OrlamAdManager& ads = Play(game);
    // Checked from both sides: the server saw no picture request and the manager counted none of
    // its own.
    EXPECT_EQ(pictureRequests.load(), 0);
    EXPECT_EQ(ads.PictureRequests(), 0);
    ASSERT_TRUE(ads.CanShowOrlamAd());
    EXPECT_EQ(ads.GetOrlamAdSize(), 2);
    EXPECT_NE(ads.GetOrlamAdTexture(), 0);

    CharaListSnapModal& list = OpenBunnyList(game);
    // The ad adds one card at index 0 and moves the twenty bunnies up by one. Item 1 is therefore
    // bunny 0, which is what CurrentChara gives below.
    EXPECT_EQ(list._loopListView->ItemCount(), 21);
    EXPECT_EQ(list._loopListView->GetNearestItemIndex(), 1) << "the list opens on the first bunny";
    EXPECT_EQ(list.CurrentChara(), 0);
    EXPECT_FALSE(list._adImage->gameObject()->ActiveSelf());

    list._loopListView->MovePanelToItemIndex(0);
    // Moving the list needs some frames before the ad card counts as the centred one and the texts
    // follow.
    game.RunSeconds(0.5f);
    EXPECT_TRUE(list._adImage->gameObject()->ActiveSelf());
    EXPECT_EQ(list._text->text, GameManager::GetString("recommend"));
    SceneObject* card = list._loopListView->GetShownItemByIndex(0);
    ASSERT_NE(card, nullptr);
    auto* item = card->GetComponent<CharaListItemModal>();
    EXPECT_EQ(item->_icon->texture, ads.GetOrlamAdTexture());
    // The ad card is centred now, so a click opens its link. The recording opener notes the
    // address without leaving the test.
    item->OnClicked();
    ASSERT_EQ(UrlOpener::Recording()->Opened().size(), 1u);
    EXPECT_EQ(UrlOpener::Recording()->Opened()[0], ads.GetOrlamAd().androidurl);

    // A bunny card that is not centred does not open anything.
    list._loopListView->GetShownItemByIndex(1)->GetComponent<CharaListItemModal>()->OnClicked();
    EXPECT_EQ(UrlOpener::Recording()->Opened().size(), 1u);
}

TEST_F(HouseAdTest, APictureErrorOnTheSecondOfThreeStopsWithNothingChosen) {
    // Nothing is stored for 2.png, so the server answers it with 404.
    pictures["1.png"] = Png(8);
    pictures["3.png"] = Png(8);
    List(R"({"orlamad":[)" + Ad(Picture("1.png")) + "," + Ad(Picture("2.png")) + "," + Ad(Picture("3.png")) + "]}");
    HeadlessGame game(dataDir);
    OrlamAdManager& ads = Play(game);
    EXPECT_EQ(pictureRequests.load(), 2) << "the third is never asked for";
    // The first picture was loaded and still counts, yet one loaded ad is not enough: the error
    // leaves none chosen, and the bunny list stays at its twenty cards.
    EXPECT_EQ(ads.GetOrlamAdSize(), 1);
    EXPECT_FALSE(ads.CanShowOrlamAd());
    EXPECT_EQ(OpenBunnyList(game)._loopListView->ItemCount(), 20);
}

TEST_F(HouseAdTest, OnlySafePicturesAndLinksAreKeptAndTheCacheIsWrittenWholeUnderHashedNames) {
    pictures["good.png"] = Png(8);
    pictures["text.png"] = "this is not a picture";
    pictures["huge.png"] = Png(1500);
    // The usable ad comes last on purpose to the check: a refused address, link or picture is
    // skipped and the reading goes on. That differs from a picture answered with 404, which stops
    // it.
    List(R"({"orlamad":[)" + Ad("http://elsewhere.example/x.png") + "," + Ad(Picture("good.png"), "javascript:alert(1)") +
         "," + Ad(Picture("text.png")) + "," + Ad(Picture("huge.png")) + "," + Ad(Picture("good.png")) + "]}");
    HeadlessGame game(dataDir);
    OrlamAdManager& ads = Play(game);
    ASSERT_TRUE(ads.CanShowOrlamAd());
    EXPECT_EQ(ads.GetOrlamAdSize(), 1);
    EXPECT_EQ(ads.GetOrlamAd().imageurl, Picture("good.png"));
    // The three are text.png, huge.png and good.png. The first two have to be fetched before their
    // bytes can be refused, and good.png is asked for once although two entries name it.
    EXPECT_EQ(pictureRequests.load(), 3) << "neither the other host nor the bad link is fetched";

    // Only the good picture is kept, in the cache folder, under a name that is no address.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/orlamad"))
        files.push_back(entry.path().filename().string());
    // A single file also means that no half-written or refused picture is left in the folder.
    ASSERT_EQ(files.size(), 1u);
    // The length is that of a 64-character name and a four-character ending, whatever the length
    // of the address.
    EXPECT_EQ(files[0].size(), 64u + 4u);
    EXPECT_EQ(dataDir + "/orlamad/" + files[0], OrlamAdManager::CachePath(Picture("good.png")));
}

TEST_F(HouseAdTest, AListThatDoesNotReadIsAFailure) {
    // In turn: no JSON at all, an object where the list belongs, a number as the address, and a
    // list at the top level.
    for (const char* text : {"<html>busy</html>", R"({"orlamad":{}})", R"({"orlamad":[{"imageurl":5}]})", R"([])"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(OrlamAdManager::ReadList(text).has_value());
    }
    // An address on another host reads without complaint here, so ReadList judges the form of the
    // list and not where its pictures come from.
    const auto missing = OrlamAdManager::ReadList(R"({"orlamad":[{"imageurl":"https://a/b.png"}]})");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->at(0).androidurl, "") << "members that are missing stay empty";

    // The same failure through the running game: the manager still finishes, with no ad and no
    // picture asked for.
    List("<html>busy</html>");
    HeadlessGame game(dataDir);
    OrlamAdManager& ads = Play(game);
    EXPECT_FALSE(ads.CanShowOrlamAd());
    EXPECT_EQ(pictureRequests.load(), 0);
}

}   // namespace
