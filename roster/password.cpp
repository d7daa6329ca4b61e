#include "roster/password.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "roster/member.h"

namespace vorthane {

namespace {

constexpr int kEnter = 13;
constexpr int kMaxKeys = 13;  // the 13th key ends the entry and is not kept
// Argon2id at the widely recommended minimum: 19 MiB, 2 passes (libsodium always uses one
// lane). Still memory-hard, a quarter of the interactive limits' time and memory.
constexpr unsigned long long kHashPasses = 2;
constexpr size_t kHashMemory = size_t{19} * 1024 * 1024;

void ensure_sodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("the password library could not start");
}

}  // namespace

std::string password_hash(std::string_view codes, std::string_view name) {
  ensure_sodium();
  // The salt is a hash of the name as stored: exactly 12 bytes, blank-padded.
  std::string padded(name.substr(0, kNameLength));
  padded.resize(kNameLength, ' ');
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  crypto_generichash(salt.data(), salt.size(),
                     reinterpret_cast<const unsigned char*>(padded.data()), padded.size(), nullptr,
                     0);

  std::array<unsigned char, crypto_pwhash_BYTES_MIN> out{};
  if (crypto_pwhash(out.data(), out.size(), codes.data(), codes.size(), salt.data(), kHashPasses,
                    kHashMemory, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory while checking a password");
  }
  std::string stored(reinterpret_cast<const char*>(out.data()), kPasswordLength);
  sodium_memzero(out.data(), out.size());
  return stored;
}

bool same_password(std::string_view a, std::string_view b) {
  ensure_sodium();
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string read_password(Console& console, std::string_view name) {
  std::array<char, kPasswordLength> codes{};
  size_t taken = 0;
  HiddenInput hidden(console);
  for (int keys = 0; keys < kMaxKeys; ++keys) {
    Key key = console.get_key();
    if (key.code == kEnter) break;
    if (taken < codes.size()) codes[taken++] = static_cast<char>(key.code);
  }
  std::string stored = password_hash(std::string_view(codes.data(), taken), name);
  sodium_memzero(codes.data(), codes.size());
  return stored;
}

}  // namespace vorthane
