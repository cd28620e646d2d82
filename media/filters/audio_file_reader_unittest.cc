/*
 * Decodes test files from memory and compares the stream properties, duration, frame count and
 * audio hash with expected values. Most cases go through RunTest, which opens the file, checks it
 * against the manifest, optionally reads some packets twice, and decodes last because decoding
 * uses up the stream. Files that must be refused only go as far as Open. A separate test at the
 * end builds frames by hand to exercise the sample conversion without any file.
 */
#include "media/filters/audio_file_reader.h"

#include <stddef.h>
#include <stdint.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/md5.h"
#include "base/strings/string_piece.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_hash.h"
#include "media/base/decoder_buffer.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/in_memory_url_protocol.h"
#include "gtest/gtest.h"

namespace media {

// The decoded frame counts and hashes below are our own output: rerun
//   out/Release/media_unittests --single-process-tests
//     --gtest_filter='AudioFileReaderTest.*'
// (one command line) after a test file or FFmpeg changes; each failed comparison prints the
// value as decoded.
class AudioFileReaderTest : public testing::Test {
 public:
  AudioFileReaderTest() : packet_verification_disabled_(false) {}

  // Each object uses the one made before it: the protocol reads from data_, and the reader reads
  // through the protocol. The members are declared in that order too, so the reader is destroyed
  // before the protocol it needs.
  void Initialize(const std::string& filename) {
    data_ = ReadTestDataFile(filename);
    protocol_.reset(new InMemoryUrlProtocol(data_->data(), data_->data_size(), false));
    reader_.reset(new AudioFileReader(protocol_.get()));
  }

  // Reads three packets, seeks back to the first and reads them again: the
  // same bytes must come out.
  void VerifyPackets() {
    base::TimeDelta start_timestamp;
    std::vector<std::string> packet_md5;
    ScopedAVPacket packet(av_packet_alloc());
    // The first pass records the checksums and the second compares against them, so the file needs
    // at least three audio packets.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t j = 0; j < 3; ++j) {
        ASSERT_TRUE(reader_->ReadPacketForTesting(packet.get()));
        const std::string md5 = base::MD5String(
            base::StringPiece(reinterpret_cast<const char*>(packet->data), packet->size));
        if (pass == 0) {
          packet_md5.push_back(md5);
          // The stream's own time base: FFmpeg 5.1 leaves the codec
          // context's unset.
          if (j == 0) {
            start_timestamp =
                ConvertFromTimeBase(reader_->GetAVStreamForTesting()->time_base, packet->pts);
          }
        } else {
          EXPECT_EQ(packet_md5[j], md5) << "j = " << j;
        }
        av_packet_unref(packet.get());
      }
      // The seek after the first pass sets up the comparison. The one after the second puts the
      // demuxer back at the start, so that ReadAndVerify decodes the whole stream and not just
      // what follows the third packet.
      ASSERT_TRUE(reader_->SeekForTesting(start_timestamp));
    }
  }

  // Joins the buses into one before hashing, so the hash covers the stream as a whole.
  void ReadAndVerify(const char* expected_audio_hash, int expected_frames) {
    std::vector<std::unique_ptr<AudioBus>> decoded_audio_packets;
    const int actual_frames = reader_->Read(&decoded_audio_packets);
    ASSERT_GT(actual_frames, 0);
    std::unique_ptr<AudioBus> decoded_audio_data =
        AudioBus::Create(reader_->channels(), actual_frames);
    int dest_start_frame = 0;
    for (const auto& bus : decoded_audio_packets) {
      // Checked before the copy, which would otherwise write past the end of the joined bus if
      // Read returned too small a count.
      ASSERT_LE(dest_start_frame + bus->frames(), actual_frames);
      bus->CopyPartialFramesTo(0, bus->frames(), dest_start_frame, decoded_audio_data.get());
      dest_start_frame += bus->frames();
    }
    // The opposite case: a count larger than the buses hold would leave part of the joined bus
    // unwritten and still be hashed.
    ASSERT_EQ(actual_frames, dest_start_frame);
    EXPECT_EQ(expected_frames, actual_frames);
    AudioHash audio_hash;
    audio_hash.Update(decoded_audio_data.get(), decoded_audio_data->frames());
    EXPECT_EQ(expected_audio_hash, audio_hash.ToString());
  }

  // Opens |file| and checks what the manifest says of it: channels, rate
  // and, when the container states it, the duration the reader pads.
  void RunTest(const std::string& file, const char* hash, int expected_frames) {
    Initialize(file);
    ASSERT_TRUE(reader_->Open());
    EXPECT_EQ(GetTestFileInt(file, "channels"), reader_->channels());
    EXPECT_EQ(GetTestFileInt(file, "sample_rate"), reader_->sample_rate());
    // A value of zero or less in the manifest stands for a container that states no duration, and
    // the reader must then report it as unknown.
    const int64_t container_us = GetTestFileInt(file, "duration_us");
    if (container_us > 0) {
      ASSERT_TRUE(reader_->HasKnownDuration());
      // AAC pads for its 2631 priming frames, rounded up, the rest by 1 us.
      const int64_t rate = reader_->sample_rate();
      // Adding rate - 1 before the integer division rounds up, matching the reader's std::ceil: at
      // 44100 Hz both give 59660. The file extension decides here, whereas the reader goes by the
      // codec.
      const int64_t padding =
          file.find(".m4a") != std::string::npos ? (2631 * INT64_C(1000000) + rate - 1) / rate : 1;
      const base::TimeDelta duration =
          base::TimeDelta::FromMicroseconds(container_us + padding);
      EXPECT_EQ(duration, reader_->GetDuration());
      // Repeats the reader's formula on the expected duration, so this is an estimate from the
      // container and can differ from the decoded count checked later.
      EXPECT_EQ(static_cast<int>(std::ceil(duration.InSecondsF() * reader_->sample_rate())),
                reader_->GetNumberOfFrames());
    } else {
      EXPECT_FALSE(reader_->HasKnownDuration());
    }
    if (!packet_verification_disabled_) {
      // A failed ASSERT inside a helper only returns from that helper; the wrapper makes RunTest
      // stop as well.
      ASSERT_NO_FATAL_FAILURE(VerifyPackets());
    }
    ReadAndVerify(hash, expected_frames);
  }

  void RunTestFailingDemux(const std::string& fn) {
    Initialize(fn);
    // Open covers both the demuxer and the decoder step, so a refusal by either one passes.
    EXPECT_FALSE(reader_->Open());
  }

  // Takes effect only when called before RunTest, which reads the flag.
  void disable_packet_verification() { packet_verification_disabled_ = true; }

 protected:
  scoped_refptr<DecoderBuffer> data_;
  std::unique_ptr<InMemoryUrlProtocol> protocol_;
  std::unique_ptr<AudioFileReader> reader_;
  bool packet_verification_disabled_;
};

TEST_F(AudioFileReaderTest, WithoutOpen) {
  // Nothing is expected beyond a clean teardown: the reader is destroyed while its container and
  // codec context are still null.
  Initialize("sync2.ogv");
}

TEST_F(AudioFileReaderTest, InvalidFile) {
  RunTestFailingDemux("ten_byte_file");
}

TEST_F(AudioFileReaderTest, NoAudioStream) {
  RunTestFailingDemux("bear-320x240-video-only.webm");
}

TEST_F(AudioFileReaderTest, UnknownDuration) {
  RunTest("bear-320x240-live.webm", "0.34,-0.24,0.34,1.08,2.01,1.08,", 119360);
}

TEST_F(AudioFileReaderTest, WithVideo) {
  RunTest("sync2.ogv", "-2.05,-0.84,1.02,2.12,1.68,-0.02,", 119070);
}

TEST_F(AudioFileReaderTest, Vorbis) {
  RunTest("sfx.ogg", "-1.00,0.54,2.41,3.24,2.44,0.62,", 12144);
}

TEST_F(AudioFileReaderTest, WaveU8) {
  // Uncompressed samples decode one for one, so the expected count comes from the manifest. The
  // compressed files carry their decoded count as a literal, since codec delay and padding can
  // change it.
  RunTest("sfx_u8.wav", "-5.92,-6.04,-5.88,-5.58,-5.29,-5.50,", GetTestFileInt("sfx_u8.wav", "frames"));
}

TEST_F(AudioFileReaderTest, WaveS16LE) {
  RunTest("sfx_s16le.wav", "0.76,0.60,0.74,1.06,1.32,1.32,", GetTestFileInt("sfx_s16le.wav", "frames"));
}

// 24-bit and float copies of the 16-bit samples decode alike.
TEST_F(AudioFileReaderTest, WaveS24LE) {
  RunTest("sfx_s24le.wav", "0.76,0.60,0.73,1.05,1.32,1.31,", GetTestFileInt("sfx_s24le.wav", "frames"));
}

TEST_F(AudioFileReaderTest, WaveF32LE) {
  RunTest("sfx_f32le.wav", "0.76,0.60,0.73,1.05,1.32,1.31,", GetTestFileInt("sfx_f32le.wav", "frames"));
}

TEST_F(AudioFileReaderTest, MP3) {
  RunTest("sfx.mp3", "0.68,0.52,0.65,0.98,1.23,1.24,", 12720);
}

// The damaged frames are skipped, the rest decodes.
TEST_F(AudioFileReaderTest, CorruptMP3) {
  disable_packet_verification();
  RunTest("corrupt.mp3", "0.66,0.56,0.74,1.01,1.22,1.23,", 12720);
}

TEST_F(AudioFileReaderTest, AAC) {
  RunTest("sfx.m4a", "-0.09,-0.24,0.41,1.36,2.61,1.53,", 13312);
}

// Decoding ends at the first frame of the second rate; what came before
// stays.
TEST_F(AudioFileReaderTest, MidStreamConfigChangeEndsDecoding) {
  Initialize("midstream_config_change.mp3");
  ASSERT_TRUE(reader_->Open());
  std::vector<std::unique_ptr<AudioBus>> decoded_audio_packets;
  const int frames = reader_->Read(&decoded_audio_packets);
  // A failed read would return 0, so a positive count shows that the frames before the change were
  // kept. The upper bound is the length of another file, sfx_s16le.wav, and no exact count is
  // pinned.
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, GetTestFileInt("sfx_s16le.wav", "frames"));
}

TEST_F(AudioFileReaderTest, VorbisInvalidChannelLayout) {
  RunTestFailingDemux("9ch.ogg");
}

TEST_F(AudioFileReaderTest, WaveValidFourChannelLayout) {
  RunTest("4ch.wav", "-1.18,0.48,1.79,1.78,0.45,-1.21,", 4800);
}

// Every interleaved and planar FFmpeg format converts channel by channel;
// planar integers once were read as interleaved from the first plane.
TEST(AudioFileReaderConvertTest, EveryFormat) {
  // The six values all differ: -0.75, -0.5 and -0.25 in channel 0, then 0, 0.25 and 0.5 in channel
  // 1. A sample taken from the wrong channel or frame is therefore off by at least 0.25, and none
  // reaches full scale, so each fits its integer type.
  const int kChannels = 2;
  const int kFrames = 3;
  // Channel c, frame i holds (c * kFrames + i - 3) / 4 of full scale.
  auto nominal = [](int c, int i) { return (c * kFrames + i - 3) / 4.0; };
  // Walking the whole enum brings in formats that a newer FFmpeg adds; one without a case below
  // ends in FAIL.
  for (int fmt = AV_SAMPLE_FMT_U8; fmt < AV_SAMPLE_FMT_NB; ++fmt) {
    const AVSampleFormat format = static_cast<AVSampleFormat>(fmt);
    SCOPED_TRACE(av_get_sample_fmt_name(format));
    ScopedAVFrame frame(av_frame_alloc());
    frame->format = format;
    frame->nb_samples = kFrames;
    av_channel_layout_default(&frame->ch_layout, kChannels);
    // The buffer is sized from the format, sample count and layout, so all three have to be set
    // first.
    ASSERT_EQ(0, av_frame_get_buffer(frame.get(), 0));
    const bool planar = av_sample_fmt_is_planar(format);
    for (int c = 0; c < kChannels; ++c) {
      for (int i = 0; i < kFrames; ++i) {
        // For channel 1, frame 2 this is element 2 * 2 + 1 = 5 of plane 0 when interleaved, and
        // element 2 of plane 1 when planar.
        const int index = planar ? i : i * kChannels + c;
        uint8_t* plane = frame->extended_data[planar ? c : 0];
        const double v = nominal(c, i);
        switch (av_get_packed_sample_fmt(format)) {
          case AV_SAMPLE_FMT_U8:
            // Unsigned 8-bit audio has its silence at 128: -0.75 is stored as 32 and 0.5 as 192.
            plane[index] = static_cast<uint8_t>(128 + v * 128);
            break;
          case AV_SAMPLE_FMT_S16:
            reinterpret_cast<int16_t*>(plane)[index] = static_cast<int16_t>(v * 32768);
            break;
          case AV_SAMPLE_FMT_S32:
            reinterpret_cast<int32_t*>(plane)[index] = static_cast<int32_t>(v * 2147483648.0);
            break;
          case AV_SAMPLE_FMT_S64:
            reinterpret_cast<int64_t*>(plane)[index] = static_cast<int64_t>(v * 0x1p63);
            break;
          case AV_SAMPLE_FMT_FLT:
            reinterpret_cast<float*>(plane)[index] = static_cast<float>(v);
            break;
          case AV_SAMPLE_FMT_DBL:
            reinterpret_cast<double*>(plane)[index] = v;
            break;
          default:
            FAIL();
        }
      }
    }
    // The bus starts out separate from the frame and has exactly its channels and samples, which
    // is the least the conversion accepts.
    std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, kFrames);
    ASSERT_TRUE(AudioFileReader::ConvertFrameForTesting(frame.get(), bus.get()));
    for (int c = 0; c < kChannels; ++c) {
      // The tolerance of 1/64 is two steps of the coarsest format, 8-bit, and far below the 0.25
      // between neighbouring values.
      for (int i = 0; i < kFrames; ++i)
        EXPECT_NEAR(nominal(c, i), bus->channel(c)[i], 1.0 / 64) << c << "," << i;
    }
  }

  // This frame gets no sample buffer, so the conversion has to refuse the format before it touches
  // any data.
  ScopedAVFrame frame(av_frame_alloc());
  frame->format = AV_SAMPLE_FMT_NONE;
  frame->nb_samples = kFrames;
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, kFrames);
  EXPECT_FALSE(AudioFileReader::ConvertFrameForTesting(frame.get(), bus.get()));
}

}  // namespace media
