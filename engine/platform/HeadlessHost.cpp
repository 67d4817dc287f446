/*
 * Sets the screen size when given one and reads a steady clock, where only differences between
 * readings have meaning.
 */
#include "engine/platform/HeadlessHost.h"

#include <chrono>

#include "engine/platform/Screen.h"

HeadlessHost::HeadlessHost(int width, int height) { Screen::SetSize(width, height); }

double HeadlessHost::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
