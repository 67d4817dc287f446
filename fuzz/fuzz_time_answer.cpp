// Reads arbitrary bytes as the time server's answer: no crash or hang on any input, and a time
// that is read is a whole positive number of seconds that compares either way round the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/DeviceTimeChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto st = DeviceTimeChecker::ReadServerTime(body);
    if (!st) return 0;
    if (*st <= 0) std::abort();
    constexpr int64_t device = 1798185600;
    const auto there = DeviceTimeChecker::Compare(device, *st);
    const auto back = DeviceTimeChecker::Compare(*st, device);
    if (there != back) std::abort();
    if (there == DeviceTimeCheckerResult::UNKNOWN) std::abort();
    return 0;
}
