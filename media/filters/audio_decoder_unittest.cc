#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/macros.h"
#include "base/md5.h"
#include "base/message_loop/message_loop.h"
#include "base/values.h"
#include "base/run_loop.h"
#include "base/strings/stringprintf.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_hash.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/media_util.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_data_util.h"
#include "media/base/test_helpers.h"
#include "media/base/test_media_manifest.h"
#include "media/base/timestamp_constants.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/audio_file_reader.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/in_memory_url_protocol.h"

namespace media {

// The decoded timestamps, durations and hashes below were recorded from our
// own decoding of the generated files (media/test/data/generate.sh) with
//   out/Release/media_unittests --single-process-tests
//     --gtest_filter='FFmpeg/AudioDecoderTest.ProduceAudioSamples/*'
// whose failed comparisons print each value as decoded. The first packet
// pts and rate of each file come from the media manifest. Vorbis beside
// video that starts before 0 is sync2.ogv here: our bear.ogv is video only.
// sync2.ogv's times and durations are those of ffprobe's decoded frames.

enum AudioDecoderType {
  FFMPEG,
};

struct DecodedBufferExpectation {
  int64_t timestamp;
  int64_t duration;
  const char* hash;
};

struct TestParams {
  AudioCodec codec;
  const char* filename;
  const DecodedBufferExpectation* expectations;
  ChannelLayout channel_layout;
};

// Printed by file rather than as gtest's byte dump, which every process of
// the suite pays at start-up.
void PrintTo(const TestParams& params, std::ostream* os) {
  *os << params.filename;
}

namespace {

// Reads "audio_first_pts_ticks" where the manifest has it, else 0 (files
// whose first packet starts the stream).
int64_t FirstPacketPts(const std::string& file) {
  const char kKey[] = "audio_first_pts_ticks";
  const base::Value* value = nullptr;
  const base::DictionaryValue* dict = nullptr;
  if (GetTestDataManifest().GetWithoutPathExpansion("files", &value) &&
      value->GetAsDictionary(&dict) && dict->GetWithoutPathExpansion(file, &value) &&
      value->GetAsDictionary(&dict) && dict->GetWithoutPathExpansion("values", &value) &&
      value->GetAsDictionary(&dict) && dict->HasKey(kKey)) {
    return GetTestFileInt(file, kKey);
  }
  return 0;
}

int SampleRate(const std::string& file) {
  return GetTestFileInt(file, "sample_rate");
}

}  // namespace

class AudioDecoderTest
    : public testing::TestWithParam<std::tuple<AudioDecoderType, TestParams>> {
 public:
  AudioDecoderTest()
      : decoder_type_(std::get<0>(GetParam())),
        params_(std::get<1>(GetParam())),
        pending_decode_(false),
        pending_reset_(false),
        last_decode_status_(DecodeStatus::DECODE_ERROR) {
    switch (decoder_type_) {
      case FFMPEG:
        decoder_.reset(
            new FFmpegAudioDecoder(message_loop_.task_runner(), new MediaLog()));
        break;
    }
  }

  ~AudioDecoderTest() override {
    EXPECT_FALSE(pending_decode_);
    EXPECT_FALSE(pending_reset_);
  }

 protected:
  void DecodeBuffer(const scoped_refptr<DecoderBuffer>& buffer) {
    ASSERT_FALSE(pending_decode_);
    pending_decode_ = true;
    last_decode_status_ = DecodeStatus::DECODE_ERROR;

    base::RunLoop run_loop;
    decoder_->Decode(buffer, base::Bind(&AudioDecoderTest::DecodeFinished,
                                        base::Unretained(this), run_loop.QuitClosure()));
    run_loop.Run();
    ASSERT_FALSE(pending_decode_);
  }

  void SendEndOfStream() { DecodeBuffer(DecoderBuffer::CreateEOSBuffer()); }

  void Initialize() {
    data_ = ReadTestDataFile(params_.filename);
    protocol_.reset(new InMemoryUrlProtocol(data_->data(), data_->data_size(), false));
    reader_.reset(new AudioFileReader(protocol_.get()));
    ASSERT_TRUE(reader_->OpenDemuxerForTesting());

    // Load the first packet and check its timestamp.
    AVPacket* packet = av_packet_alloc();
    ASSERT_TRUE(reader_->ReadPacketForTesting(packet));
    EXPECT_EQ(FirstPacketPts(params_.filename), packet->pts);
    start_timestamp_ = ConvertFromTimeBase(reader_->GetAVStreamForTesting()->time_base, packet->pts);
    av_packet_free(&packet);

    // Seek back to the beginning.
    ASSERT_TRUE(reader_->SeekForTesting(start_timestamp_));

    AudioDecoderConfig config;
    ASSERT_TRUE(AVCodecContextToAudioDecoderConfig(reader_->codec_context_for_testing(),
                                                   Unencrypted(), &config));

    EXPECT_EQ(params_.codec, config.codec());
    EXPECT_EQ(SampleRate(params_.filename), config.samples_per_second());
    EXPECT_EQ(params_.channel_layout, config.channel_layout());

    InitializeDecoderWithResult(config, true);
  }

  void InitializeDecoderWithResult(const AudioDecoderConfig& config, bool success) {
    decoder_->Initialize(
        config, nullptr, NewExpectedBoolCB(success),
        base::Bind(&AudioDecoderTest::OnDecoderOutput, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void Decode() {
    AVPacket* packet = av_packet_alloc();
    ASSERT_TRUE(reader_->ReadPacketForTesting(packet));

    scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(packet->data, packet->size);
    const AVRational time_base = reader_->GetAVStreamForTesting()->time_base;
    buffer->set_timestamp(ConvertFromTimeBase(time_base, packet->pts));
    buffer->set_duration(ConvertFromTimeBase(time_base, packet->duration));
    if (packet->flags & AV_PKT_FLAG_KEY)
      buffer->set_is_key_frame(true);

    // Opus trims its own pre-skip; the other codecs learn what to drop from
    // the buffer's padding, as the demuxer would set it.
    if (decoder_type_ == FFMPEG && params_.codec != kCodecOpus) {
      if (buffer->timestamp() + buffer->duration() < base::TimeDelta()) {
        buffer->set_discard_padding(
            std::make_pair(kInfiniteDuration, base::TimeDelta()));
      } else if (buffer->timestamp() < base::TimeDelta()) {
        buffer->set_discard_padding(std::make_pair(-buffer->timestamp(), base::TimeDelta()));
      } else {
        size_t skip_samples_size = 0;
        const uint8_t* skip_samples_ptr =
            av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &skip_samples_size);
        if (skip_samples_size >= 4) {
          const uint32_t skip_samples = skip_samples_ptr[0] | (skip_samples_ptr[1] << 8) |
                                        (skip_samples_ptr[2] << 16) |
                                        (static_cast<uint32_t>(skip_samples_ptr[3]) << 24);
          buffer->set_discard_padding(std::make_pair(
              base::TimeDelta::FromSecondsD(static_cast<double>(skip_samples) /
                                            SampleRate(params_.filename)),
              base::TimeDelta()));
        }
      }
    }

    av_packet_free(&packet);
    DecodeBuffer(buffer);
  }

  void Reset() {
    ASSERT_FALSE(pending_reset_);
    pending_reset_ = true;
    decoder_->Reset(base::Bind(&AudioDecoderTest::ResetFinished, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
    ASSERT_FALSE(pending_reset_);
  }

  void Seek(base::TimeDelta seek_time) {
    Reset();
    decoded_audio_.clear();
    ASSERT_TRUE(reader_->SeekForTesting(seek_time));
  }

  void OnDecoderOutput(const scoped_refptr<AudioBuffer>& buffer) {
    EXPECT_FALSE(buffer->end_of_stream());
    decoded_audio_.push_back(buffer);
  }

  void DecodeFinished(const base::Closure& quit_closure, DecodeStatus status) {
    EXPECT_TRUE(pending_decode_);
    EXPECT_FALSE(pending_reset_);
    pending_decode_ = false;
    last_decode_status_ = status;
    quit_closure.Run();
  }

  void ResetFinished() {
    EXPECT_TRUE(pending_reset_);
    EXPECT_FALSE(pending_decode_);
    pending_reset_ = false;
  }

  // The MD5 of the float samples of decoded buffer |i|, channel by channel.
  std::string GetDecodedAudioMD5(size_t i) {
    CHECK_LT(i, decoded_audio_.size());
    const scoped_refptr<AudioBuffer>& buffer = decoded_audio_[i];

    std::unique_ptr<AudioBus> output =
        AudioBus::Create(buffer->channel_count(), buffer->frame_count());
    buffer->ReadFrames(buffer->frame_count(), 0, 0, output.get());

    base::MD5Context context;
    base::MD5Init(&context);
    for (int ch = 0; ch < output->channels(); ++ch) {
      base::MD5Update(&context,
                      base::StringPiece(reinterpret_cast<char*>(output->channel(ch)),
                                        output->frames() * sizeof(*output->channel(ch))));
    }
    base::MD5Digest digest;
    base::MD5Final(&digest, &context);
    return base::MD5DigestToBase16(digest);
  }

  void ExpectDecodedAudio(size_t i, const std::string& exact_hash) {
    CHECK_LT(i, decoded_audio_.size());
    const scoped_refptr<AudioBuffer>& buffer = decoded_audio_[i];

    const DecodedBufferExpectation& sample_info = params_.expectations[i];
    EXPECT_EQ(sample_info.timestamp, buffer->timestamp().InMicroseconds());
    EXPECT_EQ(sample_info.duration, buffer->duration().InMicroseconds());
    EXPECT_FALSE(buffer->end_of_stream());

    std::unique_ptr<AudioBus> output =
        AudioBus::Create(buffer->channel_count(), buffer->frame_count());
    buffer->ReadFrames(buffer->frame_count(), 0, 0, output.get());

    // Approximately compare the hash of the whole bus.
    AudioHash audio_hash;
    audio_hash.Update(output.get(), output->frames());
    EXPECT_TRUE(audio_hash.IsEquivalent(sample_info.hash, 0.02))
        << "Audio hashes differ. Expected: " << sample_info.hash
        << " Actual: " << audio_hash.ToString();

    if (!exact_hash.empty()) {
      EXPECT_EQ(exact_hash, GetDecodedAudioMD5(i));
      // Neighbouring buffers must not be identical.
      if (i > 0) {
        EXPECT_NE(exact_hash, GetDecodedAudioMD5(i - 1));
      }
    }
  }

  size_t decoded_audio_size() const { return decoded_audio_.size(); }
  base::TimeDelta start_timestamp() const { return start_timestamp_; }
  DecodeStatus last_decode_status() const { return last_decode_status_; }

  const AudioDecoderType decoder_type_;
  TestParams params_;

 private:
  base::MessageLoop message_loop_;

  scoped_refptr<DecoderBuffer> data_;
  std::unique_ptr<InMemoryUrlProtocol> protocol_;
  std::unique_ptr<AudioFileReader> reader_;

  std::unique_ptr<AudioDecoder> decoder_;
  bool pending_decode_;
  bool pending_reset_;
  DecodeStatus last_decode_status_;

  std::deque<scoped_refptr<AudioBuffer>> decoded_audio_;
  base::TimeDelta start_timestamp_;

  DISALLOW_COPY_AND_ASSIGN(AudioDecoderTest);
};

const DecodedBufferExpectation kSfxMp3Expectations[] = {
    {0, 1065, "2.24,3.36,3.82,3.31,2.21,2.07,"},
    {1065, 26122, "-2.82,-3.07,-2.74,-2.11,-1.68,-1.78,"},
    {27188, 26122, "1.38,1.25,1.67,2.37,2.86,2.80,"},
};
const DecodedBufferExpectation kSfxAdtsExpectations[] = {
    {0, 23219, "-1.62,-1.32,-0.04,1.26,1.70,0.06,"},
    {23219, 23219, "-0.64,-0.26,1.10,2.48,2.56,0.99,"},
    {46439, 23219, "-0.30,-0.05,1.18,2.44,2.66,0.99,"},
};
const DecodedBufferExpectation kSfxFlacExpectations[] = {
    {0, 104489, "-1.57,-0.24,1.62,2.63,2.04,0.27,"},
    {104489, 104489, "-1.73,-0.40,1.46,2.48,1.89,0.14,"},
    {208979, 79455, "-0.54,-0.72,-0.21,0.60,1.10,0.93,"},
};
const DecodedBufferExpectation kSfxWaveExpectations[] = {
    {0, 23219, "-0.63,-0.25,1.11,2.50,2.56,0.99,"},
    {23219, 23219, "-0.16,0.09,1.32,2.58,2.79,1.11,"},
    {46439, 23219, "-1.89,-1.68,-0.49,0.74,1.39,-0.31,"},
};
const DecodedBufferExpectation kFourChannelWaveExpectations[] = {
    {0, 10666, "3.71,0.02,2.24,2.83,3.86,1.36,"},
    {10666, 10666, "0.64,-0.29,0.35,1.40,2.08,1.06,"},
    {21333, 10666, "-4.86,-0.97,-3.29,-1.54,-1.64,0.25,"},
};
const DecodedBufferExpectation kSfxOggExpectations[] = {
    {0, 13061, "-0.19,1.40,3.03,3.44,2.27,0.33,"},
    {13061, 23219, "-3.03,-2.68,-1.34,0.04,0.65,-0.93,"},
    {36281, 23219, "-1.07,-0.68,0.68,2.07,2.22,0.65,"},
};
const DecodedBufferExpectation kSync2OgvExpectations[] = {
    {0, 13061, "-0.95,0.20,2.36,2.36,1.70,-0.62,"},
    {13061, 23219, "-2.41,-1.59,-0.77,1.03,1.05,-0.13,"},
    {36281, 23219, "-1.25,-1.20,0.31,1.42,2.04,0.17,"},
};
const DecodedBufferExpectation kSfxOpusExpectations[] = {
    {0, 13500, "-0.36,0.93,1.59,1.11,-0.17,-1.33,"},
    {13500, 20000, "1.29,1.58,1.53,1.16,0.70,0.46,"},
    {33500, 20000, "0.76,1.15,1.20,0.93,0.58,0.44,"},
};
const DecodedBufferExpectation kBearOpusExpectations[] = {
    {500, 13500, "-0.63,0.79,1.35,1.02,-0.38,-1.38,"},
    {14000, 20000, "0.71,0.64,0.99,0.29,0.22,-0.33,"},
    {34000, 20000, "0.61,0.60,0.97,0.29,0.28,-0.28,"},
};

const TestParams kReinitializeTestParams = {kCodecOpus, "bear-opus.ogg", kBearOpusExpectations,
                                            CHANNEL_LAYOUT_STEREO};

TEST_P(AudioDecoderTest, Initialize) {
  ASSERT_NO_FATAL_FAILURE(Initialize());
}

// Re-initialisation with the Opus stereo stream, from each state.
TEST_P(AudioDecoderTest, Reinitialize_AfterInitialize) {
  ASSERT_NO_FATAL_FAILURE(Initialize());
  params_ = kReinitializeTestParams;
  ASSERT_NO_FATAL_FAILURE(Initialize());
  Decode();
  EXPECT_EQ(DecodeStatus::OK, last_decode_status());
}

TEST_P(AudioDecoderTest, Reinitialize_AfterDecode) {
  ASSERT_NO_FATAL_FAILURE(Initialize());
  Decode();
  params_ = kReinitializeTestParams;
  ASSERT_NO_FATAL_FAILURE(Initialize());
  Decode();
  EXPECT_EQ(DecodeStatus::OK, last_decode_status());
}

TEST_P(AudioDecoderTest, Reinitialize_AfterReset) {
  ASSERT_NO_FATAL_FAILURE(Initialize());
  Decode();
  Reset();
  params_ = kReinitializeTestParams;
  ASSERT_NO_FATAL_FAILURE(Initialize());
  Decode();
  EXPECT_EQ(DecodeStatus::OK, last_decode_status());
}

// The first three buffers match the table, and after seeking back to the
// start the decoder gives the same samples bit for bit.
TEST_P(AudioDecoderTest, ProduceAudioSamples) {
  ASSERT_NO_FATAL_FAILURE(Initialize());

  std::vector<std::string> decoded_audio_md5_hashes;
  for (int i = 0; i < 2; ++i) {
    while (decoded_audio_size() < 3) {
      ASSERT_NO_FATAL_FAILURE(Decode());
      ASSERT_EQ(last_decode_status(), DecodeStatus::OK);
    }

    if (decoded_audio_md5_hashes.empty()) {
      for (size_t j = 0; j < 3; ++j)
        decoded_audio_md5_hashes.push_back(GetDecodedAudioMD5(j));
    }

    for (size_t j = 0; j < 3; ++j) {
      SCOPED_TRACE(base::StringPrintf("i = %d, j = %zu", i, j));
      ExpectDecodedAudio(j, i == 0 ? "" : decoded_audio_md5_hashes[j]);
    }

    SendEndOfStream();
    ASSERT_NO_FATAL_FAILURE(Seek(start_timestamp()));
  }
}

TEST_P(AudioDecoderTest, Decode) {
  ASSERT_NO_FATAL_FAILURE(Initialize());
  Decode();
  EXPECT_EQ(DecodeStatus::OK, last_decode_status());
}

TEST_P(AudioDecoderTest, Reset) {
  ASSERT_NO_FATAL_FAILURE(Initialize());
  Reset();
}

TEST_P(AudioDecoderTest, NoTimestamp) {
  ASSERT_NO_FATAL_FAILURE(Initialize());
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(0));
  buffer->set_timestamp(kNoTimestamp);
  DecodeBuffer(buffer);
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, last_decode_status());
}

// After end of stream the decoder answers OK without decoding until Reset;
// a buffer with negative padding is an error of that buffer only.
TEST_P(AudioDecoderTest, EndOfStreamThenResetAndNegativePadding) {
  ASSERT_NO_FATAL_FAILURE(Initialize());
  SendEndOfStream();
  EXPECT_EQ(DecodeStatus::OK, last_decode_status());
  Decode();
  EXPECT_EQ(DecodeStatus::OK, last_decode_status());
  EXPECT_EQ(0u, decoded_audio_size());

  Reset();
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(4));
  buffer->set_timestamp(base::TimeDelta());
  buffer->set_discard_padding(
      std::make_pair(base::TimeDelta::FromMicroseconds(-1), base::TimeDelta()));
  DecodeBuffer(buffer);
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, last_decode_status());
  Decode();
  EXPECT_EQ(DecodeStatus::OK, last_decode_status());
}

const TestParams kFFmpegTestParams[] = {
    {kCodecMP3, "sfx.mp3", kSfxMp3Expectations, CHANNEL_LAYOUT_MONO},
    {kCodecAAC, "sfx.adts", kSfxAdtsExpectations, CHANNEL_LAYOUT_MONO},
    {kCodecFLAC, "sfx.flac", kSfxFlacExpectations, CHANNEL_LAYOUT_MONO},
    {kCodecPCM, "sfx_f32le.wav", kSfxWaveExpectations, CHANNEL_LAYOUT_MONO},
    {kCodecPCM, "4ch.wav", kFourChannelWaveExpectations, CHANNEL_LAYOUT_4_0},
    {kCodecVorbis, "sfx.ogg", kSfxOggExpectations, CHANNEL_LAYOUT_MONO},
    // Vorbis beside video, starting before 0.
    {kCodecVorbis, "sync2.ogv", kSync2OgvExpectations, CHANNEL_LAYOUT_STEREO},
    {kCodecOpus, "sfx-opus.ogg", kSfxOpusExpectations, CHANNEL_LAYOUT_MONO},
    {kCodecOpus, "bear-opus.ogg", kBearOpusExpectations, CHANNEL_LAYOUT_STEREO},
};

INSTANTIATE_TEST_SUITE_P(FFmpeg,
                         AudioDecoderTest,
                         testing::Combine(testing::Values(FFMPEG),
                                          testing::ValuesIn(kFFmpegTestParams)));

class FFmpegAudioDecoderTest : public testing::Test {
 public:
  // Every packet of |file|'s audio, stamped from the file's time base plus
  // |offset|; |config| (when not null) takes the stream's configuration.
  std::vector<scoped_refptr<DecoderBuffer>> ReadPackets(const std::string& file,
                                                        base::TimeDelta offset,
                                                        AudioDecoderConfig* config) {
    std::vector<scoped_refptr<DecoderBuffer>> buffers;
    scoped_refptr<DecoderBuffer> data = ReadTestDataFile(file);
    InMemoryUrlProtocol protocol(data->data(), data->data_size(), false);
    AudioFileReader reader(&protocol);
    if (!reader.OpenDemuxerForTesting())
      return buffers;
    if (config) {
      EXPECT_TRUE(AVCodecContextToAudioDecoderConfig(reader.codec_context_for_testing(),
                                                     Unencrypted(), config));
    }
    const AVRational time_base = reader.GetAVStreamForTesting()->time_base;
    AVPacket* packet = av_packet_alloc();
    while (reader.ReadPacketForTesting(packet)) {
      scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(packet->data, packet->size);
      buffer->set_timestamp(offset + ConvertFromTimeBase(time_base, packet->pts));
      buffer->set_duration(ConvertFromTimeBase(time_base, packet->duration));
      buffers.push_back(buffer);
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return buffers;
  }

  // A decoder initialised with |config|, its outputs to |output| (OnOutput
  // when null).
  std::unique_ptr<FFmpegAudioDecoder> CreateDecoder(
      const AudioDecoderConfig& config,
      AudioDecoder::OutputCB output = AudioDecoder::OutputCB()) {
    std::unique_ptr<FFmpegAudioDecoder> decoder(
        new FFmpegAudioDecoder(message_loop_.task_runner(), new MediaLog()));
    if (output.is_null())
      output = base::Bind(&FFmpegAudioDecoderTest::OnOutput, base::Unretained(this));
    decoder->Initialize(config, nullptr, NewExpectedBoolCB(true), output);
    base::RunLoop().RunUntilIdle();
    return decoder;
  }

  DecodeStatus DecodeOne(AudioDecoder* decoder, const scoped_refptr<DecoderBuffer>& buffer) {
    DecodeStatus status = DecodeStatus::ABORTED;
    decoder->Decode(buffer, base::Bind([](DecodeStatus* out, DecodeStatus s) { *out = s; },
                                       &status));
    base::RunLoop().RunUntilIdle();
    return status;
  }

  void OnOutput(const scoped_refptr<AudioBuffer>& buffer) { outputs_.push_back(buffer); }

  base::MessageLoop message_loop_;
  std::vector<scoped_refptr<AudioBuffer>> outputs_;
};

// An AAC stream may change rate and layout mid-stream: decoding goes on at
// the new rate or with the new channels, and no frame of the new part is
// dropped. A new rate starts the stamps again from the first buffer of the
// new part; a new layout alone carries them on.
TEST_F(FFmpegAudioDecoderTest, AacMidstreamChangeIsFollowed) {
  const struct {
    const char* second_file;
    int second_rate;
    int second_channels;
    bool restamped;
  } kCases[] = {
      {"bear.adts", GetTestFileInt("bear.adts", "sample_rate"), 1, true},
      {"bear-audio-lc-aac.aac", GetTestFileInt("sfx.adts", "sample_rate"), 2, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.second_file);
    outputs_.clear();
    AudioDecoderConfig config;
    std::vector<scoped_refptr<DecoderBuffer>> buffers =
        ReadPackets("sfx.adts", base::TimeDelta(), &config);
    const base::TimeDelta kSecondPart = base::TimeDelta::FromSeconds(1);
    const std::vector<scoped_refptr<DecoderBuffer>> second =
        ReadPackets(c.second_file, kSecondPart, nullptr);
    ASSERT_FALSE(buffers.empty());
    ASSERT_FALSE(second.empty());
    buffers.insert(buffers.end(), second.begin(), second.end());

    std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(config);
    for (const auto& buffer : buffers)
      ASSERT_EQ(DecodeStatus::OK, DecodeOne(decoder.get(), buffer));

    ASSERT_FALSE(outputs_.empty());
    EXPECT_EQ(GetTestFileInt("sfx.adts", "sample_rate"), outputs_.front()->sample_rate());
    EXPECT_EQ(GetTestFileInt("sfx.adts", "channels"), outputs_.front()->channel_count());
    EXPECT_EQ(c.second_rate, outputs_.back()->sample_rate());
    EXPECT_EQ(c.second_channels, outputs_.back()->channel_count());
    const auto first_new = std::find_if(
        outputs_.begin(), outputs_.end(), [&](const scoped_refptr<AudioBuffer>& b) {
          return b->sample_rate() == c.second_rate && b->channel_count() == c.second_channels;
        });
    ASSERT_NE(outputs_.end(), first_new);
    ASSERT_NE(outputs_.begin(), first_new);
    const AudioBuffer& last_old = **(first_new - 1);
    // Carried on: where the last old output ends, to the microsecond the
    // duration's truncation may lose.
    const base::TimeDelta expected =
        c.restamped ? kSecondPart : last_old.timestamp() + last_old.duration();
    EXPECT_NEAR(expected.InMicroseconds(), (*first_new)->timestamp().InMicroseconds(), 1);
    // One output per packet of the second part (its first, AAC's priming
    // frame, included).
    EXPECT_EQ(second.size(), static_cast<size_t>(outputs_.end() - first_new));
  }
}

// A change back to an earlier rate is followed as the first change was,
// also after a part of a single packet: what passed the checks under one
// configuration is not taken as passing them under the next.
TEST_F(FFmpegAudioDecoderTest, AacChangesBackToAnEarlierRateAreFollowed) {
  AudioDecoderConfig config;
  std::vector<scoped_refptr<DecoderBuffer>> buffers =
      ReadPackets("sfx.adts", base::TimeDelta(), &config);
  const std::vector<scoped_refptr<DecoderBuffer>> other =
      ReadPackets("bear.adts", base::TimeDelta::FromSeconds(10), nullptr);
  const std::vector<scoped_refptr<DecoderBuffer>> again =
      ReadPackets("sfx.adts", base::TimeDelta::FromSeconds(20), nullptr);
  ASSERT_GT(buffers.size(), 2u);
  ASSERT_FALSE(other.empty());
  const int first_rate = GetTestFileInt("sfx.adts", "sample_rate");
  const int other_rate = GetTestFileInt("bear.adts", "sample_rate");
  ASSERT_NE(first_rate, other_rate);

  // Parts of several packets, one, several.
  const size_t first_part = buffers.size();
  buffers.push_back(other.front());
  buffers.insert(buffers.end(), again.begin(), again.end());

  std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(config);
  for (const auto& buffer : buffers)
    ASSERT_EQ(DecodeStatus::OK, DecodeOne(decoder.get(), buffer));
  ASSERT_EQ(DecodeStatus::OK, DecodeOne(decoder.get(), DecoderBuffer::CreateEOSBuffer()));

  // Each output at the rate of its part; each part stamped from its start.
  std::vector<std::pair<int, base::TimeDelta>> part_starts;
  for (const auto& output : outputs_) {
    if (part_starts.empty() || part_starts.back().first != output->sample_rate())
      part_starts.emplace_back(output->sample_rate(), output->timestamp());
  }
  const std::vector<std::pair<int, base::TimeDelta>> kExpected = {
      {first_rate, base::TimeDelta()},
      {other_rate, base::TimeDelta::FromSeconds(10)},
      {first_rate, base::TimeDelta::FromSeconds(20)}};
  EXPECT_EQ(kExpected, part_starts);
  EXPECT_GT(outputs_.size(), first_part);
}

// Files whose samples read out as ffmpeg's own float decoding of them
// (recorded beside each by generate.sh): 24-bit ALAC decodes to planar 32-bit;
// 64-bit float PCM has no sample format of ours and reads out as planar float,
// each double rounded to float once, as ffmpeg rounds it.
TEST_F(FFmpegAudioDecoderTest, SamplesReadAsFFmpegDecodesThem) {
  const struct {
    const char* file;
    const char* reference;
    AudioCodec codec;
    SampleFormat format;
    bool bit_equal;
  } kCases[] = {
      {"sfx-alac-s24.m4a", "sfx-alac-s24.f32le", kCodecALAC, kSampleFormatPlanarS32, false},
      {"sfx-pcm-f64.wav", "sfx-pcm-f64.f32le", kCodecPCM, kSampleFormatPlanarF32, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    outputs_.clear();
    AudioDecoderConfig config;
    const std::vector<scoped_refptr<DecoderBuffer>> buffers =
        ReadPackets(c.file, base::TimeDelta(), &config);
    ASSERT_FALSE(buffers.empty());
    ASSERT_TRUE(config.IsValidConfig()) << config.AsHumanReadableString();
    EXPECT_EQ(c.codec, config.codec());
    EXPECT_EQ(c.format, config.sample_format());

    std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(config);
    for (const auto& buffer : buffers)
      ASSERT_EQ(DecodeStatus::OK, DecodeOne(decoder.get(), buffer));
    ASSERT_EQ(DecodeStatus::OK, DecodeOne(decoder.get(), DecoderBuffer::CreateEOSBuffer()));

    const scoped_refptr<DecoderBuffer> reference = ReadTestDataFile(c.reference);
    const int channels = ChannelLayoutToChannelCount(config.channel_layout());
    ASSERT_EQ(2, channels);
    const size_t reference_frames = reference->data_size() / sizeof(float) / channels;
    std::vector<float> samples(reference->data_size() / sizeof(float));
    memcpy(samples.data(), reference->data(), reference->data_size());

    size_t frame = 0;
    base::TimeDelta next_timestamp;
    for (const auto& output : outputs_) {
      ASSERT_EQ(c.format, output->sample_format());
      EXPECT_EQ(CHANNEL_LAYOUT_STEREO, output->channel_layout());
      EXPECT_EQ(next_timestamp, output->timestamp());
      next_timestamp += output->duration();
      std::unique_ptr<AudioBus> bus = AudioBus::Create(channels, output->frame_count());
      output->ReadFrames(output->frame_count(), 0, 0, bus.get());
      for (int i = 0; i < bus->frames(); ++i, ++frame) {
        ASSERT_LT(frame, reference_frames);
        for (int ch = 0; ch < channels; ++ch) {
          const float expected = samples[frame * channels + ch];
          if (c.bit_equal)
            ASSERT_EQ(expected, bus->channel(ch)[i]) << "frame " << frame << " channel " << ch;
          else
            ASSERT_FLOAT_EQ(expected, bus->channel(ch)[i]) << "frame " << frame << " channel " << ch;
        }
      }
    }
    EXPECT_EQ(reference_frames, frame);
  }
}

// A frame announcing more channels than any layout of ours describes (what
// a corrupt or wrongly decrypted AAC frame may do) is refused by the
// allocator, so FFmpeg drops it; a described one is accepted.
TEST_F(FFmpegAudioDecoderTest, AllocatorRefusesChannelCountsWithoutLayout) {
  AudioDecoderConfig config;
  ASSERT_FALSE(ReadPackets("sfx.adts", base::TimeDelta(), &config).empty());
  std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(config);

  const struct {
    int channels;
    bool native;  // FFmpeg's default speaker order, else unspecified.
    bool accepted;
  } kCases[] = {
      {2, true, true}, {6, true, true}, {2, false, true}, {8, false, true},
      {9, false, false}, {10, false, false}, {31, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.channels);
    AVCodecContext* context = avcodec_alloc_context3(nullptr);
    AVFrame* frame = av_frame_alloc();
    context->codec_type = AVMEDIA_TYPE_AUDIO;
    context->codec_id = AV_CODEC_ID_AAC;
    context->sample_rate = frame->sample_rate = 44100;
    if (c.native) {
      av_channel_layout_default(&context->ch_layout, c.channels);
    } else {
      context->ch_layout.order = AV_CHANNEL_ORDER_UNSPEC;
      context->ch_layout.nb_channels = c.channels;
    }
    ASSERT_EQ(0, av_channel_layout_copy(&frame->ch_layout, &context->ch_layout));
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->nb_samples = 1024;
    EXPECT_EQ(c.accepted ? 0 : AVERROR(EINVAL), decoder->GetAudioBuffer(context, frame, 0));
    av_frame_free(&frame);
    avcodec_free_context(&context);
  }
}

// Each request to the allocator is checked and sized as if it were the
// first, whatever came before it on the same decoder: a request like an
// accepted one but for one field is refused, or sized anew.
TEST_F(FFmpegAudioDecoderTest, AllocatorChecksAndSizesEachRequest) {
  AudioDecoderConfig config;
  ASSERT_FALSE(ReadPackets("sfx.adts", base::TimeDelta(), &config).empty());
  std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(config);

  const struct {
    int context_rate;
    int frame_rate;
    int context_channels;
    int frame_channels;
    AVSampleFormat format;
    int nb_samples;
    bool accepted;
  } kRequests[] = {
      {44100, 44100, 2, 2, AV_SAMPLE_FMT_FLTP, 1024, true},
      {44100, 44100, 2, 2, AV_SAMPLE_FMT_FLTP, 1024, true},
      {44100, 48000, 2, 2, AV_SAMPLE_FMT_FLTP, 1024, false},
      {48000, 44100, 2, 2, AV_SAMPLE_FMT_FLTP, 1024, false},
      {44100, 44100, 1, 2, AV_SAMPLE_FMT_FLTP, 1024, false},
      {44100, 44100, 2, 2, AV_SAMPLE_FMT_FLTP, 0, false},
      {44100, 44100, 2, 2, AV_SAMPLE_FMT_FLTP, 1024, true},
      {44100, 44100, 2, 2, AV_SAMPLE_FMT_FLTP, 100, true},
      {44100, 44100, 2, 2, AV_SAMPLE_FMT_S16, 100, true},
      {44100, 44100, 6, 6, AV_SAMPLE_FMT_S16, 100, true},
      {44100, 44100, 2, 2, AV_SAMPLE_FMT_FLTP, 1024, true},
      {1, 1, 2, 2, AV_SAMPLE_FMT_FLTP, 1024, false},
  };
  for (const auto& r : kRequests) {
    SCOPED_TRACE(testing::Message() << r.context_rate << " " << r.frame_rate << " "
                                    << r.context_channels << " " << r.frame_channels << " "
                                    << r.format << " " << r.nb_samples);
    AVCodecContext* context = avcodec_alloc_context3(nullptr);
    AVFrame* frame = av_frame_alloc();
    context->codec_type = AVMEDIA_TYPE_AUDIO;
    context->codec_id = AV_CODEC_ID_AAC;
    context->sample_rate = r.context_rate;
    frame->sample_rate = r.frame_rate;
    av_channel_layout_default(&context->ch_layout, r.context_channels);
    av_channel_layout_default(&frame->ch_layout, r.frame_channels);
    frame->format = r.format;
    frame->nb_samples = r.nb_samples;
    ASSERT_EQ(r.accepted ? 0 : AVERROR(EINVAL), decoder->GetAudioBuffer(context, frame, 0));
    if (r.accepted) {
      // Sized as FFmpeg sizes the request, with room for every sample.
      int linesize = 0;
      const int size = av_samples_get_buffer_size(&linesize, r.frame_channels, r.nb_samples,
                                                  r.format, 0);
      EXPECT_EQ(linesize, frame->linesize[0]);
      ASSERT_TRUE(frame->buf[0]);
      EXPECT_EQ(static_cast<size_t>(size), frame->buf[0]->size);
      const AudioBuffer* buffer = static_cast<AudioBuffer*>(av_buffer_get_opaque(frame->buf[0]));
      // FFmpeg's is the buffer's only reference: the frame's release frees it.
      EXPECT_TRUE(buffer->HasOneRef());
      EXPECT_GE(buffer->frame_count(), r.nb_samples);
      EXPECT_EQ(r.frame_channels, buffer->channel_count());
      EXPECT_EQ(r.context_rate, buffer->sample_rate());
      const bool planar = av_sample_fmt_is_planar(r.format);
      for (int i = 0; i < (planar ? r.frame_channels : 1); ++i)
        EXPECT_EQ(buffer->channel_data()[i], frame->data[i]);
    }
    av_frame_free(&frame);
    avcodec_free_context(&context);
  }
}

// A decoded frame's buffer taken out of it: FFmpeg's reference becomes the
// caller's when it is the frame's only one, and the buffer is given back
// once, when the caller drops it; when FFmpeg keeps a reference of its own
// the buffer lives until both are gone.
TEST_F(FFmpegAudioDecoderTest, TakenFrameBufferIsFreedOnceByItsLastHolder) {
  AudioDecoderConfig config;
  ASSERT_FALSE(ReadPackets("sfx.adts", base::TimeDelta(), &config).empty());
  std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(config);
  AVCodecContext* context = avcodec_alloc_context3(nullptr);
  context->codec_type = AVMEDIA_TYPE_AUDIO;
  context->codec_id = AV_CODEC_ID_AAC;
  context->sample_rate = 44100;
  av_channel_layout_default(&context->ch_layout, 2);
  // A frame decoded into a new buffer (or a free one of its size), and the
  // storage of that buffer.
  auto allocate = [&](AVFrame* frame) {
    frame->sample_rate = 44100;
    av_channel_layout_default(&frame->ch_layout, 2);
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->nb_samples = 1024;
    EXPECT_EQ(0, decoder->GetAudioBuffer(context, frame, 0));
    return frame->buf[0] ? frame->data[0] : nullptr;
  };

  for (const bool ffmpeg_keeps_one : {false, true}) {
    SCOPED_TRACE(ffmpeg_keeps_one);
    AVFrame* frame = av_frame_alloc();
    AVFrame* other = av_frame_alloc();
    const uint8_t* const storage = allocate(frame);
    ASSERT_TRUE(storage);
    AVBufferRef* kept = ffmpeg_keeps_one ? av_buffer_ref(frame->buf[0]) : nullptr;

    scoped_refptr<AudioBuffer> taken = TakeDecodedAudioBuffer(frame);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(frame->buf[0]);
    EXPECT_EQ(storage, taken->channel_data()[0]);
    EXPECT_EQ(!ffmpeg_keeps_one, taken->HasOneRef());
    taken = nullptr;

    // Storage of a buffer still referenced is not handed out again.
    EXPECT_EQ(ffmpeg_keeps_one, storage != allocate(other));
    if (kept) {
      av_buffer_unref(&kept);
      av_frame_unref(frame);
      EXPECT_EQ(storage, allocate(frame));
    }
    av_frame_free(&other);
    av_frame_free(&frame);
  }
  // A frame without a buffer gives none.
  AVFrame* frame = av_frame_alloc();
  EXPECT_FALSE(TakeDecodedAudioBuffer(frame));
  av_frame_free(&frame);
  avcodec_free_context(&context);
}

// The conversion of formats without a name of ours, over their extremes, in
// both layouts, against the nominal float of each sample.
TEST(ConvertSamplesToPlanarFloatTest, ExtremesReadAtNominalScale) {
  const float kInf = std::numeric_limits<float>::infinity();
  const float kFloatMax = std::numeric_limits<float>::max();
  const float kFloatDenormMin = std::numeric_limits<float>::denorm_min();

  struct DoubleCase {
    double in;
    float out;
  };
  const DoubleCase kDoubles[] = {
      {0.0, 0.0f},           {1.0, 1.0f},
      {-1.0, -1.0f},         {0.5, 0.5f},
      {1.0 + 0x1p-30, 1.0f}, {-(1.0 + 0x1p-23), -(1.0f + 0x1p-23f)},
      {0x1p-149, kFloatDenormMin}, {static_cast<double>(kFloatMax), kFloatMax},
      {1e300, kInf},         {-1e300, -kInf},
  };
  struct S64Case {
    int64_t in;
    float out;
  };
  const S64Case kS64s[] = {
      {std::numeric_limits<int64_t>::min(), -1.0f},
      // 2^63 - 1 rounds to 2^63 in float.
      {std::numeric_limits<int64_t>::max(), 1.0f},
      {0, 0.0f},
      {1, std::ldexp(1.0f, -63)},
      {-1, -std::ldexp(1.0f, -63)},
      {int64_t{1} << 62, 0.5f},
      {-(int64_t{1} << 62), -0.5f},
      {int64_t{3} << 61, 0.75f},
  };
  struct U8Case {
    uint8_t in;
    float out;
  };
  // Biased by 128; the negative half spans 128 steps, the positive 127.
  const U8Case kU8s[] = {
      {0, -1.0f}, {64, -0.5f}, {127, -1.0f / 128}, {128, 0.0f},
      {129, 1.0f / 127}, {255, 1.0f},
  };

  // Channel 0 holds the cases in order, channel 1 in reverse.
  auto check = [](AVSampleFormat format, auto cases, size_t count) {
    using In = decltype(cases[0].in);
    const int frames = static_cast<int>(count);
    std::vector<In> interleaved, plane0, plane1;
    for (size_t i = 0; i < count; ++i) {
      plane0.push_back(cases[i].in);
      plane1.push_back(cases[count - 1 - i].in);
      interleaved.push_back(plane0.back());
      interleaved.push_back(plane1.back());
    }
    const bool planar = av_sample_fmt_is_planar(format);
    const uint8_t* interleaved_data[] = {reinterpret_cast<const uint8_t*>(interleaved.data())};
    const uint8_t* planar_data[] = {reinterpret_cast<const uint8_t*>(plane0.data()),
                                    reinterpret_cast<const uint8_t*>(plane1.data())};
    std::vector<float> out0(count, -7.0f), out1(count, -7.0f);
    float* dest[] = {out0.data(), out1.data()};
    ASSERT_TRUE(ConvertSamplesToPlanarFloat(format, planar ? planar_data : interleaved_data, 2,
                                            frames, dest));
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(cases[i].out, out0[i]) << av_get_sample_fmt_name(format) << " case " << i;
      EXPECT_EQ(cases[count - 1 - i].out, out1[i])
          << av_get_sample_fmt_name(format) << " case " << i;
    }
  };
  check(AV_SAMPLE_FMT_DBL, kDoubles, arraysize(kDoubles));
  check(AV_SAMPLE_FMT_DBLP, kDoubles, arraysize(kDoubles));
  check(AV_SAMPLE_FMT_S64, kS64s, arraysize(kS64s));
  check(AV_SAMPLE_FMT_S64P, kS64s, arraysize(kS64s));
  check(AV_SAMPLE_FMT_U8P, kU8s, arraysize(kU8s));

  // A format with a name of ours is not converted here.
  float sample = 0;
  float* dest[] = {&sample};
  const uint8_t zero[4] = {};
  const uint8_t* data[] = {zero};
  EXPECT_FALSE(ConvertSamplesToPlanarFloat(AV_SAMPLE_FMT_FLTP, data, 1, 1, dest));
}

// Any other codec's mid-stream change is an error until Reset: this MP3
// drops from 44100 to 22050 Hz.
TEST_F(FFmpegAudioDecoderTest, OtherMidstreamChangesAreErrors) {
  AudioDecoderConfig config;
  const std::vector<scoped_refptr<DecoderBuffer>> buffers =
      ReadPackets("midstream_config_change.mp3", base::TimeDelta(), &config);
  ASSERT_FALSE(buffers.empty());

  std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(config);
  size_t i = 0;
  while (i < buffers.size() && DecodeOne(decoder.get(), buffers[i]) == DecodeStatus::OK)
    ++i;
  ASSERT_LT(i, buffers.size());
  EXPECT_FALSE(outputs_.empty());
  for (const auto& output : outputs_)
    EXPECT_EQ(config.samples_per_second(), output->sample_rate());
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, DecodeOne(decoder.get(), buffers[0]));

  decoder->Reset(NewExpectedClosure());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(DecodeStatus::OK, DecodeOne(decoder.get(), buffers[0]));
}

// Every float sample of |buffer|, channel after channel.
std::vector<float> SamplesOf(const AudioBuffer& buffer) {
  std::unique_ptr<AudioBus> bus = AudioBus::Create(buffer.channel_count(), buffer.frame_count());
  const_cast<AudioBuffer&>(buffer).ReadFrames(buffer.frame_count(), 0, 0, bus.get());
  std::vector<float> samples;
  for (int ch = 0; ch < bus->channels(); ++ch)
    samples.insert(samples.end(), bus->channel(ch), bus->channel(ch) + bus->frames());
  return samples;
}

// Outputs and the decode callback reach the client as posted tasks, never
// inside Decode(), and a packet's outputs all come before its callback.
TEST_F(FFmpegAudioDecoderTest, OutputsArePostedBeforeTheirDecodeCallback) {
  AudioDecoderConfig config;
  std::vector<scoped_refptr<DecoderBuffer>> buffers =
      ReadPackets("sfx.mp3", base::TimeDelta(), &config);
  ASSERT_GE(buffers.size(), 7u);
  // Two MP3 frames in one buffer decode to two outputs.
  std::vector<uint8_t> joined(buffers[1]->data(), buffers[1]->data() + buffers[1]->data_size());
  joined.insert(joined.end(), buffers[2]->data(), buffers[2]->data() + buffers[2]->data_size());
  scoped_refptr<DecoderBuffer> two_frames = DecoderBuffer::CopyFrom(joined.data(), joined.size());
  two_frames->set_timestamp(buffers[1]->timestamp());
  two_frames->set_duration(buffers[1]->duration() + buffers[2]->duration());

  std::vector<std::string> events;
  std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(
      config, base::Bind([](std::vector<std::string>* e,
                            const scoped_refptr<AudioBuffer>&) { e->push_back("output"); },
                         &events));
  auto decoded = base::Bind(
      [](std::vector<std::string>* e, DecodeStatus status) {
        e->push_back(status == DecodeStatus::OK ? "ok" : "error");
      },
      &events);

  // Calls made before the loop runs are answered in call order.
  const struct {
    std::vector<scoped_refptr<DecoderBuffer>> buffers;
    std::vector<std::string> expected;
  } kSteps[] = {
      {{buffers[0]}, {"output", "ok"}},
      {{two_frames, buffers[3]}, {"output", "output", "ok", "output", "ok"}},
      {{DecoderBuffer::CreateEOSBuffer()}, {"ok"}},
      // Finished: answered at once, still posted.
      {{buffers[4], buffers[5]}, {"ok", "ok"}},
  };
  for (const auto& step : kSteps) {
    events.clear();
    for (const auto& buffer : step.buffers)
      decoder->Decode(buffer, decoded);
    EXPECT_TRUE(events.empty());
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(step.expected, events);
  }

  // An answer on its way still arrives when the decoder is gone.
  events.clear();
  decoder->Decode(buffers[6], decoded);
  decoder.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"ok"}, events);
}

// Outputs a client holds are never decoded into again, also while the
// storage of those it released is being reused.
TEST_F(FFmpegAudioDecoderTest, HeldOutputsKeepTheirSamples) {
  AudioDecoderConfig config;
  std::vector<scoped_refptr<DecoderBuffer>> buffers =
      ReadPackets("sfx.adts", base::TimeDelta(), &config);
  ASSERT_FALSE(buffers.empty());
  buffers.push_back(DecoderBuffer::CreateEOSBuffer());

  std::vector<std::vector<float>> samples_at_output;
  std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(
      config, base::Bind(
                  [](FFmpegAudioDecoderTest* test, std::vector<std::vector<float>>* samples,
                     const scoped_refptr<AudioBuffer>& buffer) {
                    samples->push_back(SamplesOf(*buffer));
                    test->OnOutput(buffer);
                  },
                  base::Unretained(this), &samples_at_output));
  for (const auto& buffer : buffers)
    ASSERT_EQ(DecodeStatus::OK, DecodeOne(decoder.get(), buffer));
  ASSERT_GT(outputs_.size(), 2u);

  // Keep every other output, release the rest, and decode the file again.
  std::vector<scoped_refptr<AudioBuffer>> held;
  std::vector<std::vector<float>> held_samples;
  std::set<const uint8_t*> held_storage;
  for (size_t i = 0; i < outputs_.size(); i += 2) {
    held.push_back(outputs_[i]);
    held_samples.push_back(samples_at_output[i]);
    held_storage.insert(outputs_[i]->channel_data()[0]);
  }
  const std::vector<std::vector<float>> first_pass = samples_at_output;
  outputs_.clear();
  samples_at_output.clear();
  decoder->Reset(NewExpectedClosure());
  base::RunLoop().RunUntilIdle();
  for (const auto& buffer : buffers)
    ASSERT_EQ(DecodeStatus::OK, DecodeOne(decoder.get(), buffer));

  EXPECT_EQ(first_pass, samples_at_output);
  std::set<const uint8_t*> storage;
  for (size_t i = 0; i < outputs_.size(); ++i) {
    EXPECT_EQ(0u, held_storage.count(outputs_[i]->channel_data()[0])) << i;
    EXPECT_TRUE(storage.insert(outputs_[i]->channel_data()[0]).second) << i;
  }
  for (size_t i = 0; i < held.size(); ++i)
    EXPECT_EQ(held_samples[i], SamplesOf(*held[i])) << i;
  // Once delivered, an output is the client's alone.
  for (size_t i = 0; i < outputs_.size(); ++i)
    EXPECT_TRUE(outputs_[i]->HasOneRef()) << i;
}

// A client that keeps no output and decodes the next buffer from each
// decode callback, as the decoder stream does, gets every frame decoded
// into the storage the previous output of that size gave back: the decoder
// keeps no output past its delivery.
TEST_F(FFmpegAudioDecoderTest, UnkeptOutputsFreeTheirStorageBeforeTheNextDecode) {
  for (const char* file : {"sfx.adts", "sfx.ogg"}) {
    SCOPED_TRACE(file);
    AudioDecoderConfig config;
    std::vector<scoped_refptr<DecoderBuffer>> buffers =
        ReadPackets(file, base::TimeDelta(), &config);
    ASSERT_GT(buffers.size(), 4u);
    buffers.push_back(DecoderBuffer::CreateEOSBuffer());

    struct Chain {
      AudioDecoder* decoder = nullptr;
      const std::vector<scoped_refptr<DecoderBuffer>>* buffers = nullptr;
      size_t next = 0;
      int outputs = 0;
      std::map<size_t, std::set<const uint8_t*>> storage_by_size;
      AudioDecoder::DecodeCB decode_cb;
      base::Closure quit;

      void DecodeNext() {
        if (next == buffers->size()) {
          quit.Run();
          return;
        }
        decoder->Decode((*buffers)[next++], decode_cb);
      }
    } chain;
    std::unique_ptr<FFmpegAudioDecoder> decoder = CreateDecoder(
        config, base::Bind(
                    [](Chain* chain, const scoped_refptr<AudioBuffer>& buffer) {
                      ++chain->outputs;
                      chain->storage_by_size[buffer->data_size()].insert(buffer->channel_data()[0]);
                    },
                    base::Unretained(&chain)));
    base::RunLoop run_loop;
    chain.decoder = decoder.get();
    chain.buffers = &buffers;
    chain.quit = run_loop.QuitClosure();
    chain.decode_cb = base::Bind(
        [](Chain* chain, DecodeStatus status) {
          EXPECT_EQ(DecodeStatus::OK, status);
          chain->DecodeNext();
        },
        base::Unretained(&chain));
    chain.DecodeNext();
    run_loop.Run();

    EXPECT_GT(chain.outputs, 4);
    for (const auto& size : chain.storage_by_size)
      EXPECT_EQ(1u, size.second.size()) << size.first << " bytes";
  }
}

// A packet the codec cannot decode is dropped with a log and answered OK:
// the stream decodes on from the next packet.
TEST_F(FFmpegAudioDecoderTest, CorruptPacketIsDroppedAndTheStreamDecodesOn) {
  for (const char* file : {"sfx.adts", "sfx.mp3", "sfx.ogg"}) {
    SCOPED_TRACE(file);
    AudioDecoderConfig config;
    std::vector<scoped_refptr<DecoderBuffer>> buffers =
        ReadPackets(file, base::TimeDelta(), &config);
    ASSERT_GT(buffers.size(), 8u);
    const size_t kCorrupt = 4;
    std::vector<uint8_t> garbage(buffers[kCorrupt]->data_size(), 0xff);
    scoped_refptr<DecoderBuffer> corrupt = DecoderBuffer::CopyFrom(garbage.data(), garbage.size());
    corrupt->set_timestamp(buffers[kCorrupt]->timestamp());
    corrupt->set_duration(buffers[kCorrupt]->duration());

    scoped_refptr<testing::NiceMock<MockMediaLog>> media_log(
        new testing::NiceMock<MockMediaLog>());
    EXPECT_CALL(*media_log, DoAddEventLogString(testing::_)).Times(testing::AnyNumber());
    EXPECT_CALL(*media_log,
                DoAddEventLogString(testing::HasSubstr("Dropping audio frame which failed decode")))
        .Times(1);
    FFmpegAudioDecoder decoder(message_loop_.task_runner(), media_log);
    decoder.Initialize(config, nullptr, NewExpectedBoolCB(true),
                       base::Bind(&FFmpegAudioDecoderTest::OnOutput, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();

    for (size_t i = 0; i < kCorrupt; ++i)
      ASSERT_EQ(DecodeStatus::OK, DecodeOne(&decoder, buffers[i])) << i;
    outputs_.clear();
    EXPECT_EQ(DecodeStatus::OK, DecodeOne(&decoder, corrupt));
    EXPECT_TRUE(outputs_.empty());
    for (size_t i = kCorrupt + 1; i < kCorrupt + 4; ++i) {
      EXPECT_EQ(DecodeStatus::OK, DecodeOne(&decoder, buffers[i])) << i;
      EXPECT_EQ(i - kCorrupt, outputs_.size()) << i;
    }
    testing::Mock::VerifyAndClearExpectations(media_log.get());
    outputs_.clear();
  }
}

// Calls out of order and refused configurations never end the process.

TEST_F(FFmpegAudioDecoderTest, CallsOutOfOrderAndRefusedConfigs) {
  FFmpegAudioDecoder decoder(message_loop_.task_runner(), new MediaLog());
  DecodeStatus status = DecodeStatus::OK;
  auto save = [](DecodeStatus* out, DecodeStatus s) { *out = s; };

  // Before any Initialize.
  decoder.Decode(DecoderBuffer::CreateEOSBuffer(), base::Bind(save, &status));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, status);
  decoder.Reset(NewExpectedClosure());
  base::RunLoop().RunUntilIdle();

  AudioDecoderConfig encrypted(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 44100,
                               std::vector<uint8_t>(), AesCtrEncryptionScheme());
  decoder.Initialize(encrypted, nullptr, NewExpectedBoolCB(false),
                     base::Bind([](const scoped_refptr<AudioBuffer>&) {}));
  AudioDecoderConfig invalid;
  decoder.Initialize(invalid, nullptr, NewExpectedBoolCB(false),
                     base::Bind([](const scoped_refptr<AudioBuffer>&) {}));
  // Vorbis without its headers does not open.
  AudioDecoderConfig no_headers(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                                44100, std::vector<uint8_t>(), Unencrypted());
  decoder.Initialize(no_headers, nullptr, NewExpectedBoolCB(false),
                     base::Bind([](const scoped_refptr<AudioBuffer>&) {}));
  base::RunLoop().RunUntilIdle();

  status = DecodeStatus::OK;
  decoder.Decode(DecoderBuffer::CreateEOSBuffer(), base::Bind(save, &status));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, status);
}

}  // namespace media
