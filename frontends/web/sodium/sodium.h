#pragma once
// The few calls of the password library the game makes, for the browser build: the page
// loads the same library compiled for the browser (libsodium.js), and these reach it, so a
// password typed in the page hashes to the same bytes as on the desktop.
#include <cstddef>

#define crypto_pwhash_SALTBYTES 16U
#define crypto_pwhash_BYTES_MIN 16U
#define crypto_pwhash_ALG_ARGON2ID13 2

extern "C" {
int sodium_init();
int crypto_generichash(unsigned char* out, size_t outlen, const unsigned char* in,
                       unsigned long long inlen, const unsigned char* key, size_t keylen);
int crypto_pwhash(unsigned char* out, unsigned long long outlen, const char* passwd,
                  unsigned long long passwdlen, const unsigned char* salt,
                  unsigned long long opslimit, size_t memlimit, int alg);
void sodium_memzero(void* pnt, size_t len);
int sodium_memcmp(const void* b1, const void* b2, size_t len);
}
