// The small pieces of the wire format: Base64, UTC times, tokens and board names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hopisle::server {

// Standard Base64 (RFC 4648) with padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: the standard alphabet only, padded to a multiple of four, no whitespace.
std::optional<std::string> Base64Decode(std::string_view text);
// The byte count a valid Base64 text decodes to (no check of the alphabet).
std::size_t Base64DecodedSize(std::string_view text);

// "2026-12-25T08:00:00.123Z" <-> Unix milliseconds. Reading takes 0 to 9 fraction digits
// (kept to the millisecond) and needs the Z; anything else is refused.
std::optional<std::int64_t> ParseUtcMillis(std::string_view text);
std::string FormatUtcMillis(std::int64_t unixMillis);
// "2026-12-25T08:00:00Z"
std::string FormatUtcSeconds(std::int64_t unixSeconds);

std::int64_t NowMillis();

// A new account token: 130 random bits as 26 Crockford base32 characters.
std::string NewToken();
// A token as clients send it, upper-cased; empty when it is not 26 Crockford characters.
std::string CanonicalToken(std::string_view text);
// Lower-case hex of SHA-256.
std::string Sha256Hex(std::string_view bytes);

// [A-Za-z0-9_.-]{1,64}
bool ValidBoardName(std::string_view name);

}   // namespace hopisle::server
