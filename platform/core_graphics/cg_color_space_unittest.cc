/*
 * Checks the models, calibration and equality of the colour spaces and balances every reference
 * the test takes.
 */
#include "platform/core_graphics/cg_color_space.h"

#include "gtest/gtest.h"

TEST(CGColorSpaceTest, ModelsCalibrationAndEquality) {
  CGColorSpaceRef device_rgb = CGColorSpaceCreateDeviceRGB();
  CGColorSpaceRef generic_rgb = CGColorSpaceCreateGenericRGB();
  CGColorSpaceRef gray = CGColorSpaceCreateDeviceGray();
  CGColorSpaceRef another_device_rgb = CGColorSpaceCreateDeviceRGB();

  EXPECT_EQ(kCGColorSpaceModelRGB, CGColorSpaceGetModel(device_rgb));
  EXPECT_EQ(kCGColorSpaceModelRGB, CGColorSpaceGetModel(generic_rgb));
  EXPECT_EQ(kCGColorSpaceModelMonochrome, CGColorSpaceGetModel(gray));
  EXPECT_EQ(kCGColorSpaceModelUnknown, CGColorSpaceGetModel(nullptr));
  EXPECT_FALSE(CGColorSpaceIsCalibrated(device_rgb));
  EXPECT_TRUE(CGColorSpaceIsCalibrated(generic_rgb));

  // Two separate Create calls must compare equal, while sharing the RGB model is not enough to
  // make the device and generic spaces equal.
  EXPECT_TRUE(CFEqual(device_rgb, another_device_rgb));
  EXPECT_FALSE(CFEqual(device_rgb, generic_rgb));
  // Retain hands back its argument; the extra reference is dropped next, leaving one for the loop.
  EXPECT_EQ(gray, CGColorSpaceRetain(gray));
  CGColorSpaceRelease(gray);

  for (CGColorSpaceRef space : {device_rgb, generic_rgb, gray, another_device_rgb})
    CGColorSpaceRelease(space);
  CGColorSpaceRelease(nullptr);
}
