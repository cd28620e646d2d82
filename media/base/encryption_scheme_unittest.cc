/*
 * Checks which differences make two schemes unequal, and what the ready-made schemes of media_util
 * contain. The first test varies one field at a time around a CBC scheme with pattern (1, 9). The
 * second compares the helpers with a default-constructed scheme and with each other.
 */
#include "media/base/encryption_scheme.h"

#include "gtest/gtest.h"
#include "media/base/media_util.h"

namespace media {

TEST(EncryptionSchemeTest, Matches) {
  typedef EncryptionScheme::Pattern Pattern;
  const EncryptionScheme cbc_1_9(EncryptionScheme::CIPHER_MODE_AES_CBC, Pattern(1, 9));

  EXPECT_TRUE(cbc_1_9.is_encrypted());
  EXPECT_TRUE(cbc_1_9.Matches(EncryptionScheme(EncryptionScheme::CIPHER_MODE_AES_CBC, Pattern(1, 9))));
  // Only the mode differs here; the next two cases change only the skip count, then only the
  // encrypt count.
  EXPECT_FALSE(cbc_1_9.Matches(EncryptionScheme(EncryptionScheme::CIPHER_MODE_AES_CTR, Pattern(1, 9))));
  EXPECT_FALSE(cbc_1_9.Matches(EncryptionScheme(EncryptionScheme::CIPHER_MODE_AES_CBC, Pattern(1, 8))));
  EXPECT_FALSE(cbc_1_9.Matches(EncryptionScheme(EncryptionScheme::CIPHER_MODE_AES_CBC, Pattern(2, 9))));

  // The pattern counts even for clear streams.
  const EncryptionScheme clear_with_pattern(EncryptionScheme::CIPHER_MODE_UNENCRYPTED,
                                            Pattern(1, 9));
  EXPECT_FALSE(clear_with_pattern.is_encrypted());
  EXPECT_FALSE(EncryptionScheme().is_encrypted());
  // Both are clear, yet (1, 9) against (0, 0) keeps them apart.
  EXPECT_FALSE(clear_with_pattern.Matches(EncryptionScheme()));
}

TEST(EncryptionSchemeTest, CommonSchemes) {
  EXPECT_TRUE(Unencrypted().Matches(EncryptionScheme()));
  // Zero counts confirm that the clear helper carries no pattern.
  EXPECT_EQ(0u, Unencrypted().pattern().encrypt_blocks());
  EXPECT_EQ(0u, Unencrypted().pattern().skip_blocks());

  EXPECT_TRUE(AesCtrEncryptionScheme().is_encrypted());
  EXPECT_EQ(EncryptionScheme::CIPHER_MODE_AES_CTR, AesCtrEncryptionScheme().mode());
  EXPECT_FALSE(AesCtrEncryptionScheme().Matches(Unencrypted()));
  EXPECT_TRUE(EmptyExtraData().empty());
}

}  // namespace media
