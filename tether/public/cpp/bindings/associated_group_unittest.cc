/*
 * Tests how an AssociatedGroup obtains, keeps and releases its controller, both alone and when
 * taken from an InterfaceEndpointClient. A fake controller and a marker owned by the getter write
 * to one log as they are destroyed, so a test can check the order of release, and reference counts
 * show whether a client let go. The fixture owns the clients; clearing them plays the part of an
 * endpoint going away.
 */
#include "tether/public/cpp/bindings/associated_group.h"

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "tether/public/cpp/bindings/interface_endpoint_client.h"
#include "gtest/gtest.h"

namespace tether {
namespace {

class NullEndpointController : public EndpointController {
 public:
  bool SendMessage(Message*) override { return false; }
  void AllowWokenUpBySyncWatchOnSameThread() override {}
  bool SyncWatch(const bool*) override { return false; }
};

// A group controller that hands out handles for ids it is told and
// records its own destruction.
class FakeGroupController : public AssociatedGroupController {
 public:
  explicit FakeGroupController(std::vector<std::string>* log) : log_(log) {}

  // Opens the base class's protected helper to the tests, as Associate does for the other one.
  ScopedInterfaceEndpointHandle MakeHandle(InterfaceId id) {
    return CreateScopedInterfaceEndpointHandle(id);
  }
  bool Associate(ScopedInterfaceEndpointHandle* handle_to_send, InterfaceId id) {
    return NotifyAssociation(handle_to_send, id);
  }

  InterfaceId AssociateInterface(ScopedInterfaceEndpointHandle) override {
    return kInvalidInterfaceId;
  }
  ScopedInterfaceEndpointHandle CreateLocalEndpointHandle(InterfaceId id) override {
    return MakeHandle(id);
  }
  void CloseEndpointHandle(InterfaceId, const base::Optional<DisconnectReason>&) override {}
  EndpointController* AttachEndpointClient(const ScopedInterfaceEndpointHandle&,
                                           InterfaceEndpointClient*,
                                           scoped_refptr<base::SingleThreadTaskRunner>) override {
    // Points into this controller, so it is valid only while some reference keeps the controller
    // alive.
    return &endpoint_controller_;
  }
  void DetachEndpointClient(const ScopedInterfaceEndpointHandle&) override {}
  void RaiseError() override {}

 private:
  // Private, so tests cannot delete the controller directly: the log entry marks the moment the
  // last reference is dropped.
  ~FakeGroupController() override { log_->push_back("controller"); }

  std::vector<std::string>* const log_;
  NullEndpointController endpoint_controller_;
};

class DestructionMarker {
 public:
  explicit DestructionMarker(std::vector<std::string>* log) : log_(log) {}
  ~DestructionMarker() { log_->push_back("getter"); }

 private:
  std::vector<std::string>* const log_;
};

// The unnamed marker argument ties the marker's life to the callback: base::Owned deletes it when
// the callback's bound state is destroyed.
AssociatedGroupController* ReturnController(AssociatedGroupController* controller,
                                            DestructionMarker*) {
  return controller;
}

class AssociatedGroupTest : public testing::Test {
 protected:
  InterfaceEndpointClient* MakeClient(ScopedInterfaceEndpointHandle handle) {
    clients_.push_back(std::make_unique<InterfaceEndpointClient>(
        std::move(handle), nullptr, nullptr, false, loop_.task_runner(), 0));
    return clients_.back().get();
  }

  // Members are destroyed in reverse order, so clients_ goes first, while the log and the loop
  // whose task runner the clients were given still exist.
  base::TestMessageLoop loop_;
  std::vector<std::string> log_;
  std::vector<std::unique_ptr<InterfaceEndpointClient>> clients_;
};

TEST_F(AssociatedGroupTest, DestructionReleasesTheControllerThenTheGetter) {
  scoped_refptr<FakeGroupController> controller(new FakeGroupController(&log_));
  {
    // Unretained keeps the getter from holding a reference, so the one the group caches decides
    // when the controller dies.
    AssociatedGroup group(base::Bind(&ReturnController, base::Unretained(controller.get()),
                                     base::Owned(new DestructionMarker(&log_))));
    EXPECT_EQ(controller.get(), group.GetController());
    controller = nullptr;  // the group's reference is the last
    EXPECT_TRUE(log_.empty());
  }
  EXPECT_EQ((std::vector<std::string>{"controller", "getter"}), log_);
}

TEST_F(AssociatedGroupTest, EmptyGroupHasNoControllerAndCopiesShareOne) {
  EXPECT_EQ(nullptr, AssociatedGroup().GetController());
  scoped_refptr<FakeGroupController> controller(new FakeGroupController(&log_));
  AssociatedGroup group(controller);
  AssociatedGroup copy(group);
  EXPECT_EQ(controller.get(), copy.GetController());
}

TEST_F(AssociatedGroupTest, ClientGroupFindsTheControllerOnceThePendingHandleIsAssociated) {
  scoped_refptr<FakeGroupController> controller(new FakeGroupController(&log_));
  ScopedInterfaceEndpointHandle kept;
  ScopedInterfaceEndpointHandle sent;
  ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&kept, &sent);
  InterfaceEndpointClient* client = MakeClient(std::move(kept));

  AssociatedGroup* group = client->associated_group();
  EXPECT_EQ(group, client->associated_group());
  // This null is not kept: the same group is asked again below and then finds the controller.
  EXPECT_EQ(nullptr, group->GetController());
  // Copied while unresolved, so it holds the getter but no controller.
  AssociatedGroup asked_too_early(*group);

  ASSERT_TRUE(controller->Associate(&sent, 3));
  // Runs the tasks queued so far, so that the client's end can learn of the association before the
  // group is asked.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(controller.get(), group->GetController());
  // Has to follow the GetController call above, which stores the reference that this copy shares.
  AssociatedGroup resolved(*group);

  clients_.clear();
  // The client is gone: a copy that never got the controller has none now,
  // and one that did keeps it.
  EXPECT_EQ(nullptr, asked_too_early.GetController());
  EXPECT_EQ(controller.get(), resolved.GetController());
}

TEST_F(AssociatedGroupTest, ClientReleasesItsGroupWhenDestroyed) {
  scoped_refptr<FakeGroupController> controller(new FakeGroupController(&log_));
  // This handle belongs to the controller from the start, so the group finds it without an
  // association step or a run of the loop.
  InterfaceEndpointClient* client = MakeClient(controller->MakeHandle(kMasterInterfaceId));
  EXPECT_EQ(controller.get(), client->associated_group()->GetController());
  // Someone besides the test holds a reference here; once the client is destroyed below, only the
  // test's own remains.
  EXPECT_FALSE(controller->HasOneRef());

  clients_.clear();
  EXPECT_TRUE(controller->HasOneRef());
}

}  // namespace
}  // namespace tether
