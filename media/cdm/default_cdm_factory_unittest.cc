/*
 * Runs the factory on a real message loop and checks both the answer and its timing. The fixture's
 * Create() makes the request, confirms that nothing arrived during the call, then drains the loop
 * so that OnCdmCreated() stores the CDM and the message for the test to inspect.
 */
#include "media/cdm/default_cdm_factory.h"

#include <string>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"
#include "media/base/cdm_config.h"
#include "media/base/cdm_context.h"
#include "media/base/media_switches.h"
#include "url/vurl.h"

namespace media {

namespace {

const char kOrigin[] = "https://example.com";

// These four handlers do nothing: the tests stop at creation and open no session.
void OnSessionMessage(const std::string&,
                      ContentDecryptionModule::MessageType,
                      const std::vector<uint8_t>&) {}
void OnSessionClosed(const std::string&) {}
void OnSessionKeysChange(const std::string&, bool, CdmKeysInfo) {}
void OnSessionExpirationUpdate(const std::string&, base::Time) {}

}  // namespace

class DefaultCdmFactoryTest : public testing::Test {
 protected:
  // Whether a CDM came, with the error message in |error_|.
  bool Create(const std::string& key_system, const std::string& origin = kOrigin) {
    cdm_ = nullptr;
    // Neither success, which gives an empty string, nor an error gives this text, so it shows
    // whether the callback has run.
    error_ = "not answered";
    DefaultCdmFactory factory;
    factory.Create(key_system, VURL(origin), CdmConfig(), base::Bind(&OnSessionMessage),
                   base::Bind(&OnSessionClosed), base::Bind(&OnSessionKeysChange),
                   base::Bind(&OnSessionExpirationUpdate),
                   base::Bind(&DefaultCdmFactoryTest::OnCdmCreated, base::Unretained(this)));
    // Never inside the call.
    EXPECT_EQ("not answered", error_);
    // Runs the posted answer before returning, so the unretained |this| in the callback is not
    // used after the test.
    base::RunLoop().RunUntilIdle();
    return !!cdm_;
  }

  void OnCdmCreated(const scoped_refptr<ContentDecryptionModule>& cdm,
                    const std::string& error_message) {
    cdm_ = cdm;
    error_ = error_message;
  }

  // Supplies the task runner that the factory posts to; without it there would be nowhere to post
  // the answer.
  base::MessageLoop message_loop_;
  scoped_refptr<ContentDecryptionModule> cdm_;
  std::string error_;
};

TEST_F(DefaultCdmFactoryTest, ClearKey) {
  ASSERT_TRUE(Create("org.w3.clearkey"));
  EXPECT_EQ("", error_);
  // ASSERT rather than EXPECT, because the next line dereferences the context.
  ASSERT_TRUE(cdm_->GetCdmContext());
  EXPECT_TRUE(cdm_->GetCdmContext()->GetDecryptor());
}

TEST_F(DefaultCdmFactoryTest, Refusals) {
  // The third row has both faults and expects the origin error, which fixes the order of the
  // checks. The ".sub" row shows that a longer name does not match, and the last row is refused
  // because the feature is not enabled here.
  const struct {
    const char* key_system;
    const char* origin;
    const char* error;
  } kCases[] = {
      {"org.w3.clearkey", "", "Invalid origin."},
      {"org.w3.clearkey", "not a url", "Invalid origin."},
      {"com.example.unknown", "not a url", "Invalid origin."},
      {"com.example.unknown", kOrigin, "Unsupported key system."},
      {"", kOrigin, "Unsupported key system."},
      {"org.w3.clearkey.sub", kOrigin, "Unsupported key system."},
      {"com.quillbeck.alpha", kOrigin, "Unsupported key system."},
      {"org.orbelle.externalclearkey", kOrigin, "Unsupported key system."},
  };
  for (const auto& test : kCases) {
    EXPECT_FALSE(Create(test.key_system, test.origin)) << test.key_system;
    EXPECT_EQ(test.error, error_) << test.key_system << " " << test.origin;
  }
}

TEST_F(DefaultCdmFactoryTest, ExternalClearKeyWithTheFeature) {
  // Restores the previous feature state when it goes out of scope, so other tests are not
  // affected.
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(kExternalClearKeyForTesting);
  EXPECT_TRUE(Create("org.orbelle.externalclearkey"));
  EXPECT_EQ("", error_);
  // The feature admits the key system but does not lift the origin check.
  EXPECT_FALSE(Create("org.orbelle.externalclearkey", "not a url"));
  EXPECT_EQ("Invalid origin.", error_);
}

}  // namespace media
