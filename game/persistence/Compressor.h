#pragma once
// gzip streams (one member, deflate) of whole buffers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Compressor {
public:
    // A save is a few hundred kilobytes at most; anything that unpacks to more is damaged (or
    // made to exhaust memory) and is refused before it is unpacked any further.
    static constexpr size_t MAX_UNPACKED_BYTES = size_t(16) << 20;

    static std::vector<uint8_t> Compress(std::span<const uint8_t> rawData);
    // Throws std::runtime_error when the data is not one complete, intact gzip stream, or when
    // it unpacks to more than MAX_UNPACKED_BYTES.
    static std::vector<uint8_t> Decompress(std::span<const uint8_t> compressedData);
};
