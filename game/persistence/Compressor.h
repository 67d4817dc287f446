#pragma once
// gzip streams (one member, deflate) of whole buffers.
#include <cstdint>
#include <span>
#include <vector>

class Compressor {
public:
    static std::vector<uint8_t> Compress(std::span<const uint8_t> rawData);
    // Throws std::runtime_error when the data is not one complete, intact gzip stream.
    static std::vector<uint8_t> Decompress(std::span<const uint8_t> compressedData);
};
