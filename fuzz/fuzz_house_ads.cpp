// Reads arbitrary bytes as the house-ad list and as an ad picture: no crash, hang or leak on any
// input; a list that reads keeps at most its bound of ads, and the addresses the game would
// fetch or open are only the safe kinds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/render/ImageReader.h"
#include "game/services/OrlamAdManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto ads = OrlamAdManager::ReadList(body)) {
        if (ads->size() > OrlamAdManager::MAX_ADS) std::abort();
        for (const OrlamAd& ad : *ads) {
            if (OrlamAdManager::IsPictureAddress(ad.imageurl) && !ad.imageurl.starts_with("https://")) std::abort();
            if (OrlamAdManager::IsStoreLink(ad.androidurl) && !ad.androidurl.starts_with("https://") &&
                !ad.androidurl.starts_with("market://"))
                std::abort();
        }
    }
    // The same bytes as a picture: decoded whole within its size bound, or refused.
    if (const auto picture = ImageReader::Decode(std::span(data, size), OrlamAdManager::MAX_PICTURE_SIDE)) {
        if (picture->width > OrlamAdManager::MAX_PICTURE_SIDE || picture->height > OrlamAdManager::MAX_PICTURE_SIDE ||
            !picture->HasPixels())
            std::abort();
    }
    return 0;
}
