#ifndef MEDIA_REMOTING_DEMUXER_STREAM_ADAPTER_H_
#define MEDIA_REMOTING_DEMUXER_STREAM_ADAPTER_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/optional.h"
#include "base/single_thread_task_runner.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/demuxer_stream.h"
#include "media/base/video_decoder_config.h"
#include "media/remoting/triggers.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "tether/public/cpp/system/data_pipe.h"
#include "tether/public/cpp/system/watcher.h"

namespace media {

class DecoderBuffer;

namespace remoting {

class RpcBroker;

namespace pb {
class RpcMessage;
}

// Serves one local audio or video stream to the remote renderer: answers its
// RPC_DS_INITIALIZE, RPC_DS_READUNTIL and RPC_DS_ENABLEBITSTREAMCONVERTER,
// writes every buffer read as one frame into a data pipe and announces each
// chunk and frame to the data-stream sender. Lives on the media thread; the
// broker lives on the main thread. Fatal errors go to the error callback,
// once; stopping is left to the owner.
class DemuxerStreamAdapter {
 public:
  using ErrorCallback = base::Callback<void(StopTrigger)>;

  DemuxerStreamAdapter(scoped_refptr<base::SingleThreadTaskRunner> main_task_runner,
                       scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
                       const std::string& name,
                       DemuxerStream* demuxer_stream,
                       const base::WeakPtr<RpcBroker>& rpc_broker,
                       int rpc_handle,
                       tetherm::RemotingDataStreamSenderPtrInfo stream_sender_info,
                       tether::ScopedDataPipeProducerHandle producer_handle,
                       const ErrorCallback& error_callback);
  ~DemuxerStreamAdapter();

  // A new data pipe of 1-byte elements and 512 KiB into |producer| and
  // |consumer|; false, with both invalid, when none could be made. Any
  // thread.
  static bool CreateDataPipe(tether::ScopedDataPipeProducerHandle* producer,
                             tether::ScopedDataPipeConsumerHandle* consumer);

  // Marks the start or the end of a flush. Empty when nothing changes, else
  // the number of frames sent so far.
  base::Optional<uint32_t> SignalFlush(bool flushing);

  uint64_t GetBytesWrittenAndReset();

  int rpc_handle() const { return rpc_handle_; }

 private:
  friend class MockDemuxerStreamAdapter;
  // Sets the written-byte count behind the data-rate measurement.
  friend class CourierRendererTest;

  void OnReceivedRpc(std::unique_ptr<pb::RpcMessage> message);
  void Initialize(int remote_callback_handle);
  void ReadUntil(std::unique_ptr<pb::RpcMessage> message);
  void EnableBitstreamConverter();
  void RequestBuffer();
  void OnNewBuffer(DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer);
  void TryWriteData(TetherResult result);
  void SendReadAck();
  void OnFatalError(StopTrigger stop_trigger);

  // A read-until is in progress and no flush is.
  bool IsProcessingReadRequest() const;
  void ResetPendingFrame();
  void SendMessageToRemote(std::unique_ptr<pb::RpcMessage> message);

  const scoped_refptr<base::SingleThreadTaskRunner> main_task_runner_;
  const scoped_refptr<base::SingleThreadTaskRunner> media_task_runner_;
  const std::string name_;
  const base::WeakPtr<RpcBroker> rpc_broker_;
  const int rpc_handle_;
  DemuxerStream* const demuxer_stream_;
  const DemuxerStream::Type stream_type_;
  ErrorCallback error_callback_;

  // Where RPC_DS_INITIALIZE_CALLBACK goes; -1 until initialized.
  int remote_callback_handle_;
  // Where the acknowledgement of the read-until in progress goes; -1 when
  // none is.
  int remote_read_callback_handle_;
  uint32_t read_until_count_ = 0;
  // Frames sent since construction; only grows.
  uint32_t last_count_ = 0;
  bool pending_flush_ = false;

  // The frame being written, and how much of it the pipe took.
  std::vector<uint8_t> pending_frame_;
  uint32_t pending_frame_offset_ = 0;
  bool pending_frame_is_eos_ = false;

  tether::Watcher pipe_watcher_;

  // The status of the last read, and the new config of a config change.
  DemuxerStream::Status media_status_ = DemuxerStream::kOk;
  AudioDecoderConfig audio_config_;
  VideoDecoderConfig video_config_;

  tetherm::RemotingDataStreamSenderPtr stream_sender_;
  tether::ScopedDataPipeProducerHandle producer_handle_;
  uint64_t bytes_written_to_pipe_ = 0;

  // Binds the demuxer read alone, so that a flush can drop a read in flight.
  base::WeakPtrFactory<DemuxerStreamAdapter> read_weak_factory_;
  base::WeakPtrFactory<DemuxerStreamAdapter> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(DemuxerStreamAdapter);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_DEMUXER_STREAM_ADAPTER_H_
