// The generated struct classes and their holders.

#include "gtest/gtest.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/interfaces/media_types.tetherm.h"

namespace media {
namespace tetherm {
namespace {

// Makes structs through New() and checks what their fields start with: zero, false, empty or
// invalid for plain values, and null for struct fields such as decrypt_config and pattern. A
// holder declared without New() is null as well, so a nested struct has to be made before it is
// written through.
TEST(TethermStructClassesTest, NewGivesZeroValues) {
  DecoderBufferPtr buffer = DecoderBuffer::New();
  ASSERT_FALSE(buffer.is_null());
  EXPECT_EQ(base::TimeDelta(), buffer->timestamp);
  EXPECT_FALSE(buffer->is_end_of_stream);
  EXPECT_FALSE(buffer->is_key_frame);
  EXPECT_EQ(0u, buffer->data_size);
  EXPECT_TRUE(buffer->side_data.empty());
  EXPECT_TRUE(buffer->decrypt_config.is_null());

  VideoFramePtr frame = VideoFrame::New();
  EXPECT_EQ(PIXEL_FORMAT_UNKNOWN, frame->format);
  EXPECT_TRUE(frame->coded_size.IsEmpty());
  EXPECT_FALSE(frame->frame_data.is_valid());
  EXPECT_EQ(0u, frame->v_offset);

  EncryptionSchemePtr scheme = EncryptionScheme::New();
  // The cast checks the number itself, whichever enumerator carries 0.
  EXPECT_EQ(0, static_cast<int>(scheme->mode));
  EXPECT_TRUE(scheme->pattern.is_null());
}

TEST(TethermStructClassesTest, InlinedStructsStartNullUntilMade) {
  PatternPtr pattern;
  EXPECT_TRUE(pattern.is_null());
  pattern = Pattern::New();
  ASSERT_FALSE(pattern.is_null());
  EXPECT_EQ(0u, pattern->encrypt_blocks);
  pattern->skip_blocks = 9;
  // Dereferencing with * reaches the same struct as ->, so the 9 stored above shows here.
  EXPECT_EQ(9u, (*pattern).skip_blocks);
  pattern.reset();
  EXPECT_TRUE(pattern.is_null());

  CdmConfigPtr config = CdmConfig::New();
  // Joined with ||, the check fails if even one flag starts true.
  EXPECT_FALSE(config->allow_distinctive_identifier || config->allow_persistent_state ||
               config->use_hw_secure_codecs);
}

}  // namespace
}  // namespace tetherm
}  // namespace media
