/*
 * Checks the stream lookup and the default answers of the media interfaces. The helper classes
 * implement their bases with empty or fixed bodies, so what the tests read from the other methods
 * is inherited behaviour. StreamList owns its streams and hands out raw pointers in insertion
 * order, which the lookup test relies on.
 */
#include "media/base/media_resource.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/audio_decoder.h"
#include "media/base/video_decoder.h"

namespace media {

namespace {

// A stream that overrides only what it must.
class BareStream : public DemuxerStream {
 public:
  explicit BareStream(Type type) : type_(type) {}

  void Read(const ReadCB& /* read_cb */) override {}
  AudioDecoderConfig audio_decoder_config() override { return AudioDecoderConfig(); }
  VideoDecoderConfig video_decoder_config() override { return VideoDecoderConfig(); }
  Type type() const override { return type_; }
  bool SupportsConfigChanges() override { return false; }
  VideoRotation video_rotation() override { return VIDEO_ROTATION_0; }

 private:
  const Type type_;
};

class StreamList : public MediaResource {
 public:
  // The pointers stay valid only as long as the list keeps its streams.
  std::vector<DemuxerStream*> GetAllStreams() override {
    std::vector<DemuxerStream*> result;
    for (const auto& stream : streams)
      result.push_back(stream.get());
    return result;
  }
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& /* cb */) override {}

  std::vector<std::unique_ptr<BareStream>> streams;
};

// The callbacks are never run, so this decoder is good for querying defaults but would leave a
// caller of Initialize() or Decode() waiting.
class BareAudioDecoder : public AudioDecoder {
 public:
  std::string GetDisplayName() const override { return "BareAudioDecoder"; }
  void Initialize(const AudioDecoderConfig&, CdmContext*, const InitCB&,
                  const OutputCB&) override {}
  void Decode(const scoped_refptr<DecoderBuffer>&, const DecodeCB&) override {}
  void Reset(const base::Closure&) override {}
};

class BareVideoDecoder : public VideoDecoder {
 public:
  std::string GetDisplayName() const override { return "BareVideoDecoder"; }
  void Initialize(const VideoDecoderConfig&, bool, CdmContext*, const InitCB&,
                  const OutputCB&) override {}
  void Decode(const scoped_refptr<DecoderBuffer>&, const DecodeCB&) override {}
  void Reset(const base::Closure&) override {}
};

}  // namespace

TEST(MediaResourceTest, GetFirstStream) {
  StreamList resource;
  EXPECT_EQ(MediaResource::STREAM, resource.GetType());
  // With no streams the search loop does not run and the result is null.
  EXPECT_EQ(nullptr, resource.GetFirstStream(DemuxerStream::AUDIO));

  resource.streams.emplace_back(new BareStream(DemuxerStream::VIDEO));
  resource.streams.emplace_back(new BareStream(DemuxerStream::AUDIO));
  resource.streams.emplace_back(new BareStream(DemuxerStream::AUDIO));
  // The order is video, audio, audio: index 1 is the first audio stream, and the one at index 2
  // must not be returned.
  EXPECT_EQ(resource.streams[1].get(), resource.GetFirstStream(DemuxerStream::AUDIO));
  EXPECT_EQ(resource.streams[0].get(), resource.GetFirstStream(DemuxerStream::VIDEO));
  EXPECT_EQ(nullptr, resource.GetFirstStream(DemuxerStream::TEXT));
}

TEST(MediaResourceTest, Defaults) {
  BareStream stream(DemuxerStream::AUDIO);
  EXPECT_EQ(DemuxerStream::LIVENESS_UNKNOWN, stream.liveness());
  // Nothing is observed afterwards; the inherited version only has to be callable on a stream that
  // does not override it.
  stream.EnableBitstreamConverter();

  // The limits of values that cross a process boundary.
  EXPECT_EQ(3, DemuxerStream::TYPE_MAX);
  EXPECT_EQ(2, DemuxerStream::kStatusMax);

  BareAudioDecoder audio_decoder;
  EXPECT_FALSE(audio_decoder.NeedsBitstreamConversion());

  BareVideoDecoder video_decoder;
  EXPECT_FALSE(video_decoder.NeedsBitstreamConversion());
  EXPECT_TRUE(video_decoder.CanReadWithoutStalling());
  // A decoder that does not override this takes one decode request at a time.
  EXPECT_EQ(1, video_decoder.GetMaxDecodeRequests());
}

TEST(MediaResourceDeathTest, UrlParamsNeedAUrlResource) {
  StreamList resource;
  // StreamList keeps the default type STREAM and does not override the getter, so the call runs
  // into the base class's NOTREACHED().
  EXPECT_DEATH(resource.GetMediaUrlParams(), "Check failed: false. ");
}

}  // namespace media
