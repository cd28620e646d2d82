/*
 * Drives the observer with a fake device that stores its registrations by key path and fires them
 * on request. Counters of added and removed registrations show whether each watch was set up and
 * undone in full.
 */
#include "media/audio/mac/vx_av_foundation_device_observer.h"

#include <map>
#include <utility>

#include "base/bind.h"
#include "gtest/gtest.h"

namespace media {

namespace {

class FakeCaptureDevice : public ObservableCaptureDevice {
 public:
  void AddObserver(KeyValueObserver* observer, const std::string& key_path, int options,
                   void* context) override {
    EXPECT_EQ(0, options);
    EXPECT_EQ(this, context);
    // A second registration for a key path replaces the first in the map but still raises the
    // count, so a duplicate shows up in |added|.
    observations_[key_path] = observer;
    ++added;
  }
  void RemoveObserver(KeyValueObserver*, const std::string& key_path) override {
    observations_.erase(key_path);
    ++removed;
  }
  bool HasObservers() const override { return !observations_.empty(); }

  // Tells the observer of |key_path|, if any.
  void Change(const std::string& key_path) {
    auto it = observations_.find(key_path);
    // A "connected" change erases this entry during the call, so |it| must not be used afterwards.
    // The key passed on is the caller's string, not the map's.
    if (it != observations_.end())
      it->second->ObserveValueForKeyPath(key_path, this, this);
  }

  int added = 0;
  int removed = 0;

 private:
  ~FakeCaptureDevice() override {}

  std::map<std::string, KeyValueObserver*> observations_;
};

}  // namespace

TEST(VxAVFoundationDeviceObserverTest, RunsOnSuspendAndStopsWatchingOnConnect) {
  int changes = 0;
  scoped_refptr<FakeCaptureDevice> device(new FakeCaptureDevice);
  VxAVFoundationDeviceObserver observer(base::Bind([](int* n) { ++*n; }, &changes));
  observer.StartObserving(device);
  observer.StartObserving(device);
  // Two, not four: one for each key path, as the second call returns early.
  EXPECT_EQ(2, device->added);

  device->Change("suspended");
  EXPECT_EQ(1, changes);
  observer.ClearOnDeviceChangedCallback();
  device->Change("suspended");
  EXPECT_EQ(1, changes);

  device->Change("connected");
  EXPECT_EQ(2, device->removed);
  EXPECT_FALSE(device->HasObservers());
  // Watching again is possible once it stopped.
  observer.StartObserving(device);
  observer.StopObserving(device.get());
  // Two removals from the "connected" change and two from this stop.
  EXPECT_EQ(4, device->removed);
}

TEST(VxAVFoundationDeviceObserverTest, DestructionRemovesEveryObservation) {
  scoped_refptr<FakeCaptureDevice> first(new FakeCaptureDevice);
  scoped_refptr<FakeCaptureDevice> second(new FakeCaptureDevice);
  {
    // The inner scope destroys the observer while the test still holds both devices and can read
    // their counters.
    VxAVFoundationDeviceObserver observer(base::Bind([] {}));
    observer.StartObserving(first);
    observer.StartObserving(second);
  }
  EXPECT_EQ(2, first->removed);
  EXPECT_EQ(2, second->removed);
}

}  // namespace media
