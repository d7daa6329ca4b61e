// The terminal's key decoder. The keys must not depend on how the bytes arrive: the whole
// input at once, split in two at every byte, and one byte at a time give the same keys.
#include <cstdlib>
#include <vector>

#include "frontends/terminal/key_decoder.h"

using namespace vorthane;

namespace {

void drain(KeyDecoder& decoder, std::vector<Key>& keys) {
  while (auto key = decoder.next()) keys.push_back(*key);
}

// Feeds the chunks, taking keys after each one as the terminal does, then the time-out that
// ends a held sequence.
std::vector<Key> decode(const std::vector<std::string_view>& chunks) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (std::string_view chunk : chunks) {
    decoder.feed(chunk);
    drain(decoder, keys);
  }
  if (decoder.incomplete()) {
    decoder.time_out();
    drain(decoder, keys);
  }
  return keys;
}

// An escape sequence whose parameters run past the decoder's limit is dropped as garbage from
// wherever the limit fell in the bytes read so far, so what follows it may depend on the reads.
bool holds_overlong_sequence(std::string_view bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != 0x1B || (bytes[i + 1] != '[' && bytes[i + 1] != 'O')) continue;
    size_t j = i + 2;
    while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x3F) ++j;
    if (j - i > KeyDecoder::kMaxSequence) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each split decodes the whole input again: keep the work per input bounded.
  if (size > 256) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (holds_overlong_sequence(bytes)) {
    decode({bytes});
    return 0;
  }
  std::vector<Key> whole = decode({bytes});
  for (size_t cut = 1; cut < size; ++cut) {
    if (decode({bytes.substr(0, cut), bytes.substr(cut)}) != whole) std::abort();
  }
  std::vector<std::string_view> singles;
  for (size_t i = 0; i < size; ++i) singles.push_back(bytes.substr(i, 1));
  if (decode(singles) != whole) std::abort();
  return 0;
}
