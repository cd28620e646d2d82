#ifndef MEDIA_AUDIO_MAC_VX_AV_FOUNDATION_DEVICE_OBSERVER_H_
#define MEDIA_AUDIO_MAC_VX_AV_FOUNDATION_DEVICE_OBSERVER_H_

#include <set>
#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/threading/thread_checker.h"

namespace media {

class ObservableCaptureDevice;

// Told of a change of a key path it observes.
class KeyValueObserver {
 public:
  virtual void ObserveValueForKeyPath(const std::string& key_path,
                                      ObservableCaptureDevice* object, void* context) = 0;

 protected:
  virtual ~KeyValueObserver() {}
};

// The little of a capture device that key-value observation needs.
class ObservableCaptureDevice : public base::RefCountedThreadSafe<ObservableCaptureDevice> {
 public:
  virtual void AddObserver(KeyValueObserver* observer, const std::string& key_path,
                           int options, void* context) = 0;
  virtual void RemoveObserver(KeyValueObserver* observer, const std::string& key_path) = 0;
  // Whether any observation is registered on the device.
  virtual bool HasObservers() const = 0;

 protected:
  friend class base::RefCountedThreadSafe<ObservableCaptureDevice>;
  virtual ~ObservableCaptureDevice() {}
};

// Watches capture devices' "suspended" and "connected" key paths: runs the
// callback when a device is suspended or resumed, and stops watching a
// device that was connected or disconnected. Used on one thread.
class VxAVFoundationDeviceObserver : public KeyValueObserver {
 public:
  explicit VxAVFoundationDeviceObserver(const base::Closure& callback);
  ~VxAVFoundationDeviceObserver() override;

  // Watching a device twice watches it once.
  void StartObserving(scoped_refptr<ObservableCaptureDevice> device);
  // The device must be watched.
  void StopObserving(ObservableCaptureDevice* device);
  // Observations stay; changes no longer run anything.
  void ClearOnDeviceChangedCallback();

  void ObserveValueForKeyPath(const std::string& key_path, ObservableCaptureDevice* object,
                              void* context) override;

 private:
  void RemoveObservers(ObservableCaptureDevice* device);

  base::Closure on_device_changed_callback_;
  std::set<scoped_refptr<ObservableCaptureDevice>> monitored_devices_;
  base::ThreadChecker main_thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(VxAVFoundationDeviceObserver);
};

}  // namespace media

#endif  // MEDIA_AUDIO_MAC_VX_AV_FOUNDATION_DEVICE_OBSERVER_H_
