/*
 * Hashes a byte view with one EVP_Digest call and spells each digest byte as two hex digits, high
 * nibble first, so 0x3a becomes "3a".
 */
#include "game/persistence/Digest.h"

#include <openssl/evp.h>

std::string Digest::Sha256Hex(std::string_view bytes) {
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), hash, &length, EVP_sha256(), nullptr);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(size_t(length) * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(HEX[hash[i] >> 4]);
        out.push_back(HEX[hash[i] & 15]);
    }
    return out;
}
