/*
 * Fetches a JSON list of ads, gathers a picture for each usable entry from disk or the network,
 * and turns one picture into a texture. Start launches Run as a routine that yields a frame at a
 * time while a request is open. Run fills _orlamAds and _pictures in step, then Choose sets _adNo
 * and _texture, on which the getters and OpenOrlamAd rely. The exits of Run set _done, so waiting
 * code learns that the work is over even when no ad was chosen.
 */
#include "game/services/OrlamAdManager.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <filesystem>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StoragePaths.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebRequests.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageReader.h"
#include "engine/render/TextureStore.h"
#include "game/persistence/Digest.h"
#include "game/services/GameServer.h"

namespace {
// The span borrows the string's memory, so text must outlive it.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}   // namespace

OrlamAdManager* OrlamAdManager::Build() { return SceneObject::Create("OrlamAdManager")->AddComponent<OrlamAdManager>(); }

std::optional<std::vector<OrlamAd>> OrlamAdManager::ReadList(const std::string& body) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto list = json.find("orlamad");
    if (list == json.end() || !list->is_array()) return std::nullopt;
    std::vector<OrlamAd> ads;
    for (const auto& item : *list) {
        if (!item.is_object()) return std::nullopt;
        OrlamAd ad;
        for (auto [key, field] : {std::pair{"urlschemes", &ad.urlschemes}, std::pair{"imageurl", &ad.imageurl},
                                  std::pair{"iosurl", &ad.iosurl}, std::pair{"androidurl", &ad.androidurl}}) {
            const auto member = item.find(key);
            if (member == item.end() || member->is_null()) continue;
            // A member of the wrong type rejects the whole list, while a missing or null one just
            // leaves its field empty.
            if (!member->is_string()) return std::nullopt;
            *field = member->get<std::string>();
        }
        // Entries past the limit are still checked but not stored, so a malformed 21st entry
        // rejects the list too.
        if (ads.size() < MAX_ADS) ads.push_back(std::move(ad));
    }
    return ads;
}

bool OrlamAdManager::IsPictureAddress(const std::string& url) {
    if (!UrlOpener::IsPlainAddress(url)) return false;
    // The scheme itself is 8 characters long, so the size test refuses one with nothing behind it.
    if (url.starts_with("https://") && url.size() > 8) return true;
    const std::string& base = GameServer::Base();
    // The added slash ends the match at the base's border, so a longer host name that merely
    // begins with the base does not pass.
    return !base.empty() && url.starts_with(base + "/");
}

bool OrlamAdManager::IsStoreLink(const std::string& url) {
    if (!UrlOpener::IsPlainAddress(url)) return false;
    return (url.starts_with("https://") && url.size() > 8) || url.starts_with("market://");
}

std::string OrlamAdManager::CacheFolder() { return StoragePaths::DataDir() + "/orlamad"; }

std::string OrlamAdManager::CachePath(const std::string& imageurl) {
    // Hashing gives a name of fixed length, and slashes in the address cannot change the path. The
    // same address maps to the same file at each start.
    return CacheFolder() + "/" + Digest::Sha256Hex(imageurl) + ".img";
}

std::shared_ptr<Bitmap> OrlamAdManager::ReadCached(const std::string& path) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link fails the regular-file test. The size is
    // checked before the file is read into memory.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > MAX_PICTURE_BYTES) return nullptr;
    try {
        auto picture = ImageReader::Decode(AtomicFile::ReadAll(path), MAX_PICTURE_SIDE);
        return picture ? std::make_shared<Bitmap>(std::move(*picture)) : nullptr;
    } catch (const std::exception&) {
        // An unreadable file counts as not cached, and Run then downloads the picture again.
        return nullptr;
    }
}

void OrlamAdManager::Start() { StartRoutine(Run()); }

void OrlamAdManager::OnDestroy() {
    if (_texture) TextureStore::Remove(_texture);
    _texture = 0;
}

Routine OrlamAdManager::Run() {
    Log::Line("+*+*+*+*  orlamad start ");
    _path = GameServer::Url("/lorvi/info.php");
    if (_path.empty()) {
        Log::Line("+*+*+*+*  network error: no game server");
        _done = true;
        co_return;
    }
    Log::Line("+*+*+*+* android ");
    auto list = WebRequests::Send(
        {.url = _path, .timeoutSeconds = LIST_TIMEOUT_SECONDS, .maxResponseBytes = MAX_LIST_BYTES});
    while (!list->IsDone()) co_await WaitFrame{};
    if (!list->Succeeded()) {
        Log::Line("+*+*+*+* www Error:" + list->Error() + " path " + _path);
        _done = true;
        co_return;
    }
    const auto ads = ReadList(list->Body());
    if (!ads) {
        Log::Line("+*+*+*+* www Error: the list does not read path " + _path);
        _done = true;
        co_return;
    }
    for (const OrlamAd& ad : *ads) {
        Log::Line("+*+*+*+* urlschemes: " + ad.urlschemes);
        Log::Line("+*+*+*+* imageurl: " + ad.imageurl);
        Log::Line("+*+*+*+* iosurl: " + ad.iosurl);
        Log::Line("+*+*+*+* androidurl: " + ad.androidurl);
        // Both addresses must pass before anything is fetched, so an ad whose link could not be
        // opened costs no download.
        if (!IsPictureAddress(ad.imageurl) || !IsStoreLink(ad.androidurl)) {
            Log::Line("+*+*+*+* skipped: the picture or the link is not one the game opens");
            continue;
        }
        const std::string path = CachePath(ad.imageurl);
        if (auto cached = ReadCached(path)) {
            Log::Line("+*+*+*+* ファイルある");
            _orlamAds.push_back(ad);
            _pictures.push_back(std::move(cached));
            continue;
        }
        ++_pictureRequests;
        auto picture = WebRequests::Send(
            {.url = ad.imageurl, .timeoutSeconds = PICTURE_TIMEOUT_SECONDS, .maxResponseBytes = MAX_PICTURE_BYTES});
        while (!picture->IsDone()) co_await WaitFrame{};
        Log::Line("+*+*+*+*  画像の取得完了 " + path);
        // A failed download ends the routine before Choose, so _adNo stays -1 even if earlier ads
        // were gathered. A picture that does not decode costs only its own ad.
        if (!picture->Succeeded()) {
            Log::Line("+*+*+*+* webReq.error " + picture->Error());
            _done = true;
            co_return;
        }
        // Decoding comes before the write, so bytes that are no picture do not reach the cache
        // folder.
        auto decoded = ImageReader::Decode(Bytes(picture->Body()), MAX_PICTURE_SIDE);
        if (!decoded) {
            Log::Line("+*+*+*+* skipped: the picture does not decode");
            continue;
        }
        try {
            AtomicFile::Write(path, Bytes(picture->Body()));
            Log::Line("+*+*+*+* 保存完了 : " + path);
        } catch (const std::exception& e) {
            Log::Line(std::string("+*+*+*+* 保存失敗 ex.Message ") + e.what());
            _done = true;
            co_return;
        }
        // The two lists grow together because Choose uses one index for both.
        _orlamAds.push_back(ad);
        _pictures.push_back(std::make_shared<Bitmap>(std::move(*decoded)));
    }
    Choose();
    _done = true;
}

void OrlamAdManager::Choose() {
    if (_orlamAds.empty()) return;
    _adNo = Random::Range(0, int(_orlamAds.size()));
    Log::Line("+*+*+*+* _adNo " + std::to_string(_adNo));
    _texture = TextureStore::Add(_pictures[size_t(_adNo)], true);
    // The decoded pictures are no longer needed once the texture is made. _orlamAds stays, since
    // GetOrlamAd still reads it by _adNo.
    _pictures.clear();
}

bool OrlamAdManager::OpenOrlamAd() const {
    // Must come first: with _adNo at -1, GetOrlamAd would index far outside the list.
    if (!CanShowOrlamAd()) return false;
    const std::string& url = GetOrlamAd().androidurl;
    if (!IsStoreLink(url)) return false;
    Log::Line("+*+*+*+* open " + url);
    return UrlOpener::Device().Open(url);
}
