#include "game/core/GameIdentity.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/StoragePaths.h"
#include "engine/ui/Font.h"

void GameIdentity::Apply() {
    StoragePaths::SetAppFolderName(FOLDER);
    StoragePaths::SetAssetsFallbackDir(HOPISLE_SOURCE_ASSETS);
    // DroidSansFallbackFull carries the Japanese and Chinese glyphs but no Latin letters; DejaVu
    // Sans draws those. A build that has not copied its assets yet uses the system copies.
    std::vector<std::string> fonts;
    for (auto [asset, system] :
         {std::pair{"fonts/DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
          std::pair{"fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}) {
        std::string path = StoragePaths::AssetPath(asset);
        std::error_code ec;
        fonts.push_back(std::filesystem::exists(path, ec) ? path : std::string(system));
    }
    Font::SetDefaultFiles(std::move(fonts));
}
