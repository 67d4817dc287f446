// The visitor stand played headless: food set out, the visitor's coming, stay and going, the
// friendship attempt with its requests, joining, the gift and the offer to call the visitor early.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bunnies/Player.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/core/UnixTime.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "game/visitors/GiftModal.h"
#include "game/visitors/HuntCharaFollowUIController.h"
#include "game/visitors/HuntCustomConfirmModal.h"
#include "game/visitors/HuntHelp.h"
#include "game/visitors/NewBunnyModal.h"
#include "game/visitors/PlayerHunt.h"
#include "game/visitors/ReducedTimeModal.h"
#include "game/visitors/UpChanceModal.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
using S = GameManager::HuntStatus;
// Start goes back to this moment for every game it starts, so laterSeconds counts from here and
// not from the end of the run before.
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";

class VisitorScenario : public ScenarioTest {
protected:
    // Start sets this, and sets it again for each game a test starts. A test that ends one game
    // and begins another must go through Start before it reads the record.
    PlayerData* record = nullptr;

    // fresh: a new player at level lv; else the saved one. laterSeconds: the clock that much on.
    void Start(HeadlessGame& game, int lv, bool fresh = true, int laterSeconds = 0) {
        // The clock, the random seed and the record's fields are all set before the first frames
        // run, so loading already works with them. The fixed seed makes the drawn waits, kinds and
        // requests repeatable.
        game.SetClock(CLOCK);
        DeviceClock::Advance(int64_t(laterSeconds) * 1000);
        Random::Seed(7);
        record = PlayerData::Instance();
        if (fresh) {
            OpeningSeen();
            record->_tutorialState = 150;
            record->_lv = lv;
            record->_gold = 1000;
            record->_foodNum[0] = 100;
        }
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
        // Fetched again once loading is done, so that the tests read and change the instance in
        // use from then on.
        record = PlayerData::Instance();
    }
    static GameManager* Game() { return GameManager::Instance(); }
    // Returns an empty string when the whole script ran, otherwise the error. A text that doesn't
    // parse returns before any of its commands is carried out, so callers compare with "" to learn
    // whether the steps happened.
    static std::string Play(HeadlessGame& game, const std::string& text) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Parse(text, script, error)) return error;
        script.Run(game.Loop(), error);
        return error;
    }
    // Null stands for an empty stand: the tests use it both to see that nobody has come yet and to
    // wait until a visitor is gone.
    static PlayerHunt* Visitor() {
        SceneObject* o = SceneObject::FindWithTag("Hunt_0");
        return o ? o->GetComponent<PlayerHunt>() : nullptr;
    }
    // A visitor of `kind` who arrived `ago` seconds ago (found at the stand, already happy).
    void Visit(HeadlessGame& game, int kind, int ago) {
        record->_nextSpawnType[0] = kind;
        record->_huntFoodType[0] = 0;
        record->_huntFoodNum[0] = 10;
        record->_receivedGift[0] = -1;
        record->_spawnTime = 150;
        // The visitor is due _spawnTime seconds after _foodTime, so the food is dated back by the
        // wait plus the time since the arrival. With ago = 100 it was laid 250 s ago, the wait of
        // 150 s ended 100 s ago, and the stay has been running since then.
        record->_foodTime[0] = UnixTime::Now() - 150 - ago;
        // Nothing is created here directly: the game has to notice the changed record in its own
        // update, so these frames must run before Visitor() is asked for.
        game.RunFrames(2);
    }
    // A finger anywhere, down and up.
    static void Touch(HeadlessGame& game) {
        const glm::vec2 at{float(Screen::width) * 0.5f, float(Screen::height) * 0.5f};
        Input::InjectTouch(0, TouchPhase::Began, at);
        // The press needs a frame of its own before the release is injected, so that the game sees
        // a finger go down and then up.
        game.RunFrames(1);
        Input::InjectTouch(0, TouchPhase::Ended, at);
        game.RunFrames(2);
    }
    // Taps the visitor and waits for the attempt's outcome (a request, a goodbye or a friend).
    static S TapAndWait(HeadlessGame& game) {
        EXPECT_EQ(Play(game, "tap-visitor\n"), "");
        // The result of the wait is not checked here. After ten seconds without an outcome the
        // current status is returned as it is, and the caller's comparison fails on it.
        game.RunUntil(
            [] {
                return Game()->GetHuntStatus() == S::HOPE || Game()->GetHuntStatus() == S::END ||
                       Game()->GetHuntStatus() == S::BEFORE_NEW;
            },
            10.0f);
        return Game()->GetHuntStatus();
    }
    static bool Shown(SceneObject* o) { return o && o->ActiveInHierarchy(); }
    // Three things must hold together after a visit: the normal buttons are visible, the image
    // that takes the finishing touch is gone, and the close-up camera is off.
    static bool ScreenIsBack() {
        UIManager* ui = UIManager::Instance();
        return Shown(ui->_uiButtonCanvas) && !Shown(Game()->_touchScreenImage) &&
               !Game()->_huntSubVCamera->GetSceneObject()->ActiveSelf();
    }
    // The visit ends with the finishing touch after a goodbye (or a declined request).
    void EndVisit(HeadlessGame& game) {
        // A visitor who is asking needs two steps more than one who has said goodbye: the touch
        // opens the request and the cancel declines it, which brings the status to END. From there
        // both cases share the last touch. A test that has already declined the request can call
        // this too, since the status is then END and the block is skipped.
        if (Game()->GetHuntStatus() == S::HOPE) {
            Touch(game);
            ASSERT_EQ(Play(game, "answer cancel\n"), "");
            game.RunFrames(2);
        }
        ASSERT_EQ(Game()->GetHuntStatus(), S::END);
        Touch(game);
        EXPECT_TRUE(ScreenIsBack());
        // A food time of 0 marks a stand with no visit, so this shows that the record was cleared
        // and not just the screen.
        EXPECT_EQ(record->GetFoodTime(0), 0) << "the visit is over";
    }
};
}   // namespace

TEST_F(VisitorScenario, TenPiecesAtLevelThreeBringAVisitorAfterTheDrawnWaitWhoEatsThem) {
    HeadlessGame game(dataDir);
    Start(game, 3);
    ASSERT_EQ(Play(game, "tap openCharaButton\ntap huntButton\nwait 2\nstand-food 0 10\n"), "");
    EXPECT_EQ(Game()->cameraState, CameraState::HUNT);
    EXPECT_EQ(record->GetFoodNum(0), 90);
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Food_0").size(), 11u) << "a pile of num + 1";
    // The wait is drawn when the food is set out, so the test reads it and times the rest by it
    // instead of assuming a number.
    const int wait = record->GetSpawnTime();
    EXPECT_GE(wait, 120);
    EXPECT_LE(wait, 299);
    EXPECT_GE(GameManager::GetRarity(record->GetNextSpawnType(0)), 1);

    // Stops about three seconds short of the arrival. The five seconds run further down then end
    // about two seconds past it, which is late enough for the visitor to exist and early enough
    // for it to be still walking in.
    game.RunSeconds(float(wait) - 3.0f);
    EXPECT_EQ(Visitor(), nullptr);
    EXPECT_FALSE(UIManager::Instance()->_huntFoodButton->ActiveSelf() &&
                 UIManager::Instance()->_huntFoodButton->GetComponent<Image>()->GetAlpha() > 0.5f)
        << "the stand's food button is faded while food lies there";
    game.RunSeconds(5.0f);
    ASSERT_NE(Visitor(), nullptr) << "the visitor comes when the wait is over";
    EXPECT_EQ(Game()->GetHuntStatus(), S::ENTRY) << "walking in";
    EXPECT_FALSE(UIManager::Instance()->_huntFoodButton->ActiveSelf()) << "hidden while a visitor is there";
    EXPECT_TRUE(game.RunUntil([] { return Game()->GetHuntStatus() == S::EAT; }, 15.0f)) << "it reaches the food";
    game.RunSeconds(3.0f);
    EXPECT_TRUE(Visitor()->_ui->IsHappy());
    EXPECT_TRUE(SceneObject::FindGameObjectsWithTag("Food_0").empty()) << "eaten";

    // The way in and every stroll keep clear of the stand.
    for (glm::vec3 to : Visitor()->_movePos)
        for (glm::vec3 from : {PlayerHunt::ENTRY_POS, glm::vec3{90, 0, 23}, glm::vec3{90, 0, 29}}) {
            // Each leg of a route starts where the one before ended, so `at` begins at the start
            // point and moves on to every corner in turn.
            glm::vec3 at = from;
            for (glm::vec3 corner : PlayerHunt::Route(from, to)) {
                // Checking the corners alone would miss a leg that cuts across the stand, so
                // points are taken along it at every twentieth of its length. Only x and z count,
                // as height says nothing about the distance on the ground, and the 0.01 leaves
                // room for rounding.
                for (float t = 0; t <= 1.0f; t += 0.05f) {
                    const glm::vec3 p = glm::mix(at, corner, t);
                    EXPECT_GE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(PlayerHunt::FOOD_POS.x, PlayerHunt::FOOD_POS.z)),
                              PlayerHunt::STAND_CLEARANCE - 0.01f);
                }
                at = corner;
            }
        }
}

TEST_F(VisitorScenario, ARarityThreeVisitorStaysHalfAnHourWalksOffOnceAndLeavesItsGift) {
    HeadlessGame game(dataDir);
    Start(game, 30);
    // Takes the first kind of rarity 3 instead of a fixed number, so the test holds if the kinds
    // are reordered. The -1 both keeps the search going and shows afterwards that none was found.
    int rare = -1;
    for (int k = 0; k < 20 && rare < 0; ++k)
        if (GameManager::GetRarity(k) == 3) rare = k;
    ASSERT_GE(rare, 0);
    // Arrived 1770 s ago with a stay of 1800 s, so 30 s are left. After 19 s about 11 remain and
    // the visitor must not be leaving; two seconds later about 9 remain, inside the last ten, and
    // it must be.
    Visit(game, rare, 1800 - 30);
    EXPECT_EQ(record->GetStayTime(), 1800);
    ASSERT_NE(Visitor(), nullptr);
    game.RunSeconds(19.0f);
    ASSERT_NE(Visitor(), nullptr);
    EXPECT_FALSE(Visitor()->_leave);
    // Strolling near the path, it is soon off the islet.
    Visitor()->GetSceneObject()->SetPosition({84.0f, 0.0f, 39.0f});
    game.RunSeconds(2.0f);
    ASSERT_NE(Visitor(), nullptr);
    EXPECT_TRUE(Visitor()->_leave) << "the last 10 s start the walk off";
    EXPECT_TRUE(game.RunUntil([] { return Visitor() == nullptr; }, 9.0f)) << "gone before the stay ends";
    game.RunFrames(3);
    // The record still counts the visitor as present although its object is gone. The two are
    // separate: the object ends with the walk off, the visit only when the stay runs out.
    EXPECT_TRUE(record->HaveSpawnChara(0));
    EXPECT_EQ(Visitor(), nullptr) << "not made again for the rest of its stay";
    EXPECT_FALSE(UIManager::Instance()->_huntFoodButton->ActiveSelf()) << "the stand's button stays in the stand view";
    EXPECT_TRUE(Game()->_mainBadgeImage->ActiveSelf()) << "the visit goes on";
    // About nine seconds were left when the walk off was checked, so this run passes the end of
    // the stay whatever time the walk took. Only then is the food time cleared and the gift ready.
    game.RunSeconds(9.0f);
    EXPECT_EQ(record->GetFoodTime(0), 0);
    EXPECT_TRUE(record->CanReceiveGift(0));
    EXPECT_FALSE(Game()->_mainBadgeImage->ActiveSelf());
    game.RunSeconds(1.5f);
    EXPECT_TRUE(UIManager::Instance()->_pigButton->ActiveSelf()) << "the pig shows the gift";
}

TEST_F(VisitorScenario, FourVisitsMakeAFriendWhoJoinsTheIslandAndAnOwnedKindPaysMoonCoins) {
    const int kind = 3;
    {
        HeadlessGame game(dataDir);
        Start(game, 30);
        // Hearts start from 0 so that the sums are exact: 30, 60 and 90 after three visits, and
        // 120 on the fourth, which passes the 100 needed for a friend.
        record->_heart[kind] = 0;
        ASSERT_EQ(Play(game, "tap openCharaButton\ntap huntButton\nwait 3\n"), "");
        for (int visit = 1; visit <= 3; ++visit) {
            SCOPED_TRACE(visit);
            Visit(game, kind, 100);
            game.RunFrames(2);
            const S outcome = TapAndWait(game);
            EXPECT_TRUE(outcome == S::END || outcome == S::HOPE);
            EXPECT_EQ(record->GetHeart(kind), 30 * visit);
            EndVisit(game);
            // The visitor is still walking off after the finishing touch. Visit must not begin
            // before it is gone, or Visitor() would find the old one.
            game.RunUntil([] { return Visitor() == nullptr; }, 15.0f);
        }
        Visit(game, kind, 100);
        EXPECT_EQ(TapAndWait(game), S::BEFORE_NEW) << "90 + 30 reaches 100";
        // BEFORE_NEW waits for a touch; this one brings the card and makes the join take effect,
        // which the checks after it read from the record, the stand and the island.
        Touch(game);
        auto* card = DialogKit::Find<NewBunnyModal>(NewBunnyModal::NAME);
        EXPECT_TRUE(card->IsShown());
        EXPECT_EQ(card->_nameText->text, GameManager::GetPlayerName(kind));
        EXPECT_EQ(record->GetCharaStatus(kind), 2);
        EXPECT_TRUE(record->IsGrazing(kind));
        EXPECT_EQ(Visitor(), nullptr);
        EXPECT_TRUE(ScreenIsBack());
        bool onIsland = false;
        for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Player"))
            onIsland |= o->GetComponent<Player>() && o->GetComponent<Player>()->charaType == kind;
        EXPECT_TRUE(onIsland);
        // The card has to be out of the way before the same kind is called again for the part
        // about an owned bunny.
        card->Close(false);

        // Now owned, it pays moon coins and fills no heart bar.
        const int64_t moon = record->GetMoonCoin();
        // Both balances are taken before the visit, because the test is about the change: 30 moon
        // coins more and the same hearts.
        const int hearts = record->GetHeart(kind);
        Visit(game, kind, 100);
        EXPECT_EQ(TapAndWait(game), S::END);
        game.RunSeconds(1.5f);
        EXPECT_EQ(record->GetMoonCoin() - moon, 30);
        EXPECT_EQ(record->GetHeart(kind), hearts);
        EXPECT_FALSE(Visitor()->_ui->_heartImage->ActiveSelf());
        EndVisit(game);
    }
    // Stopped without saving: the new bunny kept its grazing slot.
    HeadlessGame again(dataDir);
    Start(again, 30, false);
    EXPECT_TRUE(record->IsGrazing(kind));
}

TEST_F(VisitorScenario, ARequestIsAnsweredWithGoldOrFoodOnlyWhenItCanBePaid) {
    HeadlessGame game(dataDir);
    Start(game, 30);
    ASSERT_EQ(Play(game, "tap openCharaButton\ntap huntButton\nwait 3\n"), "");
    const int kind = 5;
    struct Case {
        const char* answer;
        int64_t gold;
        int food;
        bool paid;
    };
    // Each answer is tried one below its price and exactly at it: 299 and 300 gold, 9 and 10
    // pieces of food. The other means is plentiful in each case, so a refusal can only come from
    // the one being asked for.
    for (Case c : {Case{"gold", 299, 100, false}, Case{"gold", 300, 100, true}, Case{"food", 1000, 9, false},
                   Case{"food", 1000, 10, true}}) {
        SCOPED_TRACE(std::string(c.answer) + " " + std::to_string(c.gold) + " " + std::to_string(c.food));
        // Visits until the visitor asks (it does about every other time after the tutorial).
        S outcome = S::END;
        for (int tries = 0; tries < 12 && outcome != S::HOPE; ++tries) {
            // Set back before every try, since up to twelve visits at 30 hearts each would
            // otherwise make a friend on the fourth and no request would come.
            record->_heart[kind] = 0;
            game.RunUntil([] { return Visitor() == nullptr; }, 15.0f);
            Visit(game, kind, 100);
            outcome = TapAndWait(game);
            if (outcome != S::HOPE) EndVisit(game);
        }
        ASSERT_EQ(outcome, S::HOPE);
        // Written only now, after the visits and before the touch that opens the request, so that
        // the request meets exactly these amounts.
        record->_gold = c.gold;
        record->_foodNum[0] = c.food;
        Touch(game);
        auto* request = DialogKit::Find<UpChanceModal>(UpChanceModal::NAME);
        ASSERT_TRUE(request->IsShown());
        // Compared as std::string because == on two const char* compares addresses, not letters.
        // The help is tried in one case only, as it doesn't depend on the answer.
        if (!c.paid && c.answer == std::string("gold")) {
            // The help steps the request aside and brings it back, still asking.
            ASSERT_EQ(Play(game, "tap HuntHelpButton\n"), "");
            auto* help = DialogKit::Find<HuntHelp>(HuntHelp::NAME);
            ASSERT_TRUE(help->IsShown());
            EXPECT_FALSE(help->_parentModal->ActiveSelf());
            EXPECT_EQ(help->_warningText->text, GameManager::GetString("lock_rabbit_warning"));
            help->Close(false);
            game.RunFrames(2);
            EXPECT_TRUE(help->_parentModal->ActiveSelf());
            EXPECT_TRUE(request->IsShown());
        }
        const std::string error = Play(game, std::string("answer ") + c.answer + "\n");
        // An answer that can't be paid must come back as a script error and take nothing. The
        // request stays open after it, so the case declines it and ends the visit before the next
        // one starts.
        if (!c.paid) {
            EXPECT_NE(error, "");
            EXPECT_EQ(record->GetGold(), c.gold);
            EXPECT_EQ(record->GetFoodNum(0), c.food);
            ASSERT_EQ(Play(game, "answer cancel\n"), "");
            game.RunFrames(2);
            EndVisit(game);
            continue;
        }
        EXPECT_EQ(error, "");
        EXPECT_EQ(record->GetGold(), c.answer == std::string("gold") ? c.gold - 300 : c.gold);
        EXPECT_EQ(record->GetFoodNum(0), c.answer == std::string("food") ? c.food - 10 : c.food);
        game.RunUntil([] { return Game()->GetHuntStatus() == S::END; }, 10.0f);
        // The tap itself gave 30 hearts, starting from 0, so what lies above 30 came from the
        // answer. Gold adds 50 to 70 and food 10 to 40: a total of 85 would mean 55 from gold.
        const int h = record->GetHeart(kind) - 30;
        if (c.answer == std::string("gold")) EXPECT_TRUE(h >= 50 && h <= 70) << h;
        else EXPECT_TRUE(h >= 10 && h <= 40) << h;
        EndVisit(game);
    }
}

TEST_F(VisitorScenario, AGameStoppedDuringTheVisitComesBackWithTheStandAndTheVisitorAsTheyWere) {
    int foodTime = 0, wait = 0, kind = 0;
    {
        HeadlessGame game(dataDir);
        Start(game, 30);
        ASSERT_EQ(Play(game, "tap openCharaButton\ntap huntButton\nwait 2\nstand-food 0 50\nwait 5\n"), "");
        foodTime = record->GetFoodTime(0);
        wait = record->GetSpawnTime();
        kind = record->GetNextSpawnType(0);
    }   // stopped without the quit path
    {
        HeadlessGame game(dataDir);
        // The first run used roughly 13 s of game time, six in Start and seven in the script's
        // waits, so 20 s after CLOCK is later than the moment the food was laid. Time must not run
        // backwards between the two games.
        Start(game, 30, false, 20);
        EXPECT_EQ(record->GetFoodTime(0), foodTime);
        EXPECT_EQ(record->GetSpawnTime(), wait);
        EXPECT_EQ(record->GetNextSpawnType(0), kind);
        EXPECT_EQ(record->GetFoodNum(0), 50);
        EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Food_0").size(), 51u) << "the pile is laid again";
        // Moves the clock past the whole wait in one jump; the frames that follow let the game
        // catch up and bring the visitor.
        DeviceClock::Advance(int64_t(wait) * 1000);
        game.RunSeconds(8);
        ASSERT_NE(Visitor(), nullptr);
    }
    {
        HeadlessGame game(dataDir);
        // A minute more than the wait after CLOCK is past the arrival but well inside the shortest
        // stay of 1800 s. The visitor came while no game was running, so it has to be placed at
        // the stand.
        Start(game, 30, false, wait + 60);
        ASSERT_NE(Visitor(), nullptr) << "still at the stand";
        EXPECT_EQ(Visitor()->GetSceneObject()->GetPosition(), PlayerHunt::STAND_POS) << "found there, not walking in";
        EXPECT_TRUE(Visitor()->_ui->IsHappy());
        EXPECT_EQ(record->GetFoodTime(0), foodTime);
    }
}

TEST_F(VisitorScenario, TheGiftPaysThirtyGoldOrTheDrawnSilverOnce) {
    for (int price : {-1, 700}) {
        SCOPED_TRACE(price);
        HeadlessGame game(dataDir);
        Start(game, 7);
        // The checks below use differences from these balances, because Start sets the gold but
        // not the silver.
        const int64_t gold = record->GetGold(), silver = record->GetSilver();
        Visit(game, 2, 4000);   // the whole stay passed while the game was closed
        // A negative price stands for the fixed 30 gold, any other for that amount of silver. It
        // is put in after Visit has run its frames, so a price they might have written doesn't
        // count.
        record->_giftPrice[0] = price;
        game.RunSeconds(1.5f);
        EXPECT_EQ(record->GetFoodTime(0), 0);
        ASSERT_TRUE(record->CanReceiveGift(0));
        ASSERT_EQ(Play(game, "tap pigButton\n"), "");
        auto* gift = DialogKit::Find<GiftModal>(GiftModal::NAME);
        ASSERT_TRUE(gift->IsShown());
        EXPECT_EQ(gift->_priceText->text, price < 0 ? "30" : "700");
        EXPECT_EQ(gift->_priceBg->SpriteName(), price < 0 ? "coin_gold" : "coin_silver");
        gift->OnClick();
        game.RunSeconds(1.5f);
        EXPECT_EQ(record->GetGold() - gold, price < 0 ? 30 : 0);
        EXPECT_EQ(record->GetSilver() - silver, price < 0 ? 0 : 700);
        EXPECT_FALSE(UIManager::Instance()->_pigButton->ActiveSelf());
        // Opened directly, since the pig button is hidden once the gift is taken. The balances are
        // still compared with those from before the first payment, so a second one would show as
        // 60 gold or 1400 silver.
        gift->Open();
        gift->OnClick();
        game.RunSeconds(1.5f);
        EXPECT_EQ(record->GetGold() - gold, price < 0 ? 30 : 0) << "paid once";
        EXPECT_EQ(record->GetSilver() - silver, price < 0 ? 0 : 700);
    }
}

TEST_F(VisitorScenario, CallingTheVisitorEarlyCostsOneHundredGoldOnlyWhileItIsMoreThanAMinuteAway) {
    HeadlessGame game(dataDir);
    Start(game, 30);
    auto* offer = DialogKit::Find<ReducedTimeModal>(ReducedTimeModal::NAME);
    struct Case {
        int64_t gold;
        int away;
        bool paid;
    };
    // One gold short, exactly enough, and plenty of gold with the visitor only 30 s away: the last
    // case shows that the time alone can refuse the offer.
    for (Case c : {Case{99, 200, false}, Case{100, 200, true}, Case{500, 30, false}}) {
        SCOPED_TRACE(std::to_string(c.gold) + " " + std::to_string(c.away));
        record->_gold = c.gold;
        record->_spawnTime = 250;
        // With a wait of 250 s this places the arrival `away` seconds ahead. For 200 the food was
        // laid 50 s ago, for 30 it was laid 220 s ago.
        record->_foodTime[0] = UnixTime::Now() - 250 + c.away;
        offer->Open();
        offer->OnClickGold();
        EXPECT_EQ(record->GetGold(), c.paid ? c.gold - 100 : c.gold);
        // Paying brings the time left down to 0 or less, so the visitor is due; a refused offer
        // leaves it above 0.
        EXPECT_EQ(record->GetSpawnSec(0) <= 0, c.paid);
        offer->Close(false);
        // Clears the stand and lets the game see it empty, so a visitor called by one case doesn't
        // reach into the next.
        record->_foodTime[0] = 0;
        game.RunFrames(2);
    }
}

TEST_F(VisitorScenario, AStayEndingInTheMiddleOfAnAttemptLetsItFinish) {
    HeadlessGame game(dataDir);
    Start(game, 30);
    ASSERT_EQ(Play(game, "tap openCharaButton\ntap huntButton\nwait 3\n"), "");
    const int kind = 4;
    record->_heart[kind] = 0;
    Visit(game, kind, 3600 - 20);   // 20 s left: the walk off would start within the attempt
    ASSERT_EQ(record->GetStayTime(), GameManager::GetRarity(kind) == 3   ? 1800
                                     : GameManager::GetRarity(kind) == 2 ? 2700
                                                                         : 3600);
    // Dates the food so that 12 s of the stay are left, whatever its length. The last ten seconds
    // begin about two seconds on, in the middle of the attempt, and the 14 s run below goes past
    // the end.
    record->_foodTime[0] = UnixTime::Now() - 150 - record->GetStayTime() + 12;
    game.RunFrames(2);
    ASSERT_NE(Visitor(), nullptr);
    EXPECT_EQ(Play(game, "tap-visitor\nback\n"), "");
    EXPECT_EQ(Game()->cameraState, CameraState::HUNT) << "the back key leaves the visitor alone";
    game.RunSeconds(14.0f);   // the stay is over meanwhile
    ASSERT_NE(Visitor(), nullptr) << "still there";
    // The attempt counts in full although the stay ran out during it, and the visitor doesn't turn
    // to leave before the touch that ends the visit.
    EXPECT_EQ(record->GetHeart(kind), 30);
    EXPECT_FALSE(Visitor()->_leave);
    const S s = Game()->GetHuntStatus();
    EXPECT_TRUE(s == S::END || s == S::HOPE);
    EndVisit(game);
}

TEST_F(VisitorScenario, TheStandsDecorationsAreBoughtWithSilverOneAfterTheOther) {
    HeadlessGame game(dataDir);
    Start(game, 45);
    auto* custom = DialogKit::Find<HuntCustomConfirmModal>(HuntCustomConfirmModal::NAME);
    struct Case {
        int64_t silver;
        const char* price;
        bool bought;
    };
    // The order matters, as one game runs through all four cases: a refusal leaves the same
    // decoration on offer, and a purchase moves on to the next. So 15,000 is asked twice, and
    // 20,000 only after the first is bought.
    for (Case c : {Case{14999, "15,000", false}, Case{15000, "15,000", true}, Case{19999, "20,000", false},
                   Case{20000, "20,000", true}}) {
        SCOPED_TRACE(c.silver);
        record->_silver = c.silver;
        // Read before the purchase, because afterwards Offered() already names the next
        // decoration, or -1 when none is left.
        const int offered = HuntCustomConfirmModal::Offered();
        custom->Open();
        EXPECT_EQ(custom->_priceText->text, c.price);
        custom->Execute();
        game.RunFrames(2);
        EXPECT_EQ(custom->IsShown(), !c.bought);
        EXPECT_EQ(record->GetSilver(), c.bought ? 0 : c.silver);
        EXPECT_EQ(record->IsInstalledHuntCustom(offered), c.bought);
        // The dialog closes itself only after a purchase, so a refused one is closed here before
        // the next case opens it again.
        if (!c.bought) custom->Cancel();
    }
    EXPECT_NE(SceneObject::Find("SM_Env_CampFire_01"), nullptr);
    std::vector<SceneObject*> stands = SceneObject::FindGameObjectsWithTag("HuntStand");
    // Exactly one stand may carry the tag: the bought one takes the place of the one before
    // instead of standing beside it.
    ASSERT_EQ(stands.size(), 1u);
    EXPECT_EQ(stands[0]->GetName(), "SM_UI_Star_01");
    EXPECT_EQ(HuntCustomConfirmModal::Offered(), -1);
}
