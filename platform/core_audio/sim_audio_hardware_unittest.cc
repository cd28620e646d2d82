/*
 * Exercises the simulated CoreAudio objects, output units, audio queues and AudioFormat lookups
 * through their C calls, checking status codes, returned data and how often callbacks and
 * listeners ran. The fixture tests start from the standard set of devices, while the registry they
 * touch is process-wide and has to be put back afterwards. A unit is configured, initialised,
 * started, driven and stopped in that order; a queue is given buffers before it is started. No I/O
 * threads run here, so callbacks come from explicit RunIoCycle and PumpAudioQueue calls and from
 * stopping a queue, which makes exact counts possible.
 */
#include "platform/core_audio/sim_audio_hardware.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "gtest/gtest.h"
#include "platform/audio_toolbox/audio_toolbox.h"
#include "platform/audio_unit/audio_unit.h"

namespace {

// The defaults suit device-wide properties; stream and volume queries have to name a direction.
// The result is a temporary, so calls that take a pointer to an address need it stored in a named
// constant first.
AudioObjectPropertyAddress Address(AudioObjectPropertySelector selector,
                                   AudioObjectPropertyScope scope = kAudioObjectPropertyScopeGlobal,
                                   AudioObjectPropertyElement element = 0) {
  return {selector, scope, element};
}

// T must be exactly the type of the property, because its size is what the call is told the buffer
// holds: AudioDeviceID for a device, Float64 for a rate, CFStringRef for a UID.
template <typename T>
OSStatus Read(AudioObjectID object, const AudioObjectPropertyAddress& address, T* value) {
  UInt32 size = sizeof(T);
  return AudioObjectGetPropertyData(object, &address, 0, nullptr, &size, value);
}

class SimAudioHardwareTest : public testing::Test {
 protected:
  ScopedSimAudioHardware hardware_;
  // Refers into hardware_, so it must stay declared after it: members are initialised in
  // declaration order.
  const SimAudioHardware::StandardSet& set_ = hardware_.devices();
};

// A plain TEST, since the fixture would install devices. Reset wipes the process-wide registry, so
// the state is saved first and put back at the end for the tests that follow.
TEST(SimAudioHardwareEmptyTest, HasNoDevicesByDefault) {
  SimAudioHardware::State saved = SimAudioHardware::GetState();
  SimAudioHardware::Reset();
  // Neither 99 nor the size of 1 below is an expected answer, so the checks pass only if the calls
  // really write their results.
  AudioDeviceID device = 99;
  EXPECT_EQ(noErr, Read(kAudioObjectSystemObject,
                        Address(kAudioHardwarePropertyDefaultOutputDevice), &device));
  EXPECT_EQ(kAudioObjectUnknown, device);
  UInt32 size = 1;
  const AudioObjectPropertyAddress devices = Address(kAudioHardwarePropertyDevices);
  EXPECT_EQ(noErr,
            AudioObjectGetPropertyDataSize(kAudioObjectSystemObject, &devices, 0, nullptr, &size));
  // An empty device list is a successful answer of zero bytes, not an error.
  EXPECT_EQ(0u, size);
  SimAudioHardware::SetState(saved);
}

TEST_F(SimAudioHardwareTest, StandardSetAnswersItsProperties) {
  AudioDeviceID device = 0;
  ASSERT_EQ(noErr, Read(kAudioObjectSystemObject,
                        Address(kAudioHardwarePropertyDefaultInputDevice), &device));
  EXPECT_EQ(set_.input, device);

  UInt32 size = 0;
  const AudioObjectPropertyAddress input_streams =
      Address(kAudioDevicePropertyStreams, kAudioDevicePropertyScopeInput);
  const AudioObjectPropertyAddress output_streams =
      Address(kAudioDevicePropertyStreams, kAudioDevicePropertyScopeOutput);
  EXPECT_EQ(noErr, AudioObjectGetPropertyDataSize(set_.input, &input_streams, 0, nullptr, &size));
  // One stream takes one 4-byte AudioStreamID. The output side of this device has no streams,
  // which gives size 0 and still noErr.
  EXPECT_EQ(4u, size);
  EXPECT_EQ(noErr, AudioObjectGetPropertyDataSize(set_.input, &output_streams, 0, nullptr, &size));
  EXPECT_EQ(0u, size);

  // The UID arrives as a reference owned by the caller, hence the CFRelease further down.
  CFStringRef uid = nullptr;
  ASSERT_EQ(noErr, Read(set_.input, Address(kAudioDevicePropertyDeviceUID), &uid));
  char text[64];
  ASSERT_TRUE(CFStringGetCString(uid, text, sizeof(text), kCFStringEncodingUTF8));
  EXPECT_STREQ("sim-headset-input", text);

  // The UID translation finds the device; an unknown UID gives 0 and no error.
  for (const char* name : {"sim-headset-input", "nobody"}) {
    CFStringRef key = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
    AudioDeviceID found = 77;
    // The translation holds pointers to the key and to the result, so the answer lands in |found|
    // and not in the struct itself. Starting from 77 shows that an unknown UID writes
    // kAudioObjectUnknown instead of leaving the output alone.
    AudioValueTranslation translation = {&key, sizeof(key), &found, sizeof(found)};
    // The size is both input and output, and earlier calls have overwritten it, so it is set again
    // for each lookup.
    size = sizeof(translation);
    const AudioObjectPropertyAddress for_uid = Address(kAudioHardwarePropertyDeviceForUID);
    EXPECT_EQ(noErr, AudioObjectGetPropertyData(kAudioObjectSystemObject, &for_uid, 0, nullptr,
                                                &size, &translation));
    // strcmp is non-zero for every name but "nobody", so the known UID selects the input device.
    EXPECT_EQ(strcmp(name, "nobody") ? set_.input : kAudioObjectUnknown, found) << name;
    CFRelease(key);
  }
  CFRelease(uid);

  const AudioObjectPropertyAddress config =
      Address(kAudioDevicePropertyStreamConfiguration, kAudioDevicePropertyScopeInput);
  // An AudioBufferList varies in length with its number of buffers, so its size is asked for
  // before the storage is made.
  ASSERT_EQ(noErr, AudioObjectGetPropertyDataSize(set_.input, &config, 0, nullptr, &size));
  std::vector<uint8_t> bytes(size);
  ASSERT_EQ(noErr, AudioObjectGetPropertyData(set_.input, &config, 0, nullptr, &size,
                                              bytes.data()));
  const auto* list = reinterpret_cast<const AudioBufferList*>(bytes.data());
  // There is one buffer per stream: a single stereo stream is one buffer of two channels, not two
  // buffers of one.
  EXPECT_EQ(1u, list->mNumberBuffers);
  EXPECT_EQ(2u, list->mBuffers[0].mNumberChannels);
}

TEST_F(SimAudioHardwareTest, SettersCheckTheirValuesAndFireListeners) {
  struct Seen {
    int count = 0;
    AudioObjectPropertyAddress last = {};
  } seen;
  // The lambda captures nothing, so it converts to the plain function pointer the listener call
  // takes; its state travels through |data| instead.
  auto listener = [](AudioObjectID, UInt32 count, const AudioObjectPropertyAddress* addresses,
                     void* data) -> OSStatus {
    auto* s = static_cast<Seen*>(data);
    // Adds the number of changed addresses, not the number of calls, so several changes reported
    // together would all be counted.
    s->count += static_cast<int>(count);
    s->last = addresses[0];
    return noErr;
  };
  // Wildcards in all three fields match any change on the device, so a notification that should
  // not have been sent shows up in the count too.
  const AudioObjectPropertyAddress any = {kAudioObjectPropertySelectorWildcard,
                                          kAudioObjectPropertyScopeWildcard,
                                          kAudioObjectPropertyElementWildcard};
  ASSERT_EQ(noErr, AudioObjectAddPropertyListener(set_.input, &any, listener, &seen));

  const AudioObjectPropertyAddress fsiz = Address(kAudioDevicePropertyBufferFrameSize);
  // The standard devices accept 64 to 4096 frames, so 16 is refused and 128 is taken. The refused
  // write must not notify anybody.
  const UInt32 too_small = 16;
  const UInt32 fine = 128;
  EXPECT_NE(noErr, AudioObjectSetPropertyData(set_.input, &fsiz, 0, nullptr, sizeof(too_small),
                                              &too_small));
  EXPECT_EQ(0, seen.count);
  EXPECT_EQ(noErr, AudioObjectSetPropertyData(set_.input, &fsiz, 0, nullptr, sizeof(fine), &fine));
  EXPECT_EQ(1, seen.count);
  EXPECT_EQ(kAudioDevicePropertyBufferFrameSize, seen.last.mSelector);

  const AudioObjectPropertyAddress volume =
      Address(kAudioDevicePropertyVolumeScalar, kAudioDevicePropertyScopeInput);
  // The values lie below and above the range 0 to 1, and NaN is there because it compares false
  // with everything: a test for "less than 0 or greater than 1" alone would let it pass.
  for (Float32 bad : {-0.5f, 1.5f, __builtin_nanf("")}) {
    EXPECT_NE(noErr, AudioObjectSetPropertyData(set_.input, &volume, 0, nullptr, sizeof(bad),
                                                &bad));
  }
  // Still the one notification from the buffer size; the refused volumes added none.
  EXPECT_EQ(1, seen.count);

  ASSERT_EQ(noErr, AudioObjectRemovePropertyListener(set_.input, &any, listener, &seen));
  // The first removal took the registration away, so the same address, function and data no longer
  // match anything.
  EXPECT_NE(noErr, AudioObjectRemovePropertyListener(set_.input, &any, listener, &seen));
  // 44100 differs from the standard 48000, so this is a real change, and the count stays at 1 only
  // because the listener is gone.
  SimAudioHardware::SetNominalSampleRate(set_.input, 44100);
  EXPECT_EQ(1, seen.count);
}

TEST_F(SimAudioHardwareTest, InjectedErrorsFailTheirCallsOnly) {
  // The error is keyed by object and selector together, so reading the same property of the input
  // device still works.
  SimAudioHardware::InjectError(set_.output, kAudioDevicePropertyNominalSampleRate, -1);
  Float64 rate = 0;
  EXPECT_EQ(-1, Read(set_.output, Address(kAudioDevicePropertyNominalSampleRate), &rate));
  EXPECT_EQ(noErr, Read(set_.input, Address(kAudioDevicePropertyNominalSampleRate), &rate));
  EXPECT_EQ(48000.0, rate);
  const AudioObjectPropertyAddress nsrt = Address(kAudioDevicePropertyNominalSampleRate);
  // Only access to the value fails; the property still counts as present while the error is set.
  EXPECT_TRUE(AudioObjectHasProperty(set_.output, &nsrt));
  SimAudioHardware::ClearErrors();
  EXPECT_EQ(noErr, Read(set_.output, Address(kAudioDevicePropertyNominalSampleRate), &rate));
}

// Records the sample time of each cycle, which lets the test check the number and the order of
// calls at once. Two buffers are expected because the format is one buffer per channel: 512 frames
// make 2048 bytes in each. The checks are EXPECTs since a fatal gtest assertion cannot be used in
// a function that returns a value.
OSStatus CountingRender(void* data, AudioUnitRenderActionFlags*, const AudioTimeStamp* ts,
                        UInt32 bus, UInt32 frames, AudioBufferList* list) {
  auto* seen = static_cast<std::vector<Float64>*>(data);
  seen->push_back(ts->mSampleTime);
  EXPECT_EQ(0u, bus);
  EXPECT_EQ(2u, list->mNumberBuffers);
  EXPECT_EQ(frames * sizeof(float), list->mBuffers[1].mDataByteSize);
  return noErr;
}

TEST_F(SimAudioHardwareTest, OutputUnitRendersOnlyWhileStarted) {
  const AudioComponentDescription desc = {kAudioUnitType_Output, kAudioUnitSubType_HALOutput,
                                          kAudioUnitManufacturer_Apple, 0, 0};
  AudioComponent component = AudioComponentFindNext(nullptr, &desc);
  ASSERT_TRUE(component);
  AudioUnit unit = nullptr;
  ASSERT_EQ(noErr, AudioComponentInstanceNew(component, &unit));
  ASSERT_EQ(noErr, AudioUnitSetProperty(unit, kAudioOutputUnitProperty_CurrentDevice,
                                        kAudioUnitScope_Global, 0, &set_.output,
                                        sizeof(set_.output)));
  // Two channels of 32 bits with only 4 bytes per frame: the frame size counts a single channel,
  // so each channel has its own buffer.
  AudioStreamBasicDescription format = {48000, kAudioFormatLinearPCM, 0x29, 4, 1, 4, 2, 32, 0};
  ASSERT_EQ(noErr, AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat,
                                        kAudioUnitScope_Input, 0, &format, sizeof(format)));
  AudioStreamBasicDescription broken = format;
  // Three bytes cannot hold a 32-bit sample. The refused format must leave the earlier one in
  // force, which the buffer sizes seen by CountingRender confirm.
  broken.mBytesPerFrame = 3;
  EXPECT_EQ(kAudioUnitErr_FormatNotSupported,
            AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0,
                                 &broken, sizeof(broken)));
  std::vector<Float64> seen;
  // The unit keeps a pointer to |seen|, so the vector has to outlive the cycles run below.
  AURenderCallbackStruct callback = {&CountingRender, &seen};
  ASSERT_EQ(noErr, AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback,
                                        kAudioUnitScope_Input, 0, &callback, sizeof(callback)));
  EXPECT_NE(noErr, AudioOutputUnitStart(unit));  // not initialised
  ASSERT_EQ(noErr, AudioUnitInitialize(unit));
  // Initialised but not started, so the cycle is refused. Had it reached the callback, |seen|
  // would hold an additional 0 at the front.
  EXPECT_NE(noErr, RunIoCycle(unit, 512, 0, kAudioTimeStampSampleTimeValid));
  ASSERT_EQ(noErr, AudioOutputUnitStart(unit));
  EXPECT_EQ(noErr, RunIoCycle(unit, 512, 0, kAudioTimeStampSampleTimeValid));
  EXPECT_EQ(noErr, RunIoCycle(unit, 512, 512, kAudioTimeStampSampleTimeValid));
  // The second cycle starts 512 frames after the first, and its time reaches the callback
  // unchanged.
  EXPECT_EQ((std::vector<Float64>{0, 512}), seen);

  SimAudioHardware::InjectError(kSimAudioUnitObject, kSimCallStop, -7);
  // The injected status comes back as it is, and the unit must remain in a state where the next
  // stop succeeds.
  EXPECT_EQ(-7, AudioOutputUnitStop(unit));
  SimAudioHardware::ClearErrors();
  ASSERT_EQ(noErr, AudioOutputUnitStop(unit));
  EXPECT_NE(noErr, RunIoCycle(unit, 512, 1024, kAudioTimeStampSampleTimeValid));
  // The cycle refused after the stop did not call the callback, so only the two earlier times are
  // there.
  EXPECT_EQ(2u, seen.size());
  EXPECT_EQ(noErr, AudioComponentInstanceDispose(unit));
}

// State shared with CaptureInput, which needs the unit as well as the storage because it has to
// fetch the samples itself.
struct Capture {
  AudioUnit unit;
  std::vector<int16_t> samples;
  OSStatus result = noErr;
};

// An input callback is only told that data is ready: its buffer list is null, and it pulls the
// samples with AudioUnitRender, passing on the same time, bus and frame count. Returning the
// render status lets a failure reach whoever ran the cycle.
OSStatus CaptureInput(void* data, AudioUnitRenderActionFlags* flags, const AudioTimeStamp* ts,
                      UInt32 bus, UInt32 frames, AudioBufferList* io_data) {
  auto* capture = static_cast<Capture*>(data);
  EXPECT_FALSE(io_data);
  // Two interleaved samples per frame: 480 frames give 960 samples, or the 1920 bytes stated
  // below. The vector is resized before its data pointer is taken, since resizing may move the
  // storage.
  capture->samples.assign(frames * 2, 0);
  AudioBufferList list;
  list.mNumberBuffers = 1;
  list.mBuffers[0] = {2, static_cast<UInt32>(frames * 4), capture->samples.data()};
  capture->result = AudioUnitRender(capture->unit, flags, ts, bus, frames, &list);
  return capture->result;
}

TEST_F(SimAudioHardwareTest, InputUnitRendersAToneInTheClientFormat) {
  const AudioComponentDescription desc = {kAudioUnitType_Output, kAudioUnitSubType_HALOutput,
                                          kAudioUnitManufacturer_Apple, 0, 0};
  Capture capture;
  ASSERT_EQ(noErr, AudioComponentInstanceNew(AudioComponentFindNext(nullptr, &desc),
                                             &capture.unit));
  const UInt32 on = 1, off = 0;
  // On this kind of unit element 1 is the input side and element 0 the output side. Output is
  // switched off because the device chosen next has input streams only.
  AudioUnitSetProperty(capture.unit, kAudioOutputUnitProperty_EnableIO, kAudioUnitScope_Input, 1,
                       &on, sizeof(on));
  AudioUnitSetProperty(capture.unit, kAudioOutputUnitProperty_EnableIO, kAudioUnitScope_Output,
                       0, &off, sizeof(off));
  AudioUnitSetProperty(capture.unit, kAudioOutputUnitProperty_CurrentDevice,
                       kAudioUnitScope_Global, 0, &set_.input, sizeof(set_.input));
  AURenderCallbackStruct callback = {&CaptureInput, &capture};
  AudioUnitSetProperty(capture.unit, kAudioOutputUnitProperty_SetInputCallback,
                       kAudioUnitScope_Global, 0, &callback, sizeof(callback));
  AudioStreamBasicDescription format = {48000, kAudioFormatLinearPCM, 0xC, 4, 1, 4, 2, 16, 0};
  // The client's side of the input is the output scope of element 1. Four bytes per frame for two
  // 16-bit channels means interleaved samples, matching the single buffer in CaptureInput.
  ASSERT_EQ(noErr, AudioUnitSetProperty(capture.unit, kAudioUnitProperty_StreamFormat,
                                        kAudioUnitScope_Output, 1, &format, sizeof(format)));
  ASSERT_EQ(noErr, AudioUnitInitialize(capture.unit));
  ASSERT_EQ(noErr, AudioOutputUnitStart(capture.unit));
  EXPECT_EQ(noErr, RunIoCycle(capture.unit, 480, 0, kAudioTimeStampSampleTimeValid));
  int16_t peak = 0;
  for (int16_t s : capture.samples)
    peak = std::max<int16_t>(peak, s);
  // The capture buffer starts out as zeros, so a render that wrote nothing would leave the peak at
  // 0. The limit is a little under half of the 16-bit full scale.
  EXPECT_GT(peak, 15000);
  EXPECT_EQ(capture.samples[0], capture.samples[1]);  // both channels carry the tone

  SimAudioHardware::InjectError(kSimAudioUnitObject, kSimCallRender,
                                kAudioUnitErr_CannotDoInCurrentContext);
  // CaptureInput returns what AudioUnitRender gave it, and the cycle must report that same code.
  EXPECT_EQ(kAudioUnitErr_CannotDoInCurrentContext, RunIoCycle(capture.unit, 480, 960, 0));
  SimAudioHardware::ClearErrors();
  // The unit is still started here, so disposal has to work without a stop before it.
  EXPECT_EQ(noErr, AudioComponentInstanceDispose(capture.unit));
}

// Both vectors grow by one entry per callback, so equal indices belong to the same call.
struct QueueLog {
  std::vector<UInt32> sizes;
  std::vector<OSStatus> enqueue_results;
};

// Hands each buffer straight back, which keeps the queue supplied. The result is recorded, not
// checked, because a refusal is expected while the queue is stopping.
void QueueCallback(void* data, AudioQueueRef queue, AudioQueueBufferRef buffer,
                   const AudioTimeStamp*, UInt32, const AudioStreamPacketDescription*) {
  auto* log = static_cast<QueueLog*>(data);
  log->sizes.push_back(buffer->mAudioDataByteSize);
  log->enqueue_results.push_back(AudioQueueEnqueueBuffer(queue, buffer, 0, nullptr));
}

TEST_F(SimAudioHardwareTest, QueueCyclesItsBuffersAndResetsOnStop) {
  AudioStreamBasicDescription format = {48000, kAudioFormatLinearPCM, 0xC, 4, 1, 4, 2, 16, 0};
  QueueLog log;
  AudioQueueRef queue = nullptr;
  ASSERT_EQ(noErr, AudioQueueNewInput(&format, &QueueCallback, &log, nullptr,
                                      kCFRunLoopCommonModes, 0, &queue));
  for (int i = 0; i < 2; ++i) {
    AudioQueueBufferRef buffer;
    // 1920 bytes at 4 bytes per frame are 480 frames, or 10 ms at 48000 Hz.
    ASSERT_EQ(noErr, AudioQueueAllocateBuffer(queue, 1920, &buffer));
    ASSERT_EQ(noErr, AudioQueueEnqueueBuffer(queue, buffer, 0, nullptr));
  }
  // Both buffers are already enqueued, so it is the missing start that makes this false.
  EXPECT_FALSE(PumpAudioQueue(queue));  // not started
  ASSERT_EQ(noErr, AudioQueueStart(queue, nullptr));
  // Three cycles with two buffers succeed only if the callback's enqueue makes a buffer available
  // again.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(PumpAudioQueue(queue));
  ASSERT_EQ(noErr, AudioQueueStop(queue, true));
  // Three full buffers come from the pumps; the two empty ones are handed back by the stop, and
  // enqueueing them from the callback at that point is refused.
  EXPECT_EQ((std::vector<UInt32>{1920, 1920, 1920, 0, 0}), log.sizes);
  EXPECT_EQ((std::vector<OSStatus>{noErr, noErr, noErr, kAudioQueueErr_EnqueueDuringReset,
                                   kAudioQueueErr_EnqueueDuringReset}),
            log.enqueue_results);
  // The queue keeps its buffers for the next start.
  ASSERT_EQ(noErr, AudioQueueStart(queue, nullptr));
  EXPECT_TRUE(PumpAudioQueue(queue));
  EXPECT_EQ(noErr, AudioQueueDispose(queue, true));
}

TEST(AudioFormatTest, ExpandsTagsAndBitmaps) {
  // An empty label list marks a case that must fail. In a bitmap, bit n stands for label n + 1, so
  // 0x5, with bits 0 and 2 set, gives labels 1 and 3. The low 16 bits of a tag are its channel
  // count, 3 in the second case. The last two cases name no channels at all.
  struct {
    AudioFormatPropertyID property;
    UInt32 specifier;
    std::vector<AudioChannelLabel> labels;
  } cases[] = {
      {kAudioFormatProperty_ChannelLayoutForBitmap, 0x5, {1, 3}},
      {kAudioFormatProperty_ChannelLayoutForTag, (7u << 16) | 3, {1, 2, 3}},
      {kAudioFormatProperty_ChannelLayoutForTag, kAudioChannelLayoutTag_UseChannelBitmap, {}},
      {kAudioFormatProperty_ChannelLayoutForBitmap, 0, {}},
  };
  for (const auto& c : cases) {
    UInt32 size = 0;
    const OSStatus info = AudioFormatGetPropertyInfo(c.property, 4, &c.specifier, &size);
    if (c.labels.empty()) {
      EXPECT_NE(noErr, info) << c.specifier;
      continue;
    }
    ASSERT_EQ(noErr, info);
    // The layout ends in a variable number of descriptions, so the buffer takes the size reported
    // by the info call.
    std::vector<uint8_t> bytes(size);
    ASSERT_EQ(noErr, AudioFormatGetProperty(c.property, 4, &c.specifier, &size, bytes.data()));
    const auto* layout = reinterpret_cast<const AudioChannelLayout*>(bytes.data());
    // Fatal on purpose: the loop below would otherwise read descriptions that are not there.
    ASSERT_EQ(c.labels.size(), layout->mNumberChannelDescriptions);
    for (size_t i = 0; i < c.labels.size(); ++i)
      EXPECT_EQ(c.labels[i], layout->mChannelDescriptions[i].mChannelLabel);
  }
}

}  // namespace
