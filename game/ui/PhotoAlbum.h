#pragma once
// Where the game's pictures go on the desktop: a dated PNG in the user's pictures folder, the
// path told in a toast and copied to the clipboard, so it can be pasted into a message or a
// post at once. The bunny page's share and the photo's share both keep their pictures here.
#include <string>

#include "engine/render/Bitmap.h"

namespace PhotoAlbum {
constexpr float TOAST_SECONDS = 4.0f;

// "HopIsle_20261225_100000.png" for the device's local time now.
std::string DatedName();
// Writes the picture into the pictures folder (made when missing) under a dated name; the path,
// or "" when it could not be written.
std::string Keep(const Bitmap& picture);
// Tells the player where the picture went (and copies the path to the clipboard), or that it
// could not be kept when path is empty; the message shown.
std::string Announce(const std::string& path);
}   // namespace PhotoAlbum
