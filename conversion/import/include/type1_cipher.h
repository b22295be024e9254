// The Type 1 cipher of eexec sections and charstrings (keys 55665 and 4330, c1 52845,
// c2 22719), one step a byte, for every reader and writer of Type 1 fonts.
#pragma once
#include <cstddef>
#include <cstdint>

namespace type1_cipher {

constexpr std::uint16_t kEexecKey = 55665;
constexpr std::uint16_t kCharstringKey = 4330;

// The key after a cipher byte.
inline std::uint16_t next_key(std::uint8_t cipher, std::uint16_t key) {
  return static_cast<std::uint16_t>((static_cast<std::uint32_t>(cipher) + key) * 52845u + 22719u);
}

// The plain byte of a cipher byte; the key advanced.
inline std::uint8_t decrypt_byte(std::uint8_t cipher, std::uint16_t& key) {
  const auto plain = static_cast<std::uint8_t>(cipher ^ (key >> 8));
  key = next_key(cipher, key);
  return plain;
}

// The cipher byte of a plain byte; the key advanced.
inline std::uint8_t encrypt_byte(std::uint8_t plain, std::uint16_t& key) {
  const auto cipher = static_cast<std::uint8_t>(plain ^ (key >> 8));
  key = next_key(cipher, key);
  return cipher;
}

// Decrypts the bytes in place from a fresh key.
inline void decrypt(std::uint8_t* data, std::size_t n, std::uint16_t key) {
  for (std::size_t i = 0; i < n; ++i) data[i] = decrypt_byte(data[i], key);
}

}  // namespace type1_cipher
