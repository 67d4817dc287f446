#pragma once
// Fingerprints of bytes, for file names and the log (never for secrets kept by us).
#include <string>
#include <string_view>

namespace Digest {
// SHA-256 of the bytes as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);
}   // namespace Digest
