/*
 * Pins the graphics drivers first, then runs the registered GoogleTest tests.
 */
#include <gtest/gtest.h>

#include "platform/render/gl_pin.hpp"

int main(int argc, char** argv) {
  pf::pinGraphicsDrivers();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
