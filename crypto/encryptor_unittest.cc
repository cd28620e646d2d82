/*
 * Checks Encryptor against published AES vectors and at its edges, along with the key sizes
 * SymmetricKey accepts. Hex constants pass through FromHex and ImportKey to become the keys, IVs
 * and counters of the tests. The CTR tests share a fixture whose encryptor is initialised but has
 * no counter yet, so a test sets one before expecting a result. Many of them decrypt zeros, which
 * exposes the bare key stream and lets two ways of reaching the same counter be compared directly.
 */
#include "crypto/encryptor.h"

#include <memory>
#include <string>

#include "crypto/symmetric_key.h"
#include "gtest/gtest.h"

namespace crypto {
namespace {

// NIST SP 800-38A, appendix F.
const char kPlaintextHex[] =
    "6BC1BEE22E409F96E93D7E117393172A"
    "AE2D8A571E03AC9C9EB76FAC45AF8E51"
    "30C81C46A35CE411E5FBC1191A0A52EF"
    "F69F2445DF4F9B17AD2B417BE66C3710";
const char kKey128Hex[] = "2B7E151628AED2A6ABF7158809CF4F3C";
const char kKey256Hex[] =
    "603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4";
const char kCBCIVHex[] = "000102030405060708090A0B0C0D0E0F";
const char kCTRCounterHex[] = "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF";

// Turns each pair of digits into a byte, so "2B7E" gives 0x2B 0x7E. Writing the bound as i + 1 <
// size keeps an empty string from wrapping around and drops an unpaired last digit.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Uses EXPECT rather than ASSERT because a fatal assertion can only be used in a function
// returning void; after a failure the caller gets the null key.
std::unique_ptr<SymmetricKey> ImportKey(const char* hex) {
  std::unique_ptr<SymmetricKey> key =
      SymmetricKey::Import(SymmetricKey::AES, FromHex(hex));
  EXPECT_TRUE(key);
  return key;
}

TEST(SymmetricKeyTest, ImportSizes) {
  // Sizes on both sides of each accepted length, plus 24, a valid AES key length that Import turns
  // down.
  struct {
    size_t size;
    bool accepted;
  } const kCases[] = {{0, false},  {15, false}, {16, true},
                      {24, false}, {32, true},  {33, false}};
  for (const auto& c : kCases) {
    const std::string raw(c.size, 'k');
    std::unique_ptr<SymmetricKey> key =
        SymmetricKey::Import(SymmetricKey::AES, raw);
    EXPECT_EQ(c.accepted, !!key) << c.size;
    // Guards the dereference: the expectation above does not end the test when the key is null.
    if (key) {
      EXPECT_EQ(raw, key->key());
    }
  }
}

TEST(EncryptorTest, InitChecksIV) {
  std::unique_ptr<SymmetricKey> key = ImportKey(kKey128Hex);
  Encryptor encryptor;
  EXPECT_FALSE(encryptor.Init(key.get(), Encryptor::CBC, std::string(15, 0)));
  EXPECT_TRUE(encryptor.Init(key.get(), Encryptor::CBC, std::string(16, 0)));
  // CTR takes its start from SetCounter, so neither an empty nor an odd-sized IV makes Init fail.
  EXPECT_TRUE(encryptor.Init(key.get(), Encryptor::CTR, ""));
  EXPECT_TRUE(encryptor.Init(key.get(), Encryptor::CTR, std::string(3, 0)));
}

TEST(EncryptorTest, NISTVectors) {
  struct {
    const char* name;
    Encryptor::Mode mode;
    const char* key_hex;
    const char* iv_hex;
    const char* ciphertext_hex;
  } const kCases[] = {
      {"CBC-AES128", Encryptor::CBC, kKey128Hex, kCBCIVHex,
       "7649ABAC8119B246CEE98E9B12E9197D5086CB9B507219EE95DB113A917678B2"
       "73BED6B8E3C1743B7116E69E222295163FF1CAA1681FAC09120ECA307586E1A7"},
      {"CBC-AES256", Encryptor::CBC, kKey256Hex, kCBCIVHex,
       "F58C4C04D6E5F1BA779EABFB5F7BFBD69CFC4E967EDB808D679F777BC6702C7D"
       "39F23369A9D9BACFA530E26304231461B2EB05E2C39BE9FCDA6C19078C6A9D1B"},
      {"CTR-AES128", Encryptor::CTR, kKey128Hex, kCTRCounterHex,
       "874D6191B620E3261BEF6864990DB6CE9806F66B7970FDFF8617187BB9FFFDFF"
       "5AE4DF3EDBD5D35E5B4F09020DB03EAB1E031DDA2FBE03D1792170A0F3009CEE"},
      {"CTR-AES256", Encryptor::CTR, kKey256Hex, kCTRCounterHex,
       "601EC313775789A5B7A7F504BBF3D228F443E3CA4D62B59ACA84E990CACAF5C5"
       "2B0930DAA23DE94CE87017BA2D84988DDFC9C58DB67AADA613C2DD08457941A6"},
  };
  const std::string plaintext = FromHex(kPlaintextHex);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SymmetricKey> key = ImportKey(c.key_hex);
    const std::string iv = FromHex(c.iv_hex);
    const std::string expected = FromHex(c.ciphertext_hex);
    Encryptor encryptor;
    // For the CTR rows |iv_hex| holds the initial counter, which goes in through SetCounter
    // instead of Init.
    ASSERT_TRUE(encryptor.Init(key.get(), c.mode,
                               c.mode == Encryptor::CBC ? iv : ""));

    std::string ciphertext;
    if (c.mode == Encryptor::CTR) {
      ASSERT_TRUE(encryptor.SetCounter(iv));
    }
    ASSERT_TRUE(encryptor.Encrypt(plaintext, &ciphertext));
    if (c.mode == Encryptor::CBC) {
      // The vectors are unpadded; PKCS#7 adds one whole block.
      ASSERT_EQ(expected.size() + 16, ciphertext.size());
      // Drops the padding block, leaving the 64 bytes that the vector covers.
      ciphertext.resize(expected.size());
    }
    EXPECT_EQ(expected, ciphertext);

    std::string decrypted;
    if (c.mode == Encryptor::CTR) {
      // Encrypting 64 bytes moved the counter on by 4 blocks, so it has to be set back before the
      // same stream can decrypt.
      ASSERT_TRUE(encryptor.SetCounter(iv));
      ASSERT_TRUE(encryptor.Decrypt(expected, &decrypted));
    } else {
      // The vector itself has no padding for Decrypt to strip, so a padded ciphertext is made
      // here. It starts from the same IV again, since CBC calls carry nothing over.
      std::string padded;
      ASSERT_TRUE(encryptor.Encrypt(plaintext, &padded));
      ASSERT_TRUE(encryptor.Decrypt(padded, &decrypted));
    }
    EXPECT_EQ(plaintext, decrypted);
  }
}

// Holds an AES-128 key and a CTR encryptor using it. SetUp leaves the counter unset, which the
// missing-counter test depends on.
class EncryptorCTRTest : public testing::Test {
 protected:
  void SetUp() override {
    key_ = ImportKey(kKey128Hex);
    ASSERT_TRUE(encryptor_.Init(key_.get(), Encryptor::CTR, ""));
  }

  // The key stream from |counter_hex| on, by decrypting zeros.
  std::string KeyStream(const std::string& counter_hex, size_t length) {
    // A separate encryptor, so that asking for the expected stream does not move the counter of
    // |encryptor_|.
    Encryptor encryptor;
    EXPECT_TRUE(encryptor.Init(key_.get(), Encryptor::CTR, ""));
    EXPECT_TRUE(encryptor.SetCounter(FromHex(counter_hex)));
    std::string stream;
    EXPECT_TRUE(encryptor.Decrypt(std::string(length, '\0'), &stream));
    return stream;
  }

  // Declared before |encryptor_| and so destroyed after it, as the encryptor only points to the
  // key.
  std::unique_ptr<SymmetricKey> key_;
  Encryptor encryptor_;
};

TEST_F(EncryptorCTRTest, CounterAdvancesPerBlockBegun) {
  const std::string counter = FromHex(kCTRCounterHex);
  const std::string ciphertext = FromHex(
      "874D6191B620E3261BEF6864990DB6CE9806F66B7970FDFF8617187BB9FFFDFF"
      "5AE4DF3EDBD5D35E5B4F09020DB03EAB1E031DDA2FBE03D1792170A0F3009CEE");
  const std::string plaintext = FromHex(kPlaintextHex);

  // 16 + 4 bytes decrypt like 20 bytes at once...
  std::string first, second;
  ASSERT_TRUE(encryptor_.SetCounter(counter));
  ASSERT_TRUE(encryptor_.Decrypt(ciphertext.substr(0, 16), &first));
  // The first call used one whole block, so the counter now stands at the block that begins at
  // byte 16.
  ASSERT_TRUE(encryptor_.Decrypt(ciphertext.substr(16, 4), &second));
  EXPECT_EQ(plaintext.substr(0, 20), first + second);

  // ...and the partial block still used up its counter: the next call starts
  // at the third block, not at byte 20.
  std::string third;
  // One block for the 16 bytes and one for the 4 put the counter 2 past the start, which is byte
  // 32 of the ciphertext.
  ASSERT_TRUE(encryptor_.Decrypt(ciphertext.substr(32, 16), &third));
  EXPECT_EQ(plaintext.substr(32, 16), third);

  // 20 bytes in one call advance the counter by 2 as well.
  ASSERT_TRUE(encryptor_.SetCounter(counter));
  ASSERT_TRUE(encryptor_.Decrypt(ciphertext.substr(0, 20), &first));
  EXPECT_EQ(plaintext.substr(0, 20), first);
  ASSERT_TRUE(encryptor_.Decrypt(ciphertext.substr(32, 32), &third));
  EXPECT_EQ(plaintext.substr(32, 32), third);
}

// The starts make the carry leave the low 4 bytes, leave the low 8 bytes, and run off the top of
// the counter, which wraps to zero.
TEST_F(EncryptorCTRTest, CounterCarriesAcross128Bits) {
  struct {
    const char* start;
    const char* next;
  } const kCases[] = {
      {"000000000000000000000000FFFFFFFF", "00000000000000000000000100000000"},
      {"0000000000000000FFFFFFFFFFFFFFFF", "00000000000000010000000000000000"},
      {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "00000000000000000000000000000000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.start);
    // Both blocks come from one call, so the step across the boundary is made inside OpenSSL, not
    // by AdvanceCounter.
    const std::string two_blocks = KeyStream(c.start, 32);
    EXPECT_EQ(KeyStream(c.next, 16), two_blocks.substr(16));
    // The stream past the boundary matches whether it is reached in one
    // call or through the advanced counter.
    ASSERT_TRUE(encryptor_.SetCounter(FromHex(c.start)));
    std::string out;
    // 5 bytes begin one block, so AdvanceCounter takes the counter to |next|, and the 16 bytes
    // after it must equal the second block above.
    ASSERT_TRUE(encryptor_.Decrypt(std::string(5, '\0'), &out));
    ASSERT_TRUE(encryptor_.Decrypt(std::string(16, '\0'), &out));
    EXPECT_EQ(two_blocks.substr(16), out);
  }
}

// One encryptor serving many samples: a new key takes effect at once, and
// an output string reused across calls of other sizes holds each result.
TEST_F(EncryptorCTRTest, ReinitAndReusedOutput) {
  const std::string counter = FromHex(kCTRCounterHex);
  std::string out;
  // Shrinking and growing again would show bytes or a length left over from the buffers that
  // CryptCTR swaps with the caller.
  for (size_t length : {40, 7, 40}) {
    ASSERT_TRUE(encryptor_.SetCounter(counter));
    ASSERT_TRUE(encryptor_.Decrypt(std::string(length, '\0'), &out));
    EXPECT_EQ(KeyStream(kCTRCounterHex, length), out);
  }

  // A key of the other length, so both the expanded key and the cipher have to change with Init.
  std::unique_ptr<SymmetricKey> other = ImportKey(kKey256Hex);
  ASSERT_TRUE(encryptor_.Init(other.get(), Encryptor::CTR, ""));
  ASSERT_TRUE(encryptor_.SetCounter(counter));
  ASSERT_TRUE(encryptor_.Decrypt(std::string(16, '\0'), &out));
  Encryptor fresh;
  ASSERT_TRUE(fresh.Init(other.get(), Encryptor::CTR, ""));
  ASSERT_TRUE(fresh.SetCounter(counter));
  std::string expected;
  ASSERT_TRUE(fresh.Decrypt(std::string(16, '\0'), &expected));
  EXPECT_EQ(expected, out);
  // KeyStream still uses the fixture's first key; a match would mean the old expanded key was
  // still in use.
  EXPECT_NE(KeyStream(kCTRCounterHex, 16), out);
}

TEST_F(EncryptorCTRTest, SetCounterAndMissingCounter) {
  std::string out = "untouched";
  // CTR builds its result in a member and swaps it out only on success, so unlike CBC a failure
  // leaves the caller's string as it was.
  EXPECT_FALSE(encryptor_.Decrypt("data", &out));
  EXPECT_EQ("untouched", out);

  const std::string counter = FromHex(kCTRCounterHex);
  ASSERT_TRUE(encryptor_.SetCounter(counter));
  EXPECT_FALSE(encryptor_.SetCounter(counter.substr(0, 15)));
  // The failed call changed nothing.
  EXPECT_EQ(KeyStream(kCTRCounterHex, 16),
            [&] {
              // Decrypts with the fixture's encryptor, whose counter must still be the one set
              // before the rejected 15-byte call.
              std::string s;
              EXPECT_TRUE(encryptor_.Decrypt(std::string(16, '\0'), &s));
              return s;
            }());

  Encryptor cbc;
  ASSERT_TRUE(cbc.Init(key_.get(), Encryptor::CBC, std::string(16, 'i')));
  EXPECT_FALSE(cbc.SetCounter(counter));
}

TEST(EncryptorCBCTest, BadCiphertextFailsWithEmptyOutput) {
  std::unique_ptr<SymmetricKey> key = ImportKey(kKey256Hex);
  Encryptor encryptor;
  ASSERT_TRUE(encryptor.Init(key.get(), Encryptor::CBC, FromHex(kCBCIVHex)));
  std::string ciphertext;
  ASSERT_TRUE(encryptor.Encrypt("a short message", &ciphertext));
  // 15 characters and one byte of padding fill exactly one block.
  ASSERT_EQ(16u, ciphertext.size());

  std::string corrupted = ciphertext;
  // Changing one ciphertext bit scrambles the whole decrypted block, and with it the padding. Key,
  // IV and text are fixed, so the outcome is the same on every run.
  corrupted[15] ^= 0x01;
  // The first two are 17 and 15 bytes long, not whole blocks; the third has a valid length and
  // fails on its padding alone.
  const std::string kBad[] = {ciphertext + "x", ciphertext.substr(0, 15),
                              corrupted};
  for (const std::string& bad : kBad) {
    std::string out = "untouched";
    EXPECT_FALSE(encryptor.Decrypt(bad, &out)) << bad.size();
    EXPECT_TRUE(out.empty());
  }

  // The failures above leave nothing behind, because each CBC call has its own context.
  std::string plaintext;
  ASSERT_TRUE(encryptor.Decrypt(ciphertext, &plaintext));
  EXPECT_EQ("a short message", plaintext);

  // Empty input encrypts to one block of padding.
  ASSERT_TRUE(encryptor.Encrypt("", &ciphertext));
  EXPECT_EQ(16u, ciphertext.size());
  ASSERT_TRUE(encryptor.Decrypt(ciphertext, &plaintext));
  EXPECT_EQ("", plaintext);
}

TEST(EncryptorDeathTest, Misuse) {
  std::unique_ptr<SymmetricKey> key = ImportKey(kKey128Hex);
  Encryptor encryptor;
  ASSERT_TRUE(encryptor.Init(key.get(), Encryptor::CTR, ""));
  std::string out;
  // The dying statement runs in a child process, so |encryptor| stays usable here.
  EXPECT_DEATH(encryptor.Decrypt("", &out), "!ciphertext.empty()");
  // Init checks the key before the IV size, so the empty IV does not come into play.
  EXPECT_DEATH(encryptor.Init(nullptr, Encryptor::CBC, ""), "Check failed: key");
}

}  // namespace
}  // namespace crypto
