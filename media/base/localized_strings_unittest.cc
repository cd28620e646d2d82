/*
 * Checks string lookups without a provider and then with the fake one. The provider is
 * process-wide, so the test clears it first instead of relying on a fresh process.
 */
#include "media/base/localized_strings.h"

#include "gtest/gtest.h"
#include "media/base/fake_localized_strings.h"

namespace media {

TEST(LocalizedStringsTest, Provider) {
  SetLocalizedStringProvider(nullptr);
  EXPECT_EQ("", GetLocalizedStringUTF8(DEFAULT_AUDIO_DEVICE_NAME));

  SetUpFakeLocalizedStrings();
  EXPECT_EQ("Default", GetLocalizedStringUTF8(DEFAULT_AUDIO_DEVICE_NAME));
  EXPECT_EQ("FakeString", GetLocalizedStringUTF8(MEDIA_REMOTING_CAST_ERROR_TEXT));
  EXPECT_EQ("FakeString", GetLocalizedStringUTF8(MEDIA_REMOTING_CASTING_VIDEO_TEXT));
}

}  // namespace media
