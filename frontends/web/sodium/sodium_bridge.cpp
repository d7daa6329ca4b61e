// The password library's calls, passed to the browser build of the same library, which the
// page has made ready before the game starts.
#include <emscripten.h>

#include "frontends/web/sodium/sodium.h"

// Pointers arrive in the script as offsets into HEAPU8. A throw from the library, or its absence
// from the page, becomes -1, and out is written only once the hash exists.
EM_JS(int, web_generichash,
      (unsigned char* out, int outlen, const unsigned char* message, int length), {
        try {
          const hash = Module.vorthane.sodium.crypto_generichash(
              outlen, HEAPU8.slice(message, message + length), null);
          HEAPU8.set(hash, out);
          return 0;
        } catch (e) {
          return -1;
        }
      });

// The two limits cross as doubles, which hold whole numbers exactly up to 2^53. The salt comes
// without a length, so the 16 below must match crypto_pwhash_SALTBYTES.
EM_JS(int, web_pwhash,
      (unsigned char* out, int outlen, const char* passwd, int passwdlen, const unsigned char* salt,
       double opslimit, double memlimit, int alg),
      {
        try {
          const hash = Module.vorthane.sodium.crypto_pwhash(
              outlen, HEAPU8.slice(passwd, passwd + passwdlen), HEAPU8.slice(salt, salt + 16),
              opslimit, memlimit, alg);
          HEAPU8.set(hash, out);
          return 0;
        } catch (e) {
          return -1;
        }
      });

extern "C" {

// Checks nothing: if the page's library is absent, the hash calls are what return -1.
int sodium_init() {
  return 0;
}

int crypto_generichash(unsigned char* out, size_t outlen, const unsigned char* in,
                       unsigned long long inlen, const unsigned char*, size_t keylen) {
  if (keylen != 0) return -1;  // the game hashes without a key
  return web_generichash(out, static_cast<int>(outlen), in, static_cast<int>(inlen));
}

// outlen and passwdlen are narrowed to int on the way, so both must fit one.
int crypto_pwhash(unsigned char* out, unsigned long long outlen, const char* passwd,
                  unsigned long long passwdlen, const unsigned char* salt,
                  unsigned long long opslimit, size_t memlimit, int alg) {
  return web_pwhash(out, static_cast<int>(outlen), passwd, static_cast<int>(passwdlen), salt,
                    static_cast<double>(opslimit), static_cast<double>(memlimit), alg);
}

void sodium_memzero(void* pnt, size_t len) {
  // volatile keeps the compiler from dropping these stores when the memory is not read again.
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(pnt);
  for (size_t i = 0; i < len; ++i) bytes[i] = 0;
}

// Compares in time that depends on the length only.
int sodium_memcmp(const void* b1, const void* b2, size_t len) {
  const volatile unsigned char* a = static_cast<const volatile unsigned char*>(b1);
  const volatile unsigned char* b = static_cast<const volatile unsigned char*>(b2);
  unsigned char difference = 0;
  // Goes on after a mismatch: 0x41 against 0x43 leaves 0x02 set, and no later OR can clear it.
  for (size_t i = 0; i < len; ++i) difference |= a[i] ^ b[i];
  return difference == 0 ? 0 : -1;
}

}  // extern "C"
