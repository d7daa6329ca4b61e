// read_password: the keys it takes, and the stored form (a salted one-way hash).
#include "roster/password.h"

#include <gtest/gtest.h>

#include "tests/roster/roster_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

const std::string kName = padded("ALICE");

std::string typed(const std::string& script, std::optional<Key>* next = nullptr) {
  ScriptedConsole sc(script);
  std::string stored = read_password(sc.console, kName);
  if (next) *next = sc.console.poll_key();
  // Nothing is echoed.
  for (int r = 1; r <= kRows; ++r)
    EXPECT_EQ(screen_row(sc.console.screen(), r), std::string(80, ' '));
  return stored;
}

}  // namespace

TEST(Password, KeysTaken) {
  struct Case {
    const char* script;
    std::string codes;  // the key codes the password is made of
  } cases[] = {
      {"{ENTER}", ""},
      {"pw{ENTER}", "pw"},
      {"ABCDEFGHIJKL{ENTER}", "ABCDEFGHIJKL"},
      {"a{BS}{ESC}b{ENTER}", std::string("a\x08\x1B"
                                         "b")},
      {"x{UP}{F1}{ENTER}", std::string("x\0\0", 3)},  // extended keys count as code 0
  };
  for (const Case& k : cases) {
    std::string stored = typed(k.script);
    EXPECT_EQ(stored.size(), 12u) << k.script;
    EXPECT_EQ(stored, password_hash(k.codes, kName)) << k.script;
  }
}

TEST(Password, ThirteenthKeyEndsTheEntryAndIsDropped) {
  std::optional<Key> next;
  std::string stored = typed("ABCDEFGHIJKLMX", &next);
  EXPECT_EQ(stored, password_hash("ABCDEFGHIJKL", kName));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->code, 'X');  // the entry ended at M without waiting for Enter
}

TEST(Password, StoredFormIsASaltedOneWayHash) {
  std::string stored = password_hash("secret", kName);
  EXPECT_EQ(stored.size(), 12u);
  EXPECT_EQ(stored.find("secret"), std::string::npos);
  EXPECT_EQ(password_hash("secret", kName), stored);          // the same keys again
  EXPECT_NE(password_hash("Secret", kName), stored);          // case counts
  EXPECT_NE(password_hash("secret ", kName), stored);         // so does a trailing blank
  EXPECT_NE(password_hash("secret", padded("BOB")), stored);  // salted by the name
  EXPECT_NE(password_hash("", kName), std::string(12, ' '));  // empty is hashed too
  EXPECT_TRUE(same_password(stored, password_hash("secret", kName)));
  EXPECT_FALSE(same_password(stored, password_hash("secre", kName)));
  EXPECT_FALSE(same_password(stored, stored.substr(0, 11)));
}

// Rosters keep the stored form: Argon2id over 19 MiB, 2 passes, 1 lane, salted with the
// name's hash. Any other setting turns away every password on every roster, so the bytes
// for two passwords are pinned (as this code wrote them when the setting was chosen).
TEST(Password, StoredFormIsStable) {
  const auto bytes = [](std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
  };
  EXPECT_EQ(password_hash("", kName),
            bytes({0x3D, 0x01, 0x7C, 0xF4, 0xD7, 0xB4, 0x3D, 0x4E, 0xD7, 0x7D, 0x1D, 0xFC}));
  EXPECT_EQ(password_hash("secret", kName),
            bytes({0x66, 0x1A, 0x67, 0xBA, 0xEB, 0xDD, 0x9C, 0x3E, 0x31, 0xDE, 0xA2, 0x9D}));
}
