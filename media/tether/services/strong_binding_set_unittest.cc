/*
 * Tests how long a StrongBindingSet keeps its implementations, read from a static count of live
 * service objects. The fixture binds two of them to two client pointers. The tests then end
 * entries by destroying the set, dropping a pointer or removing an id, and also check an empty
 * request and a call that is answered.
 */
#include "media/tether/services/strong_binding_set.h"

#include <memory>
#include <string>

#include "base/logging.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "gtest/gtest.h"
#include "media/tether/interfaces/test_service.tetherm.h"
#include "tether/public/cpp/bindings/interface_ptr.h"

namespace media {

namespace {

// Well above the ids handed out here, which start at 0 and reach 2 at most.
constexpr size_t kInvalidBindingId = 100;

class TestServiceImpl : public service_manager::TestService {
 public:
  TestServiceImpl() { ++instance_count; }
  ~TestServiceImpl() override { --instance_count; }

  void Test(const std::string& test_string, const TestCallback& callback) override {
    DVLOG(1) << __func__ << ": " << test_string;
    callback.Run();
  }

  // Shared by the tests of one process, so each must leave it at 0: AddBindings expects exactly 1
  // after its first binding.
  static int instance_count;
};

int TestServiceImpl::instance_count = 0;

}  // namespace

class StrongBindingSetTest : public testing::Test {
 protected:
  StrongBindingSetTest()
      : bindings_(std::make_unique<StrongBindingSet<service_manager::TestService>>()) {}

  void AddBindings() {
    binding_id_1_ = bindings_->AddBinding(std::make_unique<TestServiceImpl>(),
                                          tether::MakeRequest(&service_1_));
    EXPECT_EQ(1, TestServiceImpl::instance_count);
    binding_id_2_ = bindings_->AddBinding(std::make_unique<TestServiceImpl>(),
                                          tether::MakeRequest(&service_2_));
    EXPECT_EQ(2, TestServiceImpl::instance_count);
  }

  service_manager::TestServicePtr service_1_;
  service_manager::TestServicePtr service_2_;
  size_t binding_id_1_ = 0;
  size_t binding_id_2_ = 0;
  std::unique_ptr<StrongBindingSet<service_manager::TestService>> bindings_;
  // Last, so it runs until idle and goes before the set and the pointers.
  base::TestMessageLoop message_loop_;
};

TEST_F(StrongBindingSetTest, AddBinding_Destruct) {
  AddBindings();
  // No loop has to run: the entries and their implementations are deleted before reset returns.
  bindings_.reset();
  EXPECT_EQ(0, TestServiceImpl::instance_count);
}

TEST_F(StrongBindingSetTest, AddBinding_ConnectionError) {
  AddBindings();
  service_1_.reset();
  // Dropping the pointer only closes the client's end; the set learns of it from the loop, so the
  // count falls after this run.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, TestServiceImpl::instance_count);
  service_2_.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, TestServiceImpl::instance_count);
}

TEST_F(StrongBindingSetTest, AddBinding_RemoveBinding) {
  AddBindings();
  EXPECT_TRUE(bindings_->RemoveBinding(binding_id_1_));
  EXPECT_EQ(1, TestServiceImpl::instance_count);
  // An id never issued and one already removed both give false and leave the other entry alone.
  EXPECT_FALSE(bindings_->RemoveBinding(kInvalidBindingId));
  EXPECT_FALSE(bindings_->RemoveBinding(binding_id_1_));
  EXPECT_EQ(1, TestServiceImpl::instance_count);
  EXPECT_TRUE(bindings_->RemoveBinding(binding_id_2_));
  EXPECT_EQ(0, TestServiceImpl::instance_count);
}

TEST_F(StrongBindingSetTest, InvalidRequestBindsNothing) {
  AddBindings();
  // The empty request still uses up an id: 0 and 1 are taken, so it gets 2.
  const size_t id = bindings_->AddBinding(std::make_unique<TestServiceImpl>(),
                                          service_manager::TestServiceRequest());
  EXPECT_EQ(binding_id_2_ + 1, id);
  EXPECT_EQ(2, TestServiceImpl::instance_count);
  EXPECT_FALSE(bindings_->RemoveBinding(id));
}

TEST_F(StrongBindingSetTest, BoundImplementationsAnswerCalls) {
  AddBindings();
  bool answered = false;
  base::RunLoop run_loop;
  service_2_->Test("ping", base::Bind(
                               [](bool* answered, base::RunLoop* run_loop) {
                                 *answered = true;
                                 run_loop->Quit();
                               },
                               &answered, &run_loop));
  // Returns once the reply calls Quit, so the locals the callback points to are still alive when
  // it runs.
  run_loop.Run();
  EXPECT_TRUE(answered);
}

}  // namespace media
