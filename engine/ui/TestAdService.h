#pragma once
// The desktop's rewarded ads: a test advertisement of our own, for a program with a window and
// no ad network. An ad "loads" on a worker thread (as a network ad would, reporting from there)
// and plays as a full-screen card drawn over everything else: a clear test look, a countdown
// and a close button. Watching the countdown to its end earns the reward; closing before it
// earns nothing. While the card is up the program has lost the focus, as it would on a phone
// while an ad plays, and gets it back when the card closes.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Handle.h"
#include "engine/platform/RewardedAds.h"

class SceneObject;

class TestAdService : public RewardedAdService {
public:
    static constexpr float LOAD_SECONDS = 1.5f;
    static constexpr float WATCH_SECONDS = 15.0f;
    static constexpr int SORTING_ORDER = 30000;   // above every canvas of a program
    static constexpr const char* CARD_NAME = "TestAdCard";
    static constexpr const char* CLOSE_NAME = "TestAdClose";

    explicit TestAdService(float loadSeconds = LOAD_SECONDS, float watchSeconds = WATCH_SECONDS);
    // Waits for a load in flight; a card on screen goes.
    ~TestAdService() override;
    TestAdService(const TestAdService&) = delete;
    TestAdService& operator=(const TestAdService&) = delete;

    void Load(const std::string& unitId) override;
    void Show() override;

    bool IsLoaded() const { return _loaded; }
    // The card on screen, null when none.
    SceneObject* Card() const { return _card.Get(); }
    // The thread that reported the last load.
    std::thread::id LoaderThread() const;

    // The card's own: its countdown reached the end, or it was closed.
    void CardRewarded();
    void CardClosed(bool watched);

private:
    void JoinLoader();
    void BuildCard();

    const float _loadSeconds;
    const float _watchSeconds;
    std::thread _loader;
    mutable std::mutex _mutex;   // guards _stop and _loaderId for the worker
    std::condition_variable _wake;
    bool _stop = false;
    std::thread::id _loaderId;
    std::atomic<bool> _loaded{false};
    Handle<SceneObject> _card;
};
