#pragma once
// House ads: the maker's other apps, from the list on the game's web service. At start-up the
// manager reads the list, keeps each ad's picture in a cache folder of its own and picks one ad
// at random; the bunny list shows its picture as an extra first card that opens its store page.
//
// Only what is safe is shown or opened: a picture from an https address or from the game's
// server, of bounded size, whose bytes decode as a picture; a link that is https or the store's.
// A list that does not read, or a picture that does not arrive, ends the routine with no ad.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SingletonComponent.h"
#include "engine/sched/Routine.h"

struct Bitmap;

struct OrlamAd {
    std::string urlschemes;
    std::string imageurl;
    std::string iosurl;
    std::string androidurl;
};

class OrlamAdManager : public SingletonComponent<OrlamAdManager> {
public:
    static constexpr size_t MAX_LIST_BYTES = 64 * 1024;
    static constexpr size_t MAX_PICTURE_BYTES = 1024 * 1024;
    static constexpr int MAX_PICTURE_SIDE = 1024;
    static constexpr size_t MAX_ADS = 20;
    static constexpr double LIST_TIMEOUT_SECONDS = 10.0;
    static constexpr double PICTURE_TIMEOUT_SECONDS = 15.0;

    static OrlamAdManager* Build();

    bool CanShowOrlamAd() const { return _adNo >= 0; }
    int GetOrlamAdSize() const { return int(_orlamAds.size()); }
    const OrlamAd& GetOrlamAd() const { return _orlamAds[size_t(_adNo)]; }
    // The chosen ad's picture in the texture store; 0 while none is chosen.
    int GetOrlamAdTexture() const { return _texture; }
    // Opens the chosen ad's store page with the device; false when there is none to open.
    bool OpenOrlamAd() const;
    // The start-up routine has ended, with an ad chosen or not.
    bool IsDone() const { return _done; }
    int PictureRequests() const { return _pictureRequests; }

    // The list's ads, members that are missing left empty; nothing when the text is not an object
    // with an "orlamad" array of objects whose members are strings.
    static std::optional<std::vector<OrlamAd>> ReadList(const std::string& body);
    // An https address, or one on the configured game server.
    static bool IsPictureAddress(const std::string& url);
    // What a tap may open: an https page or the store app's own link.
    static bool IsStoreLink(const std::string& url);
    // "<data folder>/orlamad": the picture cache, a file per picture named after its address's hash.
    static std::string CacheFolder();
    static std::string CachePath(const std::string& imageurl);

    std::string _path;                // the list's address
    std::vector<OrlamAd> _orlamAds;   // ads whose pictures are kept, in the list's order
    int _adNo = -1;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine Run();
    // The picture of a cache file when it holds one.
    static std::shared_ptr<Bitmap> ReadCached(const std::string& path);
    void Choose();

    std::vector<std::shared_ptr<Bitmap>> _pictures;   // beside _orlamAds
    int _texture = 0;
    bool _done = false;
    int _pictureRequests = 0;
};
