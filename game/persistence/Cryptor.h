#pragma once
// AES-256-CBC with PKCS#7 padding over whole buffers. The key and vector are texts made exactly
// 32 and 16 characters long (PaddingString) whose UTF-8 bytes are used as they are.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Cryptor {
public:
    static constexpr int KeySize = 256;     // bits
    static constexpr int BlockSize = 128;   // bits

    // The texts in use; they start as the build settings, tools may change them.
    static std::string EncryptionKey;
    static std::string EncryptionIV;

    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> rawData);
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> encryptedData);
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> rawData, std::string_view key, std::string_view iv);
    // Throws std::runtime_error for a length that is not a whole number of blocks or bad padding
    // (which is what a wrong key or vector gives, nearly always).
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> encryptedData, std::string_view key, std::string_view iv);

    static std::string CreateKeyFromString(std::string_view str) { return PaddingString(str, KeySize / 8); }
    static std::string CreateIVFromString(std::string_view str) { return PaddingString(str, BlockSize / 8); }
    // Appends "." up to len characters, or keeps the first len characters of a longer text.
    static std::string PaddingString(std::string_view str, size_t len);
};
