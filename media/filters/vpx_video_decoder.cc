/*
 * Decodes VP9, and VP8 with alpha, through libvpx into VideoFrames. Initialize() builds the libvpx
 * contexts; each Decode() then goes through DecodeBuffer() to VpxDecode(), which decodes the
 * picture, then its alpha, and turns both into one frame. VP9 frames point straight into buffers
 * of a reference-counted MemoryPool shared by libvpx and the living frames, while VP8 frames are
 * copies. VP9 streams of 1024 or more coded pixels in width decode on one background thread shared
 * by all such decoders. Reset() and CloseDecoder() therefore wait for that thread before they
 * touch the state or the contexts its tasks use.
 */
#include "media/filters/vpx_video_decoder.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/command_line.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/metrics/histogram_macros.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/string_number_conversions.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/sys_info.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_dump_manager.h"
#include "base/trace_event/memory_dump_provider.h"
#include "base/trace_event/process_memory_dump.h"
#include "base/trace_event/trace_event.h"
#include "libyuv.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_switches.h"
#include "media/base/timestamp_constants.h"
#include "ui/gfx/color_space.h"

extern "C" {
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_frame_buffer.h>
}

namespace media {

namespace {

// libvpx's threads beyond this add nothing.
const int kMaxDecodeThreads = 16;

// Wide VP9 streams decode off the caller's thread, with more threads.
const int kOffloadWidth = 1024;
// Both limits are inclusive and compared with the coded width: 2047 gets 4 threads and 2048 gets
// 8. Only kOffloadWidth decides whether decoding leaves the caller's thread.
const int kWideWidth = 2048;

// Read when the last user leaves, so a changed value affects later releases, not a shutdown
// already posted.
base::TimeDelta g_offload_shutdown_delay = base::TimeDelta::FromSeconds(5);

// One background thread for every decoder of a wide VP9 stream, started on
// first demand and stopped a grace period after its last user leaves.
class VpxOffloadThread {
 public:
  VpxOffloadThread() : offload_thread_users_(0), offload_thread_("VpxOffloadThread") {}

  // Pair each call with one WaitForOutstandingTasksAndReleaseOffloadThread(). The count rises
  // under the lock that ShutdownOffloadThread() also takes, so a shutdown still pending finds a
  // user and leaves the thread alone.
  scoped_refptr<base::SingleThreadTaskRunner> RequestOffloadThread() {
    base::AutoLock auto_lock(lock_);
    ++offload_thread_users_;
    // The thread may still be running for another decoder, or through the grace period after the
    // last one.
    if (!offload_thread_.IsRunning())
      offload_thread_.Start();
    return offload_thread_.task_runner();
  }

  // On return every task posted to the thread before has run.
  void WaitForOutstandingTasks() {
    // The runner is copied under the lock but waited on outside it, so other decoders can request
    // or release the thread while this one blocks.
    scoped_refptr<base::SingleThreadTaskRunner> task_runner;
    {
      base::AutoLock auto_lock(lock_);
      DCHECK_GT(offload_thread_users_, 0);
      task_runner = offload_thread_.task_runner();
    }
    // Without a runner there is no thread to signal the event, and the wait below would never end.
    if (!task_runner)
      return;
    // The event lives on this stack, which Unretained allows because Wait() returns only after the
    // signal. Never call this on the offload thread itself: the signal would queue behind the
    // blocked caller. The thread is shared, so the wait also covers other decoders' earlier tasks.
    base::WaitableEvent waiter(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                               base::WaitableEvent::InitialState::NOT_SIGNALED);
    task_runner->PostTask(
        FROM_HERE, base::Bind(&base::WaitableEvent::Signal, base::Unretained(&waiter)));
    waiter.Wait();
  }

  // Waits first and gives up its use afterwards, so the thread cannot be stopped while this
  // decoder's tasks are still queued.
  void WaitForOutstandingTasksAndReleaseOffloadThread() {
    WaitForOutstandingTasks();
    base::AutoLock auto_lock(lock_);
    DCHECK_GT(offload_thread_users_, 0);
    if (--offload_thread_users_ != 0)
      return;
    // Decoders come and go around seeks and config changes: keep the thread
    // for a while instead of restarting it each time. The caller's thread
    // may have no loop (a test body without one): then stop at once.
    if (base::ThreadTaskRunnerHandle::IsSet()) {
      // Unretained holds because GetOffloadThread() never deletes the object. With the default
      // delay, a release at 0 s followed by a new request at 2 s leaves this task to find one user
      // at 5 s and do nothing.
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE,
          base::Bind(&VpxOffloadThread::ShutdownOffloadThread, base::Unretained(this)),
          g_offload_shutdown_delay);
    }
  }

  // Also true during the grace period, when no decoder uses the thread any more.
  bool IsRunning() {
    base::AutoLock auto_lock(lock_);
    return offload_thread_.IsRunning();
  }

 private:
  // Stop() joins the thread with lock_ held, so a request arriving meanwhile blocks until the
  // thread is down and then starts it afresh. Tasks run on the thread must not take this lock, or
  // the join would deadlock.
  void ShutdownOffloadThread() {
    base::AutoLock auto_lock(lock_);
    // A decoder may have asked for the thread again meanwhile.
    if (offload_thread_users_ == 0)
      offload_thread_.Stop();
  }

  // Guards the user count together with starting and stopping the thread, so that the two cannot
  // disagree.
  base::Lock lock_;
  int offload_thread_users_;
  base::Thread offload_thread_;

  DISALLOW_COPY_AND_ASSIGN(VpxOffloadThread);
};

// Created on first call and never deleted, so delayed shutdown tasks can hold a bare pointer to
// it.
VpxOffloadThread* GetOffloadThread() {
  static VpxOffloadThread* thread = new VpxOffloadThread();
  return thread;
}

}  // namespace

// static
int VpxVideoDecoder::GetThreadCount(const VideoDecoderConfig& config) {
  int decode_threads = 2;

  // A number on the command line overrides the choice by width and is not capped by the processor
  // count, only clamped to 0..kMaxDecodeThreads: 32 gives 16 and -3 gives 0.
  const base::CommandLine* cmd_line = base::CommandLine::ForCurrentProcess();
  const std::string threads(cmd_line->GetSwitchValueASCII(switches::kVideoThreads));
  if (!threads.empty() && base::StringToInt(threads, &decode_threads))
    return std::min(std::max(decode_threads, 0), kMaxDecodeThreads);

  // VP8 and narrow VP9 keep the default of 2. A VP9 stream 1920 wide asks for 4, which the cap
  // below cuts to 2 on a machine with two processors.
  if (config.codec() == kCodecVP9) {
    if (config.coded_size().width() >= kWideWidth)
      decode_threads = 8;
    else if (config.coded_size().width() >= kOffloadWidth)
      decode_threads = 4;
  }
  return std::min(decode_threads, base::SysInfo::NumberOfProcessors());
}

namespace {

// Returns a context the caller owns and must pass to DestroyContext(), or null if libvpx refuses
// the configuration. The main and the alpha stream each get their own context, set up with the
// same size and thread count.
vpx_codec_ctx* InitializeVpxContext(const VideoDecoderConfig& config) {
  vpx_codec_ctx* context = new vpx_codec_ctx;
  vpx_codec_dec_cfg_t vpx_config = {};
  vpx_config.w = config.coded_size().width();
  vpx_config.h = config.coded_size().height();
  vpx_config.threads = VpxVideoDecoder::GetThreadCount(config);

  const vpx_codec_err_t status = vpx_codec_dec_init(
      context, config.codec() == kCodecVP9 ? vpx_codec_vp9_dx() : vpx_codec_vp8_dx(),
      &vpx_config, 0 /* flags */);
  if (status == VPX_CODEC_OK)
    return context;

  // The message is read through the context, so it must be logged before the delete.
  DLOG(ERROR) << "vpx_codec_dec_init() failed: " << vpx_codec_error(context);
  delete context;
  return nullptr;
}

// Takes the address of the pointer so that it can clear it: a second call, or one for a context
// never made, does nothing. vpx_codec_destroy() frees what the context holds, and the delete frees
// the struct itself.
void DestroyContext(vpx_codec_ctx** context) {
  if (!*context)
    return;
  vpx_codec_destroy(*context);
  delete *context;
  *context = nullptr;
}

}  // namespace

// Returns a buffer whose ref_cnt is still 0. The caller must raise the count before it lets go of
// lock_, or the next call could hand out the same buffer.
VpxVideoDecoder::MemoryPool::VP9FrameBuffer* VpxVideoDecoder::MemoryPool::GetFreeFrameBuffer(
    size_t min_size) {
  lock_.AssertAcquired();
  VP9FrameBuffer* free_buffer = nullptr;
  for (const auto& buffer : frame_buffers_) {
    if (buffer->ref_cnt == 0) {
      free_buffer = buffer.get();
      break;
    }
  }
  if (!free_buffer) {
    // Each buffer is a separate heap object, so the pointers held by libvpx and by frames stay
    // valid when the vector grows.
    frame_buffers_.push_back(std::unique_ptr<VP9FrameBuffer>(new VP9FrameBuffer()));
    free_buffer = frame_buffers_.back().get();
  }
  // Only a free buffer is ever resized, so no frame points into it.
  if (free_buffer->data.size() < min_size)
    free_buffer->data.resize(min_size);
  return free_buffer;
}

// static
int32_t VpxVideoDecoder::MemoryPool::GetVP9FrameBuffer(void* user_priv,
                                                       size_t min_size,
                                                       vpx_codec_frame_buffer* fb) {
  DCHECK(user_priv);
  DCHECK(fb);
  // The pool that ConfigureDecoder() registered with libvpx comes back here as user_priv.
  MemoryPool* memory_pool = static_cast<MemoryPool*>(user_priv);
  base::AutoLock auto_lock(memory_pool->lock_);
  VP9FrameBuffer* fb_to_use = memory_pool->GetFreeFrameBuffer(min_size);
  if (!fb_to_use)
    return -1;

  // Reports the whole buffer, which may exceed the request: one that grew to 3000 bytes earlier
  // serves a request for 2000 and reports 3000.
  fb->data = fb_to_use->data.data();
  fb->size = fb_to_use->data.size();
  // This reference is libvpx's own, given back in ReleaseVP9FrameBuffer().
  ++fb_to_use->ref_cnt;

  // libvpx returns this pointer on release and also as fb_priv of the decoded image, which is how
  // a frame finds its buffer.
  fb->priv = static_cast<void*>(fb_to_use);
  return 0;
}

// static
int32_t VpxVideoDecoder::MemoryPool::ReleaseVP9FrameBuffer(void* user_priv,
                                                           vpx_codec_frame_buffer* fb) {
  DCHECK(user_priv);
  DCHECK(fb);
  // Without priv there is no buffer to give back; a nonzero result tells libvpx that the call
  // failed.
  if (!fb->priv)
    return -1;

  MemoryPool* memory_pool = static_cast<MemoryPool*>(user_priv);
  base::AutoLock auto_lock(memory_pool->lock_);
  VP9FrameBuffer* frame_buffer = static_cast<VP9FrameBuffer*>(fb->priv);
  DCHECK_GT(frame_buffer->ref_cnt, 0u);
  // The buffer becomes free only when the frames are done with it too. Typically the count goes to
  // 1 when libvpx takes it, 2 when a frame wraps it, 1 here and 0 when the frame is destroyed; the
  // last two may swap.
  --frame_buffer->ref_cnt;
  return 0;
}

// Takes a reference for one VideoFrame at once, not when the closure runs, so the closure must run
// exactly once; dropped unrun, it would keep the buffer taken for good. Binding |this| keeps the
// pool, and with it the buffer, alive after the decoder has closed.
base::Closure VpxVideoDecoder::MemoryPool::CreateFrameCallback(void* fb_priv) {
  VP9FrameBuffer* frame_buffer = static_cast<VP9FrameBuffer*>(fb_priv);
  {
    base::AutoLock auto_lock(lock_);
    ++frame_buffer->ref_cnt;
  }
  // The lock makes the release safe on whatever thread drops the frame, so
  // it needs no hop back to the decoding thread (which may be gone by then).
  return base::Bind(&MemoryPool::OnVideoFrameDestroyed, this, frame_buffer);
}

// The alpha bytes live beside the picture's own in one buffer, so a single ref_cnt covers both. A
// VP9 picture with alpha calls this twice, first to fill the plane and then to wrap it; the second
// call passes the same size, so nothing moves and the filled bytes come back.
uint8_t* VpxVideoDecoder::MemoryPool::GetAlphaData(void* fb_priv, size_t size) {
  base::AutoLock auto_lock(lock_);
  VP9FrameBuffer* frame_buffer = static_cast<VP9FrameBuffer*>(fb_priv);
  if (frame_buffer->alpha_data.size() < size)
    frame_buffer->alpha_data.resize(size);
  return frame_buffer->alpha_data.data();
}

bool VpxVideoDecoder::MemoryPool::OnMemoryDump(const base::trace_event::MemoryDumpArgs& /* args */,
                                               base::trace_event::ProcessMemoryDump* pmd) {
  base::trace_event::MemoryAllocatorDump* memory_dump =
      pmd->CreateAllocatorDump("media/vpx/memory_pool");
  base::trace_event::MemoryAllocatorDump* used_memory_dump =
      pmd->CreateAllocatorDump("media/vpx/memory_pool/used");

  // The pool's memory comes from the system allocator; declaring it a suballocation keeps it from
  // being counted twice.
  pmd->AddSuballocation(memory_dump->guid(),
                        base::trace_event::MemoryDumpManager::kSystemAllocatorPoolName);
  uint64_t bytes_used = 0;
  uint64_t bytes_reserved = 0;
  {
    base::AutoLock auto_lock(lock_);
    // The offload thread may be taking buffers during a dump, hence the lock. With two buffers of
    // 3000 bytes, one of them referenced, 6000 are reserved and 3000 used.
    for (const auto& frame_buffer : frame_buffers_) {
      if (frame_buffer->ref_cnt)
        bytes_used += frame_buffer->data.size();
      bytes_reserved += frame_buffer->data.size();
    }
  }

  memory_dump->AddScalar(base::trace_event::MemoryAllocatorDump::kNameSize,
                         base::trace_event::MemoryAllocatorDump::kUnitsBytes, bytes_reserved);
  used_memory_dump->AddScalar(base::trace_event::MemoryAllocatorDump::kNameSize,
                              base::trace_event::MemoryAllocatorDump::kUnitsBytes, bytes_used);
  return true;
}

// Gives back the reference taken in CreateFrameCallback(). The memory stays in the pool for the
// next GetFreeFrameBuffer().
void VpxVideoDecoder::MemoryPool::OnVideoFrameDestroyed(VP9FrameBuffer* frame_buffer) {
  base::AutoLock auto_lock(lock_);
  DCHECK_GT(frame_buffer->ref_cnt, 0u);
  --frame_buffer->ref_cnt;
}

VpxVideoDecoder::VpxVideoDecoder()
    : state_(kUninitialized), vpx_codec_(nullptr), vpx_codec_alpha_(nullptr) {
  // The decoder may be built on one thread and used on another; the checker binds to the thread of
  // the first checked call.
  thread_checker_.DetachFromThread();
}

// Must run on the decoder's own thread. CloseDecoder() waits for the offloaded tasks, which hold
// an unretained |this|.
VpxVideoDecoder::~VpxVideoDecoder() {
  DCHECK(thread_checker_.CalledOnValidThread());
  CloseDecoder();
  DCHECK(!offload_task_runner_);
}

// static
void VpxVideoDecoder::SetOffloadThreadShutdownDelayForTesting(base::TimeDelta delay) {
  g_offload_shutdown_delay = delay;
}

// static
bool VpxVideoDecoder::IsOffloadThreadRunningForTesting() {
  return GetOffloadThread()->IsRunning();
}

std::string VpxVideoDecoder::GetDisplayName() const {
  return "VpxVideoDecoder";
}

void VpxVideoDecoder::Initialize(const VideoDecoderConfig& config,
                                 bool /* low_delay */,
                                 CdmContext* /* cdm_context */,
                                 const InitCB& init_cb,
                                 const OutputCB& output_cb) {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Bound to the current loop, the callback is posted and so never runs inside Initialize().
  InitCB bound_init_cb = BindToCurrentLoop(init_cb);

  // A config from a file or a client: refused, never asserted.
  if (!config.IsValidConfig() || config.is_encrypted() || !ConfigureDecoder(config)) {
    bound_init_cb.Run(false);
    return;
  }

  // These members are set only after ConfigureDecoder(), which picks the offload thread that the
  // choice of output_cb_ depends on. It has also waited for the tasks of any earlier
  // configuration, so none of them reads these members while they change.
  config_ = config;
  state_ = kNormal;
  // Frames decoded on the offload thread must reach the caller's thread.
  output_cb_ = offload_task_runner_ ? BindToCurrentLoop(output_cb) : output_cb;
  bound_init_cb.Run(true);
}

void VpxVideoDecoder::Decode(const scoped_refptr<DecoderBuffer>& buffer,
                             const DecodeCB& decode_cb) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!decode_cb.is_null());

  // Lets the offload thread report the status on the caller's loop, and keeps the callback from
  // running inside Decode() when there is no offloading.
  DecodeCB bound_decode_cb = BindToCurrentLoop(decode_cb);
  if (!buffer) {
    bound_decode_cb.Run(DecodeStatus::DECODE_ERROR);
    return;
  }

  // The single thread runs tasks in the order posted, so libvpx gets the buffers in decode order.
  if (offload_task_runner_) {
    // Closing and resetting wait for these tasks, so |this| outlives them.
    offload_task_runner_->PostTask(FROM_HERE, base::Bind(&VpxVideoDecoder::DecodeBuffer,
                                                         base::Unretained(this), buffer,
                                                         bound_decode_cb));
  } else {
    DecodeBuffer(buffer, bound_decode_cb);
  }
}

// The wait must precede the change of state_, which DecodeBuffer() reads and writes on the offload
// thread. By then every earlier decode has posted its callback to this loop, so |closure|, posted
// last, runs after them. A finished or failed decoder returns to kNormal with its libvpx contexts
// untouched.
void VpxVideoDecoder::Reset(const base::Closure& closure) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (offload_task_runner_)
    GetOffloadThread()->WaitForOutstandingTasks();

  // Before a successful Initialize there is nothing to reset.
  if (state_ != kUninitialized)
    state_ = kNormal;
  base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, closure);
}

// Runs on the offload thread if there is one, otherwise inside Decode(). Every path runs the
// callback exactly once.
void VpxVideoDecoder::DecodeBuffer(const scoped_refptr<DecoderBuffer>& buffer,
                                   const DecodeCB& bound_decode_cb) {
  // A decode before a successful Initialize is the caller's mistake; it
  // must not end the process.
  if (state_ == kUninitialized || state_ == kError) {
    bound_decode_cb.Run(DecodeStatus::DECODE_ERROR);
    return;
  }

  // After the end of stream, further buffers are acknowledged but not decoded until Reset().
  if (state_ == kDecodeFinished) {
    bound_decode_cb.Run(DecodeStatus::OK);
    return;
  }

  // Nothing needs flushing here: VpxDecode() collects a picture in the same call that feeds its
  // data.
  if (state_ == kNormal && buffer->end_of_stream()) {
    state_ = kDecodeFinished;
    bound_decode_cb.Run(DecodeStatus::OK);
    return;
  }

  scoped_refptr<VideoFrame> video_frame;
  bool decoded;
  if (config_.codec() == kCodecVP9) {
    // The measured time includes the alpha stream and the making of the frame, and failed decodes
    // are recorded as well.
    const base::TimeTicks start = base::TimeTicks::Now();
    decoded = VpxDecode(buffer, &video_frame);
    UMA_HISTOGRAM_CUSTOM_TIMES("Media.VpxVideoDecoder.Vp9DecodeTime",
                               base::TimeTicks::Now() - start,
                               base::TimeDelta::FromMilliseconds(1),
                               base::TimeDelta::FromSeconds(10), 50);
  } else {
    decoded = VpxDecode(buffer, &video_frame);
  }

  // The error sticks: later buffers are refused until Reset() or a new successful Initialize().
  if (!decoded) {
    state_ = kError;
    bound_decode_cb.Run(DecodeStatus::DECODE_ERROR);
    return;
  }

  // The frame is posted before the status, so the client sees it first. A
  // buffer marked for whole discard (before an MP4 edit) was decoded only
  // for its references.
  if (video_frame && buffer->discard_padding().first != kInfiniteDuration)
    output_cb_.Run(video_frame);
  bound_decode_cb.Run(DecodeStatus::OK);
}

bool VpxVideoDecoder::ConfigureDecoder(const VideoDecoderConfig& config) {
  if (config.codec() != kCodecVP8 && config.codec() != kCodecVP9)
    return false;

  // VP8 without alpha is the FFmpeg decoder's.
  if (config.codec() == kCodecVP8 && config.format() != PIXEL_FORMAT_YV12A)
    return false;

  // Releases the contexts, pool and thread use of an earlier configuration, whose pointers are
  // overwritten below. If a later step fails, what was built so far stays in the members until the
  // next CloseDecoder().
  CloseDecoder();

  vpx_codec_ = InitializeVpxContext(config);
  if (!vpx_codec_)
    return false;

  if (config.codec() == kCodecVP9) {
    if (!(vpx_codec_get_caps(vpx_codec_->iface) & VPX_CODEC_CAP_EXTERNAL_FRAME_BUFFER)) {
      DLOG(ERROR) << "libvpx offers no external frame buffers for VP9.";
      return false;
    }

    // Adds one use of the shared thread, which CloseDecoder() gives back because
    // offload_task_runner_ is then set.
    if (config.coded_size().width() >= kOffloadWidth)
      offload_task_runner_ = GetOffloadThread()->RequestOffloadThread();

    DCHECK(!memory_pool_);
    memory_pool_ = new MemoryPool();
    base::trace_event::MemoryDumpManager::GetInstance()->RegisterDumpProvider(
        memory_pool_.get(), "VpxVideoDecoder", base::ThreadTaskRunnerHandle::Get());
    // Must come before the first decode, as libvpx then starts to take buffers. It keeps only a
    // bare pointer to the pool, so the pool must outlive the context. A nonzero result is an
    // error.
    if (vpx_codec_set_frame_buffer_functions(vpx_codec_, &MemoryPool::GetVP9FrameBuffer,
                                             &MemoryPool::ReleaseVP9FrameBuffer,
                                             memory_pool_.get())) {
      DLOG(ERROR) << "Failed to configure external buffers. " << vpx_codec_error(vpx_codec_);
      return false;
    }
  }

  if (config.format() != PIXEL_FORMAT_YV12A)
    return true;

  // The alpha context gets no external buffers: its pictures stay in libvpx's own memory and have
  // to be copied out.
  vpx_codec_alpha_ = InitializeVpxContext(config);
  return !!vpx_codec_alpha_;
}

// The order matters: first wait for the tasks that use the contexts, then destroy the main
// context, which still calls into the pool, and only then drop the pool. Calling it on a closed
// decoder does nothing.
void VpxVideoDecoder::CloseDecoder() {
  if (offload_task_runner_) {
    GetOffloadThread()->WaitForOutstandingTasksAndReleaseOffloadThread();
    offload_task_runner_ = nullptr;
  }

  if (vpx_codec_) {
    // Destroying the context releases its buffers into the pool.
    DestroyContext(&vpx_codec_);
    if (memory_pool_) {
      base::trace_event::MemoryDumpManager::GetInstance()->UnregisterDumpProvider(
          memory_pool_.get());
    }
  }
  // Frames still alive keep the pool.
  memory_pool_ = nullptr;

  DestroyContext(&vpx_codec_alpha_);
}

bool VpxVideoDecoder::VpxDecode(const scoped_refptr<DecoderBuffer>& buffer,
                                scoped_refptr<VideoFrame>* video_frame) {
  DCHECK(video_frame);
  DCHECK(!buffer->end_of_stream());

  int64_t timestamp = buffer->timestamp().InMicroseconds();
  // The address of the local serves as a tag for this call; libvpx hands it back with the picture.
  void* user_priv = reinterpret_cast<void*>(&timestamp);
  {
    TRACE_EVENT1("media", "vpx_codec_decode", "timestamp", timestamp);
    const vpx_codec_err_t status =
        vpx_codec_decode(vpx_codec_, buffer->data(), static_cast<unsigned int>(buffer->data_size()),
                         user_priv, 0);
    if (status != VPX_CODEC_OK) {
      DLOG(ERROR) << "vpx_codec_decode() error: " << vpx_codec_err_to_string(status);
      return false;
    }
  }

  // Gets pointer to decoded data.
  vpx_codec_iter_t iter = nullptr;
  // At most one picture is taken per buffer. It belongs to libvpx, so it has to be wrapped or
  // copied before the next decode.
  const vpx_image_t* vpx_image = vpx_codec_get_frame(vpx_codec_, &iter);
  if (!vpx_image) {
    *video_frame = nullptr;
    // Data that yields no picture to show, such as a hidden reference frame, is a success without
    // a frame.
    return true;
  }

  // Compares addresses, not times: a picture with another tag was not made from this buffer, and
  // |timestamp| would be wrong for it.
  if (vpx_image->user_priv != user_priv) {
    DLOG(ERROR) << "Invalid output timestamp.";
    return false;
  }

  // Stays null when the buffer carries no alpha; the frame is then made without an alpha plane.
  const vpx_image_t* vpx_image_alpha = nullptr;
  const AlphaDecodeStatus alpha_decode_status =
      DecodeAlphaPlane(vpx_image, &vpx_image_alpha, buffer);
  if (alpha_decode_status == kAlphaPlaneError)
    return false;
  // The alpha stream gave no picture for this buffer, so the colour picture is dropped rather than
  // shown opaque. Decoding goes on.
  if (alpha_decode_status == kNoAlphaPlaneData) {
    *video_frame = nullptr;
    return true;
  }

  if (!CopyVpxImageToVideoFrame(vpx_image, vpx_image_alpha, video_frame))
    return false;

  // For VP8 the alpha plane exists only once the frame has been created, so it is filled here. For
  // VP9, DecodeAlphaPlane() has already put it into the pool buffer.
  if (vpx_image_alpha && config_.codec() == kCodecVP8) {
    libyuv::CopyPlane(vpx_image_alpha->planes[VPX_PLANE_Y], vpx_image_alpha->stride[VPX_PLANE_Y],
                      (*video_frame)->visible_data(VideoFrame::kAPlane),
                      (*video_frame)->stride(VideoFrame::kAPlane),
                      (*video_frame)->visible_rect().width(),
                      (*video_frame)->visible_rect().height());
  }

  (*video_frame)->set_timestamp(base::TimeDelta::FromMicroseconds(timestamp));

  // Default to the configuration's colour space unless the bitstream says.
  ColorSpace color_space = config_.color_space();
  if (vpx_image->cs == VPX_CS_BT_709)
    color_space = COLOR_SPACE_HD_REC709;
  else if (vpx_image->cs == VPX_CS_BT_601 || vpx_image->cs == VPX_CS_SMPTE_170)
    color_space = COLOR_SPACE_SD_REC601;
  (*video_frame)->metadata()->SetInteger(VideoFrameMetadata::COLOR_SPACE, color_space);

  // Only an sRGB picture holds G, B and R planes, whatever the container
  // says; a config that calls them otherwise would have them painted in
  // false colours, so it is taken only where it agrees.
  const bool rgb_planes = vpx_image->cs == VPX_CS_SRGB;
  // For an sRGB picture and a config with a BT.709 matrix, the two sides are true and false, so
  // the config is passed over and the bitstream decides below. A config without colour information
  // is passed over as well.
  if (config_.color_space_info() != gfx::ColorSpace() &&
      rgb_planes == (config_.color_space_info().matrix() == gfx::ColorSpace::MatrixID::RGB)) {
    (*video_frame)->set_color_space(config_.color_space_info());
    return true;
  }

  using gfx::ColorSpace;
  // INVALID primaries mark a colour space the bitstream does not name; the frame's colour space is
  // then left unset.
  ColorSpace::PrimaryID primaries = ColorSpace::PrimaryID::INVALID;
  ColorSpace::TransferID transfer = ColorSpace::TransferID::INVALID;
  ColorSpace::MatrixID matrix = ColorSpace::MatrixID::INVALID;
  // VP9 codes no range for sRGB: it is always full.
  const ColorSpace::RangeID range = vpx_image->range == VPX_CR_FULL_RANGE || rgb_planes
                                        ? ColorSpace::RangeID::FULL
                                        : ColorSpace::RangeID::LIMITED;
  switch (vpx_image->cs) {
    case VPX_CS_BT_601:
    case VPX_CS_SMPTE_170:
      primaries = ColorSpace::PrimaryID::SMPTE170M;
      transfer = ColorSpace::TransferID::SMPTE170M;
      matrix = ColorSpace::MatrixID::SMPTE170M;
      break;
    case VPX_CS_SMPTE_240:
      primaries = ColorSpace::PrimaryID::SMPTE240M;
      transfer = ColorSpace::TransferID::SMPTE240M;
      matrix = ColorSpace::MatrixID::SMPTE240M;
      break;
    case VPX_CS_BT_709:
      primaries = ColorSpace::PrimaryID::BT709;
      transfer = ColorSpace::TransferID::BT709;
      matrix = ColorSpace::MatrixID::BT709;
      break;
    // BT.2020 defines its transfer for 10 and 12 bits, so an 8-bit picture takes the BT.709 curve
    // instead.
    case VPX_CS_BT_2020:
      primaries = ColorSpace::PrimaryID::BT2020;
      if (vpx_image->bit_depth >= 12)
        transfer = ColorSpace::TransferID::BT2020_12;
      else if (vpx_image->bit_depth >= 10)
        transfer = ColorSpace::TransferID::BT2020_10;
      else
        transfer = ColorSpace::TransferID::BT709;
      matrix = ColorSpace::MatrixID::BT2020_NCL;
      break;
    case VPX_CS_SRGB:
      primaries = ColorSpace::PrimaryID::BT709;
      transfer = ColorSpace::TransferID::IEC61966_2_1;
      matrix = ColorSpace::MatrixID::RGB;
      break;
    default:
      break;
  }
  if (primaries != ColorSpace::PrimaryID::INVALID)
    (*video_frame)->set_color_space(ColorSpace(primaries, transfer, matrix, range));

  return true;
}

// kAlphaPlaneProcessed with |*vpx_image_alpha| still null means that there was no alpha to decode,
// which is no error. The colour picture must be decoded first, since its size and, for VP9, its
// pool buffer are used here.
VpxVideoDecoder::AlphaDecodeStatus VpxVideoDecoder::DecodeAlphaPlane(
    const struct vpx_image* vpx_image,
    const struct vpx_image** vpx_image_alpha,
    const scoped_refptr<DecoderBuffer>& buffer) {
  if (!vpx_codec_alpha_ || buffer->side_data_size() < 8)
    return kAlphaPlaneProcessed;

  // The first 8 bytes of side data are a big-endian side-data id; 1 is alpha.
  uint64_t side_data_id = 0;
  // The bytes 0 0 0 0 0 0 0 1 give 1, while 0 0 0 0 0 0 1 0 give 256 and are ignored as another
  // kind of side data.
  for (int i = 0; i < 8; ++i)
    side_data_id = (side_data_id << 8) | buffer->side_data()[i];
  if (side_data_id != 1)
    return kAlphaPlaneProcessed;

  // Decode the alpha stream like the main one.
  int64_t timestamp_alpha = buffer->timestamp().InMicroseconds();
  void* user_priv_alpha = reinterpret_cast<void*>(&timestamp_alpha);
  {
    TRACE_EVENT1("media", "vpx_codec_decode_alpha", "timestamp_alpha", timestamp_alpha);
    const vpx_codec_err_t status = vpx_codec_decode(
        vpx_codec_alpha_, buffer->side_data() + 8,
        static_cast<unsigned int>(buffer->side_data_size() - 8), user_priv_alpha, 0);
    if (status != VPX_CODEC_OK) {
      DLOG(ERROR) << "vpx_codec_decode() failed for the alpha: "
                  << vpx_codec_error(vpx_codec_alpha_);
      return kAlphaPlaneError;
    }
  }

  vpx_codec_iter_t iter_alpha = nullptr;
  *vpx_image_alpha = vpx_codec_get_frame(vpx_codec_alpha_, &iter_alpha);
  if (!(*vpx_image_alpha))
    return kNoAlphaPlaneData;

  if ((*vpx_image_alpha)->user_priv != user_priv_alpha) {
    DLOG(ERROR) << "Invalid output timestamp on alpha.";
    return kAlphaPlaneError;
  }

  // The VP8 copy in VpxDecode() takes its width and height from the colour picture, so a smaller
  // alpha picture would be read past its end.
  if ((*vpx_image_alpha)->d_h != vpx_image->d_h || (*vpx_image_alpha)->d_w != vpx_image->d_w) {
    DLOG(ERROR) << "The alpha plane dimensions are not the same as the image dimensions.";
    return kAlphaPlaneError;
  }

  // An 8-bit alpha stream only: its first plane is copied as bytes.
  if ((*vpx_image_alpha)->fmt & VPX_IMG_FMT_HIGHBITDEPTH) {
    DLOG(ERROR) << "Unsupported bit depth of the alpha: " << (*vpx_image_alpha)->bit_depth;
    return kAlphaPlaneError;
  }

  if (config_.codec() == kCodecVP9) {
    if (!vpx_image->fb_priv || !memory_pool_) {
      DLOG(ERROR) << "VP9 picture without a pool buffer.";
      return kAlphaPlaneError;
    }
    // The copy keeps the source stride, so CopyVpxImageToVideoFrame() can compute the same size
    // from the alpha image. With a stride of 704 and 480 rows the plane takes 337920 bytes,
    // however narrow the shown width.
    const int stride = (*vpx_image_alpha)->stride[VPX_PLANE_Y];
    const size_t alpha_plane_size = static_cast<size_t>(stride) * (*vpx_image_alpha)->d_h;
    uint8_t* alpha_data = memory_pool_->GetAlphaData(vpx_image->fb_priv, alpha_plane_size);
    // Copied because the alpha decoder reuses its picture memory, while the frame may outlive many
    // later decodes.
    libyuv::CopyPlane((*vpx_image_alpha)->planes[VPX_PLANE_Y], stride, alpha_data, stride,
                      (*vpx_image_alpha)->d_w, (*vpx_image_alpha)->d_h);
  }
  return kAlphaPlaneProcessed;
}

// Makes the frame in one of two ways: VP9 planes are wrapped in place and their pool buffer is
// held until the frame dies, while VP8 planes are copied into a frame from frame_pool_. The VP8
// alpha plane is left for the caller to fill.
bool VpxVideoDecoder::CopyVpxImageToVideoFrame(const struct vpx_image* vpx_image,
                                               const struct vpx_image* vpx_image_alpha,
                                               scoped_refptr<VideoFrame>* video_frame) {
  DCHECK(vpx_image);

  VideoPixelFormat codec_format;
  switch (vpx_image->fmt) {
    case VPX_IMG_FMT_I420:
      codec_format = vpx_image_alpha ? PIXEL_FORMAT_YV12A : PIXEL_FORMAT_YV12;
      break;

    case VPX_IMG_FMT_I444:
      codec_format = PIXEL_FORMAT_YV24;
      break;

    case VPX_IMG_FMT_I42016:
      // The image format only says that samples take 16 bits; bit_depth tells how many of them
      // count.
      switch (vpx_image->bit_depth) {
        case 10:
          codec_format = PIXEL_FORMAT_YUV420P10;
          break;
        case 12:
          codec_format = PIXEL_FORMAT_YUV420P12;
          break;
        default:
          DLOG(ERROR) << "Unsupported bit depth: " << vpx_image->bit_depth;
          return false;
      }
      break;

    case VPX_IMG_FMT_I42216:
      switch (vpx_image->bit_depth) {
        case 10:
          codec_format = PIXEL_FORMAT_YUV422P10;
          break;
        case 12:
          codec_format = PIXEL_FORMAT_YUV422P12;
          break;
        default:
          DLOG(ERROR) << "Unsupported bit depth: " << vpx_image->bit_depth;
          return false;
      }
      break;

    case VPX_IMG_FMT_I44416:
      switch (vpx_image->bit_depth) {
        case 10:
          codec_format = PIXEL_FORMAT_YUV444P10;
          break;
        case 12:
          codec_format = PIXEL_FORMAT_YUV444P12;
          break;
        default:
          DLOG(ERROR) << "Unsupported bit depth: " << vpx_image->bit_depth;
          return false;
      }
      break;

    default:
      DLOG(ERROR) << "Unsupported pixel format: " << vpx_image->fmt;
      return false;
  }

  // The mixed formats above only come from VP9 with an 8-bit alpha.
  if (vpx_image_alpha && codec_format != PIXEL_FORMAT_YV12A) {
    DLOG(ERROR) << "Unsupported pixel format with alpha: " << vpx_image->fmt;
    return false;
  }

  // The decoded image's stride is its coded width.
  const gfx::Size coded_size(std::max<int>(vpx_image->w, 0), std::max<int>(vpx_image->d_h, 0));
  // A dimension beyond the range of int turns negative in the conversion and is clamped to 0.
  const gfx::Size visible_size(std::max<int>(vpx_image->d_w, 0), std::max<int>(vpx_image->d_h, 0));

  // Only VP9 has a pool, so this also separates the codecs. The wrapped frame does not own its
  // planes; the destruction observer added below gives the buffer back.
  if (memory_pool_) {
    DCHECK_EQ(kCodecVP9, config_.codec());
    if (vpx_image_alpha) {
      const size_t alpha_plane_size =
          static_cast<size_t>(vpx_image_alpha->stride[VPX_PLANE_Y]) * vpx_image_alpha->d_h;
      *video_frame = VideoFrame::WrapExternalYuvaData(
          codec_format, coded_size, gfx::Rect(visible_size), config_.natural_size(),
          vpx_image->stride[VPX_PLANE_Y], vpx_image->stride[VPX_PLANE_U],
          vpx_image->stride[VPX_PLANE_V], vpx_image_alpha->stride[VPX_PLANE_Y],
          vpx_image->planes[VPX_PLANE_Y], vpx_image->planes[VPX_PLANE_U],
          vpx_image->planes[VPX_PLANE_V],
          memory_pool_->GetAlphaData(vpx_image->fb_priv, alpha_plane_size), kNoTimestamp);
    } else {
      *video_frame = VideoFrame::WrapExternalYuvData(
          codec_format, coded_size, gfx::Rect(visible_size), config_.natural_size(),
          vpx_image->stride[VPX_PLANE_Y], vpx_image->stride[VPX_PLANE_U],
          vpx_image->stride[VPX_PLANE_V], vpx_image->planes[VPX_PLANE_Y],
          vpx_image->planes[VPX_PLANE_U], vpx_image->planes[VPX_PLANE_V], kNoTimestamp);
    }
    // No reference has been taken on the buffer yet, so a refused frame leaves nothing to undo.
    if (!(*video_frame))
      return false;

    (*video_frame)->AddDestructionObserver(memory_pool_->CreateFrameCallback(vpx_image->fb_priv));
    return true;
  }

  // The copy below handles 8-bit 4:2:0 planes only.
  if (codec_format != PIXEL_FORMAT_YV12 && codec_format != PIXEL_FORMAT_YV12A) {
    DLOG(ERROR) << "Unsupported pixel format for VP8: " << vpx_image->fmt;
    return false;
  }

  *video_frame = frame_pool_.CreateFrame(codec_format, visible_size, gfx::Rect(visible_size),
                                         config_.natural_size(), kNoTimestamp);
  if (!(*video_frame))
    return false;

  // The image may be stored wider than it is shown; the frame holds only
  // the shown width.
  libyuv::I420Copy(vpx_image->planes[VPX_PLANE_Y], vpx_image->stride[VPX_PLANE_Y],
                   vpx_image->planes[VPX_PLANE_U], vpx_image->stride[VPX_PLANE_U],
                   vpx_image->planes[VPX_PLANE_V], vpx_image->stride[VPX_PLANE_V],
                   (*video_frame)->visible_data(VideoFrame::kYPlane),
                   (*video_frame)->stride(VideoFrame::kYPlane),
                   (*video_frame)->visible_data(VideoFrame::kUPlane),
                   (*video_frame)->stride(VideoFrame::kUPlane),
                   (*video_frame)->visible_data(VideoFrame::kVPlane),
                   (*video_frame)->stride(VideoFrame::kVPlane), visible_size.width(),
                   visible_size.height());
  return true;
}

}  // namespace media
