#pragma once
// The game's manager, one per farm scene. It holds the three data tables and answers every
// catalogue question of the game: model paths, names, liked foods, speeds, rarities, talk lines,
// prices and heart colours.
//
// The lookups are static: they read the shared tables (loaded from the assets on first use) and
// the player record, so they work with no scene loaded and no GameManager object, in tools and
// tests as in the running game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SingletonComponent.h"
#include "game/camera/CameraState.h"
#include "game/core/GameTables.h"
#include "game/core/TalkString.h"

class PlayerData;

class CanvasGroup;
class Image;
class SceneObject;
class Text;
class Toast;
class VirtualCamera;
class WarningToast;
enum class DeviceTimeCheckerResult;

class GameManager : public SingletonComponent<GameManager> {
public:
    GameManager();

    // ---------------------------------------------------------------- data tables

    // The tables every lookup reads: loaded from the assets on first use, then kept.
    static GameTables& Tables();
    // Replaces the shared tables (tools, tests). A GameManager made before keeps the old ones.
    static void SetTables(GameTables tables);
    // Forgets the shared tables; the next lookup loads them from the assets again.
    static void ResetTables();

    // This manager's tables (the shared ones when it was made).
    Localize* _localize = nullptr;
    Parameter* _paramter = nullptr;
    Talk* _talk = nullptr;

    // ---------------------------------------------------------------- lookups
    // (GameManagerLookups.cpp)

    // Model templates of a kind: "Player/usa_03", "esa/esa_03", "esa/pesa_03", "esa/wesa_03".
    static std::string GetPlayerModelName(int type);
    static std::string GetFoodModelName(int type);
    static std::string GetPlantModelName(int type);   // the food's field plant
    static std::string GetTreeModelName(int type);    // the food's tree

    // A bunny kind's name: -1 "recommend"; a kind never met "???"; the name the player gave it;
    // else its default name ("usa_" + kind).
    static std::string GetPlayerName(int type);
    static std::string GetFoodName(int type);       // "food_" + kind
    static std::string GetLikeFoodName(int type);   // names of the liked foods, one a line
    // The text of `name` in the player's language.
    static std::string GetString(const std::string& name);
    // Talk line `no` of kind `type` (row "type_no") in the player's language.
    static TalkString GetTalkString(int type, int no);

    // Bunny kind parameters (row "r_" + kind of the Parameter table).
    static std::vector<int> GetLikeFood(int type);   // liked food kinds, in table order
    static bool IsLikeFood(int type, int foodType);
    static int GetSpeed(int type, int foodNo);   // likeSpeed for a liked food, else 3
    static int GetRarity(int type);              // 1..3, 3 the rarest

    // Prices. Clearing and farms in silver, objects in moon coins.
    static int GetClearingPrice();
    static int GetCreateFarmPrice(int foodType);
    static int GetLvupFarmPrice(int foodType, int farmLv);
    static int GetObjPrice(int type);

    // Colour (alpha 255) of the heart gauge of a bunny at heart level lv.
    static glm::u8vec4 GetHeartColor(int lv);

    // ---------------------------------------------------------------- start-up, loop, saving
    // (GameManagerStartup.cpp)

    enum class HuntStatus {
        ENTRY = 0,
        EAT,
        IDLE,
        WALK,
        SPEAK,
        HOPE,
        END,
        HOPE_CANCEL,
        PRE_AFTER_HOPE_FOOD,
        PRE_AFTER_HOPE_AD,
        PRE_AFTER_HOPE_GOLD,
        AFTER_HOPE,
        BEFORE_NEW,
        NEW
    };

    bool IsDoneLoading() const { return _isDoneLoading; }
    // Schedules the seven local notifications and saves the record (not during the tutorial).
    void Save();
    void DoNotification(int no);
    // The back key: the first open dialog closes; else the stand view is left; else the game quits.
    void OnClickAndroidBackKey();
    bool SkipSave() const { return _skipSave; }
    void SetSkipSave(bool skip) { _skipSave = skip; }
    int AdDogType() const { return _adDogyType; }
    void SetAdDogType(int type) { _adDogyType = type; }
    std::vector<Handle<SceneObject>>& GetBaits() { return m_BaitStack; }
    void AddBait(SceneObject* bait);
    void SetPrevMovingPos(int x, int z) { _farmPrevMovingPosX = x, _farmPrevMovingPosZ = z; }
    int GetPrevMovingPosX() const { return _farmPrevMovingPosX; }
    int GetPrevMovingPosZ() const { return _farmPrevMovingPosZ; }
    void EnableTouchScreen(bool enable);
    void SetHuntStatus(HuntStatus status) { _huntStatus = status; }
    HuntStatus GetHuntStatus() const { return _huntStatus; }
    // The visitor event of the frame: the stand's food, the visitor's coming and going, the gift
    // (game/visitors/GameManagerHunt.cpp).
    void ExecHunt();
    // Lays num pieces of food kind no on the stand (num + 1 for a pile); takes the stand's food away.
    void SpawnHuntFood(int no, int num);
    void DestroyFood(int placeNo);
    // The card of a bunny that has just joined.
    void ShowNewBunnyModal(int type);
    // Starts a device clock check once per focus period, with no message to the player; its
    // result arrives later at EndDeviceTimeCheck.
    void DeviceTimeCheck();
    // NG shows the main screen's warning button for the rest of the scene; nothing else does.
    void EndDeviceTimeCheck(DeviceTimeCheckerResult res);

    // Virtual camera switches.
    void EnableMainVCamera(bool enable);
    void EnableSubVCamera(bool enable);
    void EnableHuntSubVCamera(bool enable);
    void EnableOneShotVCamera(bool enable);
    void SetPriorityMainVCamera(int priority);
    void SetRotationMainVCamera(glm::quat rotation);
    void SetPositionMainVCamera(glm::vec3 position);
    void SetFovMainVCamera(float fov);
    void SetTargetMainVCamera(SceneObject* target);
    void SetTargetOneShotCamera(SceneObject* target);
    void SetHuntSubCameraPosition(glm::vec3 position);
    void SetOneShotVCameraPosition(glm::vec3 position);
    void LookAtOneShotVCamera(glm::vec3 position);

    CameraState cameraState = CameraState::ROTATE;
    Handle<SceneObject> _cameraTarget;

    // ---------------------------------------------------------------- header display
    // (GameManagerHeader.cpp)

    void ShowSilver(int64_t addNum, float time);
    void ShowGold(int64_t addNum, float time);
    void ShowMoonCoin(int64_t addNum, float time);
    // A balance label `fraction` of the way through counting from `before` to `after`: the value
    // in single precision, rounded to the whole number with thousands separators.
    static std::string CountingText(int64_t before, int64_t after, float fraction);
    void ScaleMark(SceneObject* mark, float time);
    void ShowExp();
    void ShowLv(bool animation);
    void LvUpAnimation();
    void ShowFoodNum();
    void ShowToast(const std::string& msg);
    void EnableToast(bool enable);
    void ShowWarning(const std::string& msg);
    void ShowToastCoin(const std::string& msg, const std::string& price);
    void EnableToastCoin(bool enable);

    // ---------------------------------------------------------------- scene references
    // Set by the scene builder, never by the rules.
    SceneObject* _uiManager = nullptr;
    std::function<SceneObject*()> _uiManagerBuilder;   // makes _uiManager when it is first needed
    SceneObject* _tileManager = nullptr;
    SceneObject* _playerGenerator = nullptr;
    SceneObject* _loadingCanvas = nullptr;
    Text* _silverText = nullptr;
    Text* _goldText = nullptr;
    Text* _moonCoinText = nullptr;
    Text* _foodNumText = nullptr;
    SceneObject* _silverMark = nullptr;
    SceneObject* _goldMark = nullptr;
    SceneObject* _moonCoinMark = nullptr;
    Text* _expText = nullptr;
    Text* _lv = nullptr;
    Image* _bar = nullptr;
    SceneObject* _lvupImage = nullptr;
    SceneObject* _warningToast = nullptr;
    SceneObject* _toast = nullptr;
    SceneObject* _toastCoin = nullptr;
    SceneObject* _touchScreenImage = nullptr;
    SceneObject* _deviceTimeWarningButton = nullptr;   // the clock is off: opens DeviceTimeWarningModal
    SceneObject* _badgeImage = nullptr;                // a visitor waits: on the hunt button
    SceneObject* _mainBadgeImage = nullptr;            // and on the action group's toggle
    VirtualCamera* _mainVCamera = nullptr;
    VirtualCamera* _subVCamera = nullptr;
    VirtualCamera* _huntSubVCamera = nullptr;
    VirtualCamera* _oneShotVCamera = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    void Load();
    void LoadUI();
    void LoadTile();
    void LoadPlayerGenerator();
    void LoadComplete();
    Routine CountUp(Text* label, int64_t before, int64_t after, float time);
    void ShowLoadedBalances();

    std::shared_ptr<GameTables> _tables;   // keeps this manager's tables alive
    PlayerData* playerData = nullptr;
    bool _isDoneLoading = false;
    bool _deviceTimeCheck = false;
    bool _skipSave = false;
    HuntStatus _huntStatus = HuntStatus::ENTRY;

public:
    // The food time of the visit whose visitor walked off before its stay ended: it is not made
    // again for that visit. 0 when none.
    int _huntLeftFoodTime = 0;
    std::vector<Handle<SceneObject>> m_BaitStack;
    int _farmPrevMovingPosX = -1;
    int _farmPrevMovingPosZ = -1;
    int _adDogyType = 0;
    std::string m_channelId = "1";
    float _notificationPoll = 0;   // seconds since the last look for reminders falling due
};
