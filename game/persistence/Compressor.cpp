/*
 * Packs a whole buffer into one gzip stream, or unpacks one, with zlib. A small guard object owns
 * the z_stream in each direction, so its state is released on a throw as well. The stream reads
 * straight from the caller's bytes and writes into a vector that grows when full and is cut to the
 * used length at the end.
 */
#include "game/persistence/Compressor.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
constexpr int GZIP_WINDOW_BITS = 15 + 16;   // deflate window 2^15 with a gzip header and trailer
constexpr size_t CHUNK = 64 * 1024;

// stream{} zeroes the allocator fields, which makes zlib use its default allocator; deflateInit2
// reads them, so they must be set before it runs.
struct Deflater {
    z_stream stream{};
    Deflater() {
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("gzip compressor could not start");
    }
    ~Deflater() { deflateEnd(&stream); }
};
struct Inflater {
    z_stream stream{};
    Inflater() {
        if (inflateInit2(&stream, GZIP_WINDOW_BITS) != Z_OK) throw std::runtime_error("gzip reader could not start");
    }
    ~Inflater() { inflateEnd(&stream); }
};
}   // namespace

std::vector<uint8_t> Compressor::Compress(std::span<const uint8_t> rawData) {
    Deflater d;
    z_stream& s = d.stream;
    // deflateBound needs the initialised stream, as the bound depends on its settings. With that
    // much room one deflate call normally finishes.
    std::vector<uint8_t> out(deflateBound(&s, static_cast<uLong>(rawData.size())));
    s.next_in = const_cast<Bytef*>(rawData.data());
    s.avail_in = static_cast<uInt>(rawData.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&s, Z_FINISH);
    while (rc == Z_OK || rc == Z_BUF_ERROR) {   // the bound was too small: grow and go on
        // resize may move the buffer, so next_out is worked out again from the count of bytes
        // already written.
        size_t used = out.size() - s.avail_out;
        out.resize(out.size() + CHUNK);
        s.next_out = out.data() + used;
        s.avail_out = static_cast<uInt>(out.size() - used);
        rc = deflate(&s, Z_FINISH);
    }
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip compression failed");
    out.resize(out.size() - s.avail_out);
    return out;
}

std::vector<uint8_t> Compressor::Decompress(std::span<const uint8_t> compressedData) {
    // 18 bytes are the 10-byte header and 8-byte trailer. The check also keeps the n - 4 index
    // below from wrapping.
    if (compressedData.size() < 18 || compressedData[0] != 0x1F || compressedData[1] != 0x8B)
        throw std::runtime_error("not a gzip stream (no 1F 8B header, or shorter than one)");
    Inflater i;
    z_stream& s = i.stream;
    s.next_in = const_cast<Bytef*>(compressedData.data());
    s.avail_in = static_cast<uInt>(compressedData.size());
    // The trailer's size field (the length modulo 2^32) is a good first guess; a damaged one is
    // kept within what deflate can reach, and the buffer grows as needed anyway.
    const size_t n = compressedData.size();
    // Little-endian: trailer bytes 00 10 00 00 give 4096.
    size_t guess = size_t(compressedData[n - 4]) | size_t(compressedData[n - 3]) << 8 | size_t(compressedData[n - 2]) << 16 |
                   size_t(compressedData[n - 1]) << 24;
    // Deflate expands at most about 1032 times, so a 100-byte stream gets no more than 103200
    // bytes at first, whatever its trailer claims.
    guess = std::clamp<size_t>(guess, 256, std::min<size_t>(n * 1032, Compressor::MAX_UNPACKED_BYTES));
    std::vector<uint8_t> out(guess + 1);
    size_t used = 0;
    // One byte past the limit is room enough to tell that the stream goes beyond it.
    auto checkLimit = [&] {
        if (used > Compressor::MAX_UNPACKED_BYTES)
            throw std::runtime_error("gzip stream unpacks to more than " +
                                     std::to_string(Compressor::MAX_UNPACKED_BYTES >> 20) + " MiB");
    };
    while (true) {
        if (used == out.size()) {
            checkLimit();
            // checkLimit has passed, so the size is at most MAX_UNPACKED_BYTES here and this
            // always grows the buffer.
            out.resize(std::min(out.size() * 2, Compressor::MAX_UNPACKED_BYTES + 1));
        }
        s.next_out = out.data() + used;
        s.avail_out = static_cast<uInt>(out.size() - used);
        int rc = inflate(&s, Z_NO_FLUSH);
        used = out.size() - s.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc == Z_OK) continue;
        // A cut stream first uses up its input with Z_OK; the next pass can make no progress and
        // ends here.
        if (rc == Z_BUF_ERROR && s.avail_in == 0) throw std::runtime_error("gzip stream is cut short");
        if (rc == Z_BUF_ERROR) continue;
        throw std::runtime_error(std::string("gzip stream is damaged") + (s.msg ? std::string(" (") + s.msg + ")" : ""));
    }
    // A stream can end exactly one byte over the limit without passing the check in the loop.
    checkLimit();
    if (s.avail_in != 0) throw std::runtime_error("unexpected bytes after the gzip stream");
    out.resize(used);
    return out;
}
