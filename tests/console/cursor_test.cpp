// The console shows the device's cursor at the insertion point while a line is typed, and
// at no other time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/fatal.h"
#include "frontends/headless/headless_device.h"
#include "frontends/headless/script.h"

using namespace vorthane;

namespace {

// A headless device that notes each cursor call and each key taken, in order.
class CursorLog : public HeadlessDevice {
 public:
  explicit CursorLog(const std::string& script) : HeadlessDevice(parse_script(script), 0, "x") {}
  void set_cursor(int row, int column, bool visible) override {
    log.push_back(visible ? std::to_string(row) + "," + std::to_string(column) : "off");
  }
  std::optional<Key> poll_key() override {
    auto key = HeadlessDevice::poll_key();
    if (key) log.push_back("key");
    return key;
  }
  std::vector<std::string> log;
};

}  // namespace

TEST(Cursor, FollowsTheInsertionPointOfALineAndGoesAfterIt) {
  CursorLog device("AB{BS}{ENTER}7");
  Console console(device);
  console.locate(4, 10);
  EXPECT_EQ(console.read_text("NAME"), "A");
  // "NAME? " ends at column 15: the cursor starts at 16 and moves with each key.
  const std::vector<std::string> line = {"4,16", "key",  "4,17", "key", "4,18",
                                         "key",  "4,17", "key",  "off"};
  EXPECT_EQ(device.log, line);
  // A menu key is read without a cursor.
  device.log.clear();
  EXPECT_EQ(console.get_digit(1, 9), 7);
  EXPECT_EQ(device.log, std::vector<std::string>{"key"});
}

TEST(Cursor, IsTakenAwayWhenTheSessionEndsInTheMiddleOfALine) {
  CursorLog device("AB");
  Console console(device);
  EXPECT_THROW(console.read_text("NAME"), SessionEnd);
  ASSERT_FALSE(device.log.empty());
  EXPECT_EQ(device.log.back(), "off");
}
