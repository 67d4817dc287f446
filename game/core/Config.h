#pragma once
// The game's fixed numbers: sizes, timers, prices, and at which player level each bunny kind,
// food kind, grazing slot, clearing step, object kind and stand decoration opens up.
#include <array>

struct Config {
    static constexpr float LOAD_WAIT = 1.0f;        // seconds between loading steps
    static constexpr float SHOW_DISTANCE = 55.0f;   // overlays of farther farms and objects hide
    static constexpr int ACHIVEMENT_REWARD_PRICE = 100;
    static constexpr int DAILY_MISSION_SIZE = 9;
    static constexpr int TILE_ROW_NUM = 20;
    static constexpr int MAX_TILE_X = 20;
    static constexpr int MAX_TILE_Z = 20;
    static constexpr int TUTORIAL_END_NUM = 150;
    static constexpr int HUNGRY_MINUS_SEC = 72;   // seconds per point of fullness lost
    static constexpr int CHARA_SIZE = 20;         // bunny kinds
    static constexpr float CAMERA_SPPED = 0.5f;
    static constexpr int FOOD_SIZE = 19;
    static constexpr int OBJ_SIZE = 13;
    static constexpr int FOOD_PLACE_SIZE = 1;
    static constexpr int ROT_FOOD_SEC = 3600;   // food set out for a visitor stays this long
    static constexpr int REMOVE_FOOD_TIME = 3600;
    static constexpr int MIN_SPAWN_TIME = 120;   // visitor wait, inclusive
    static constexpr int MAX_SPAWN_TIME = 300;   // visitor wait, exclusive
    static constexpr int FEVER_TIME = 10;
    static constexpr int FEVER_WAIT_TIME = 3600;
    static constexpr int FARM_MAX_LV = 5;
    static constexpr int DEFAULT_HUNT_HEART_NUM = 30;
    static constexpr int HUNT_CUSTOM_SIZE = 2;
    static constexpr int MAX_TALK_SIZE = 7;            // talk lines per bunny kind, 0..6
    static constexpr int SILVER_PRICE_100000 = 4000;   // gold
    static constexpr int SILVER_PRICE_1000 = 50;       // gold

    // Build settings: our own web host, store link and ad unit. Change them here for a release.
    static constexpr const char* WEB_HOST = "https://hopisle.example";
    static constexpr const char* APP_URL = "https://hopisle.example/lorvi/";
    static constexpr const char* ANDROID_REVIEW = "market://details?id=example.hopisle.lorvi";
    static constexpr const char* PRIVACY_URL = "https://hopisle.example/lorvi/privacy.html";
    static constexpr const char* REWARD_AD_ID = "hopisle-rewarded-video";

    // Unlock lists: index = item number, value = the player level that opens it.
    static constexpr std::array<int, 20> RABIT_UNLOCK_LV{1,  1,  1,  3,  3,  5,  7,  7,  9,  11,
                                                         11, 13, 15, 15, 17, 19, 19, 21, 23, 23};
    static constexpr std::array<int, 10> GRAZING_UNLOCK_LV{1, 2, 4, 6, 8, 10, 11, 14, 17, 20};
    static constexpr std::array<int, 38> CLEARING_UNLOCK_LV{1,  3,  5,  6,  8,  9,  10, 12, 13, 14, 16, 18, 19,
                                                            20, 22, 23, 24, 25, 26, 27, 28, 29, 31, 33, 34, 35,
                                                            36, 38, 39, 41, 43, 44, 45, 46, 47, 48, 49, 50};
    static constexpr std::array<int, 19> FOOD_UNLOCK_LV{1,  4,  7,  12, 15, 18, 21, 24, 25, 27,
                                                        31, 33, 36, 39, 42, 45, 47, 49, 51};
    static constexpr std::array<int, 13> OBJ_UNLOCK_LV{30, 30, 30, 32, 32, 34, 34, 37, 37, 40, 40, 43, 43};
    static constexpr std::array<int, 2> HUNT_CUSTOM_LVS{32, 42};

    static_assert(RABIT_UNLOCK_LV.size() == CHARA_SIZE);
    static_assert(FOOD_UNLOCK_LV.size() == FOOD_SIZE);
    static_assert(OBJ_UNLOCK_LV.size() == OBJ_SIZE);
    static_assert(HUNT_CUSTOM_LVS.size() == HUNT_CUSTOM_SIZE);
};
