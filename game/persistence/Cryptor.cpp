/*
 * Encrypts or decrypts a whole buffer with one OpenSSL context per call. SetAesParams fixes the
 * direction, key and vector in the context, and Run then feeds the data through it, the same way
 * for both directions. The overloads without a key and vector use the static texts as they are at
 * the moment of the call.
 */
#include "game/persistence/Cryptor.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "BuildSettings.h"

std::string Cryptor::EncryptionKey = BuildSettings::SAVE_KEY;
std::string Cryptor::EncryptionIV = BuildSettings::SAVE_IV;

namespace {
struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// Sets up AES-256-CBC with PKCS#7 padding (the cipher's default) in one direction.
CipherPtr SetAesParams(bool encrypt, std::string_view key, std::string_view iv) {
    // OpenSSL is given no lengths and reads 32 key bytes and 16 vector bytes, so the texts must be
    // brought to size first. It copies what it needs, so these strings may go when the function
    // returns.
    std::string keyBytes = Cryptor::CreateKeyFromString(key);
    std::string ivBytes = Cryptor::CreateIVFromString(iv);
    CipherPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("cipher could not start");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(keyBytes.data()),
                          reinterpret_cast<const unsigned char*>(ivBytes.data()), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 1) != 1)
        throw std::runtime_error("cipher could not start");
    return ctx;
}

std::vector<uint8_t> Run(EVP_CIPHER_CTX* ctx, std::span<const uint8_t> in, const char* failure) {
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes in reserve 36 and encrypt
    // to 32.
    std::vector<uint8_t> out(in.size() + Cryptor::BlockSize / 8);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx, out.data(), &written, in.data(), static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx, out.data() + written, &finalWritten) != 1)
        throw std::runtime_error(failure);
    // The last block comes from the final call, so both counts are needed: for 20 bytes encrypted,
    // 16 and 16.
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}
}   // namespace

std::string Cryptor::PaddingString(std::string_view str, size_t len) {
    // A text of "abc" with len 5 becomes "abc..".
    std::string out(str.substr(0, len));
    out.resize(len, '.');
    return out;
}

std::vector<uint8_t> Cryptor::Encrypt(std::span<const uint8_t> rawData) {
    return Encrypt(rawData, EncryptionKey, EncryptionIV);
}

std::vector<uint8_t> Cryptor::Decrypt(std::span<const uint8_t> encryptedData) {
    return Decrypt(encryptedData, EncryptionKey, EncryptionIV);
}

std::vector<uint8_t> Cryptor::Encrypt(std::span<const uint8_t> rawData, std::string_view key, std::string_view iv) {
    CipherPtr ctx = SetAesParams(true, key, iv);
    return Run(ctx.get(), rawData, "encryption failed");
}

std::vector<uint8_t> Cryptor::Decrypt(std::span<const uint8_t> encryptedData, std::string_view key, std::string_view iv) {
    constexpr size_t block = BlockSize / 8;
    // Even empty input encrypts to one full block of padding, so an empty buffer cannot be a
    // result of Encrypt.
    if (encryptedData.empty() || encryptedData.size() % block != 0)
        throw std::runtime_error("size " + std::to_string(encryptedData.size()) +
                                 " is not a whole number of 16-byte blocks");
    CipherPtr ctx = SetAesParams(false, key, iv);
    return Run(ctx.get(), encryptedData, "bad padding (wrong key or vector, or a damaged file)");
}
