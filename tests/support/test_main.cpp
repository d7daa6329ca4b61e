// The main of every test program: points the tests at the build's data and programs
// (unless the environment already does) and runs them.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("VORTHANE_DATA", VORTHANE_TEST_DATA, 0);
  setenv("VORTHANE_BIN", VORTHANE_TEST_BIN, 0);
  setenv("VORTHANE_SOURCE", VORTHANE_TEST_SOURCE, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
