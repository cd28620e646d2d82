/*
 * Registers one observer for two key paths on each watched device and holds a reference to the
 * device until the watch ends. A change of "suspended" runs the callback, while a change of
 * "connected" ends the watch on that device. The set of watched devices and the registrations are
 * changed together, and each method checks that it runs on the one thread.
 */
#include "media/audio/mac/vx_av_foundation_device_observer.h"

#include "base/logging.h"

namespace media {

namespace {

const char kSuspended[] = "suspended";
const char kConnected[] = "connected";

}  // namespace

VxAVFoundationDeviceObserver::VxAVFoundationDeviceObserver(const base::Closure& callback) {
  CHECK(main_thread_checker_.CalledOnValidThread());
  CHECK(!callback.is_null());
  on_device_changed_callback_ = callback;
}

VxAVFoundationDeviceObserver::~VxAVFoundationDeviceObserver() {
  CHECK(main_thread_checker_.CalledOnValidThread());
  for (const scoped_refptr<ObservableCaptureDevice>& device : monitored_devices_)
    RemoveObservers(device.get());
}

void VxAVFoundationDeviceObserver::StartObserving(scoped_refptr<ObservableCaptureDevice> device) {
  CHECK(main_thread_checker_.CalledOnValidThread());
  CHECK(device);
  // Returning here keeps one pair of registrations per device, which is what RemoveObservers()
  // takes away.
  if (monitored_devices_.count(device))
    return;
  // The device is its own context, so ObserveValueForKeyPath() can cast it back. The pointer is
  // bare; the reference in the set keeps it valid.
  device->AddObserver(this, kSuspended, 0, device.get());
  device->AddObserver(this, kConnected, 0, device.get());
  monitored_devices_.insert(std::move(device));
}

void VxAVFoundationDeviceObserver::StopObserving(ObservableCaptureDevice* device) {
  CHECK(main_thread_checker_.CalledOnValidThread());
  CHECK(device);
  // Keeps the device alive while it may still be telling its observers.
  scoped_refptr<ObservableCaptureDevice> keep(device);
  auto found = monitored_devices_.find(keep);
  // Stopping a device that is not watched ends the process.
  CHECK(found != monitored_devices_.end());
  RemoveObservers(device);
  monitored_devices_.erase(found);
}

void VxAVFoundationDeviceObserver::ClearOnDeviceChangedCallback() {
  CHECK(main_thread_checker_.CalledOnValidThread());
  on_device_changed_callback_.Reset();
}

void VxAVFoundationDeviceObserver::RemoveObservers(ObservableCaptureDevice* device) {
  CHECK(main_thread_checker_.CalledOnValidThread());
  // A device with no observation left is not asked to drop any.
  if (!device->HasObservers())
    return;
  device->RemoveObserver(this, kSuspended);
  device->RemoveObserver(this, kConnected);
}

void VxAVFoundationDeviceObserver::ObserveValueForKeyPath(const std::string& key_path,
                                                          ObservableCaptureDevice* /*object*/,
                                                          void* context) {
  CHECK(main_thread_checker_.CalledOnValidThread());
  if (key_path == kSuspended) {
    // The callback is null after ClearOnDeviceChangedCallback(), though the observations go on.
    if (!on_device_changed_callback_.is_null())
      on_device_changed_callback_.Run();
  }
  if (key_path == kConnected)
    StopObserving(static_cast<ObservableCaptureDevice*>(context));
}

}  // namespace media
