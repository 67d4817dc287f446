/*
 * Checks the address, starts xdg-open with it, and leaves a detached thread to collect the child.
 * True means the child was started, not that a page opened.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <thread>

#include "engine/core/Log.h"

extern char** environ;

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!IsPlainAddress(url)) {
        Log::Line("DesktopUrlOpener: refused an address that is not a plain one");
        return false;
    }
    // argv takes writable char pointers, so both strings get local copies that outlive the spawn
    // call.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Line("DesktopUrlOpener: xdg-open could not be started");
        return false;
    }
    // The opener hands the address on and ends; it is reaped off the main thread.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; without the retry the ended child could stay a zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
