// The house ads the server hands out: a fixed map of names to a picture and store links,
// read once at start so that no request ever reaches the file system.
#pragma once

#include <string>
#include <vector>

namespace hopisle::server {

struct HouseAd {
    std::string name;   // [A-Za-z0-9_-]{1,64}: the picture is served as /lorvi/img/NAME.png
    std::string png;    // the picture's bytes
    std::string androidurl;
    std::string iosurl;
    std::string urlschemes;
};

struct AdCatalog {
    std::vector<HouseAd> ads;   // in the order of the file
    const HouseAd* Find(const std::string& name) const;
};

// A JSON object: name -> {"picture": "file.png" (beside the map file), "androidurl": "https://...",
// "iosurl": "...", "urlschemes": "..."}. Throws std::runtime_error naming what is wrong.
AdCatalog LoadAds(const std::string& file);

// Two ads of our own with pictures painted here.
AdCatalog BuiltInAds();

}   // namespace hopisle::server
