/*
 * Checks the registry without pipes or a factory, using fake services that each return a fixed
 * CDM, and then checks that its weak pointers expire with it.
 */
#include "media/tether/services/tether_cdm_service_context.h"

#include <limits>
#include <memory>

#include "gtest/gtest.h"
#include "media/base/mock_filters.h"

namespace media {
namespace {

class FakeCdmService : public TetherCdmServiceContext::CdmService {
 public:
  // Holds a reference, so the CDM lives as long as the fake does.
  explicit FakeCdmService(scoped_refptr<ContentDecryptionModule> cdm) : cdm_(std::move(cdm)) {}
  scoped_refptr<ContentDecryptionModule> GetCdm() override { return cdm_; }

 private:
  scoped_refptr<ContentDecryptionModule> cdm_;
};

scoped_refptr<ContentDecryptionModule> MakeCdm() {
  // The callbacks are left empty because these tests raise no session events.
  return new MockCdm(SessionMessageCB(), SessionClosedCB(), SessionKeysChangeCB(),
                     SessionExpirationUpdateCB());
}

// Ids come from peers: an unknown one, or one whose service has gone, finds
// nothing; a registered one finds that service's CDM.
TEST(TetherCdmServiceContextTest, FindsTheCdmOfARegisteredService) {
  TetherCdmServiceContext context;
  scoped_refptr<ContentDecryptionModule> first = MakeCdm();
  scoped_refptr<ContentDecryptionModule> second = MakeCdm();
  FakeCdmService first_service(first);
  FakeCdmService second_service(second);
  context.RegisterCdm(1, &first_service);
  context.RegisterCdm(2, &second_service);

  EXPECT_EQ(first, context.GetCdm(1));
  EXPECT_EQ(second, context.GetCdm(2));
  // Takes both neighbours of the registered ids 1 and 2, a negative id and the limits of int.
  for (int unknown : {0, -1, 3, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    EXPECT_FALSE(context.GetCdm(unknown)) << unknown;

  context.UnregisterCdm(1);
  EXPECT_FALSE(context.GetCdm(1));
  // Removing id 1 must leave the entry for id 2 in place.
  EXPECT_EQ(second, context.GetCdm(2));
  context.UnregisterCdm(2);
}

TEST(TetherCdmServiceContextTest, WeakPointersEndWithTheContext) {
  std::unique_ptr<TetherCdmServiceContext> context(new TetherCdmServiceContext());
  base::WeakPtr<TetherCdmServiceContext> weak = context->GetWeakPtr();
  EXPECT_TRUE(weak);
  // Destroying the context has to clear |weak| by itself, as services rely on that test.
  context.reset();
  EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace media
