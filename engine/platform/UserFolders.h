#pragma once
// The desktop user's own folders, as the desktop names them in ~/.config/user-dirs.dirs
// ($XDG_CONFIG_HOME/user-dirs.dirs when that is set).
#include <string>

class UserFolders {
public:
    // Where the user keeps pictures: XDG_PICTURES_DIR from the user's folder list, else
    // ~/Pictures. The folder may not exist yet.
    static std::string Pictures();
    // The value of one entry of the folder list ("XDG_PICTURES_DIR"), $HOME expanded; "" when
    // the list or the entry is missing.
    static std::string FromList(const std::string& key);
};
