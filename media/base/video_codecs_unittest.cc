#include "media/base/video_codecs.h"

#include "gtest/gtest.h"
#include "media/base/audio_codecs.h"

namespace media {

TEST(CodecNamesTest, Audio) {
  EXPECT_EQ("unknown", GetCodecName(kUnknownAudioCodec));
  EXPECT_EQ("aac", GetCodecName(kCodecAAC));
  EXPECT_EQ("pcm_mulaw", GetCodecName(kCodecPCM_MULAW));
  EXPECT_EQ("ac3", GetCodecName(kAudioCodecMax));
  // The three PCM variants share one name.
  EXPECT_EQ("pcm", GetCodecName(kCodecPCM));
  EXPECT_EQ("pcm", GetCodecName(kCodecPCM_S16BE));
  EXPECT_EQ("pcm", GetCodecName(kCodecPCM_S24BE));
}

TEST(CodecNamesTest, Video) {
  EXPECT_EQ("unknown", GetCodecName(kUnknownVideoCodec));
  EXPECT_EQ("mpeg2video", GetCodecName(kCodecMPEG2));
  EXPECT_EQ("vp8", GetCodecName(kCodecVP8));
  EXPECT_EQ("hevc", GetCodecName(kVideoCodecMax));
}

TEST(CodecNamesTest, Profiles) {
  EXPECT_EQ("unknown", GetProfileName(VIDEO_CODEC_PROFILE_UNKNOWN));
  EXPECT_EQ("h264 baseline", GetProfileName(H264PROFILE_BASELINE));
  EXPECT_EQ("h264 high 4:4:4 predictive", GetProfileName(H264PROFILE_HIGH444PREDICTIVEPROFILE));
  EXPECT_EQ("h264 multiview high", GetProfileName(H264PROFILE_MULTIVIEWHIGH));
  EXPECT_EQ("vp8", GetProfileName(VP8PROFILE_ANY));
  EXPECT_EQ("vp9 profile3", GetProfileName(VP9PROFILE_PROFILE3));
  EXPECT_EQ("hevc main still-picture", GetProfileName(VIDEO_CODEC_PROFILE_MAX));
}

TEST(CodecNamesDeathTest, OutOfRange) {
  EXPECT_DEATH(GetCodecName(static_cast<AudioCodec>(kAudioCodecMax + 1)), "Check failed: false");
  EXPECT_DEATH(GetCodecName(static_cast<VideoCodec>(-1)), "Check failed: false");
  EXPECT_DEATH(GetProfileName(static_cast<VideoCodecProfile>(-2)), "Check failed: false");
}

}  // namespace media

namespace media {

TEST(CodecIdTest, VideoCodecIds) {
  const struct {
    const char* id;
    VideoCodec codec;
  } kCases[] = {
      {"avc1.42E01E", kCodecH264},  {"avc3.64001F", kCodecH264},
      {"AVC1.42E01E", kUnknownVideoCodec}, {"avc1.42E31E", kUnknownVideoCodec},
      {"vp8", kCodecVP8},           {"vp8.0", kCodecVP8},
      {"vp8.1", kUnknownVideoCodec}, {"vp9", kCodecVP9},
      {"vp9.0", kCodecVP9},         {"vp9.1", kUnknownVideoCodec},
      {"vp09.00.10.08.01.01.00.00", kCodecVP9},
      {"theora", kCodecTheora},     {"hev1.1.6.L93.B0", kUnknownVideoCodec},
      {"", kUnknownVideoCodec},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.codec, StringToVideoCodec(c.id)) << c.id;
}

TEST(CodecIdTest, AudioCodecIds) {
  const struct {
    const char* id;
    AudioCodec codec;
  } kCases[] = {
      {"mp4a.40.2", kCodecAAC},       {"mp4a.40.5", kCodecAAC},
      {"mp4a.40.", kCodecAAC},        {"mp4a.40", kUnknownAudioCodec},
      {"mp4a.67", kUnknownAudioCodec}, {"aac", kCodecAAC},
      {"ac-3", kCodecAC3},            {"mp4a.a5", kCodecAC3},
      {"ec-3", kCodecEAC3},           {"mp4a.A6", kCodecEAC3},
      {"mp3", kCodecMP3},             {"MP3", kUnknownAudioCodec},
      {"opus", kCodecOpus},           {"flac", kCodecFLAC},
      {"alac", kCodecALAC},           {"vorbis", kCodecVorbis},
      {"pcm", kUnknownAudioCodec},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.codec, StringToAudioCodec(c.id)) << c.id;
}

TEST(CodecIdTest, ParseAVCCodecId) {
  const struct {
    const char* id;
    bool ok;
    VideoCodecProfile profile;
    uint8_t level;
  } kCases[] = {
      {"avc1.42E01E", true, H264PROFILE_BASELINE, 30},
      {"avc1.4D401E", true, H264PROFILE_MAIN, 30},
      {"avc3.64001F", true, H264PROFILE_HIGH, 31},
      // Constraint flags narrow the profile.
      {"avc1.58A01E", true, H264PROFILE_BASELINE, 30},
      {"avc1.644028", true, H264PROFILE_MAIN, 40},
      {"avc1.532028", true, H264PROFILE_EXTENDED, 40},
      {"avc1.42E31E", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"avc1.42E01", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"avc1.42E01E0", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"avc1.FF001E", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"avc2.42E01E", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
  };
  for (const auto& c : kCases) {
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_MAX;
    uint8_t level = 255;
    EXPECT_EQ(c.ok, ParseAVCCodecId(c.id, &profile, &level)) << c.id;
    EXPECT_EQ(c.ok ? c.profile : VIDEO_CODEC_PROFILE_MAX, profile) << c.id;
    EXPECT_EQ(c.ok ? c.level : 255, level) << c.id;
  }
  EXPECT_TRUE(ParseAVCCodecId("avc1.42E01E", nullptr, nullptr));
}

TEST(CodecIdTest, ParseNewStyleVp9CodecID) {
  const struct {
    const char* id;
    bool ok;
    VideoCodecProfile profile;
    uint8_t level;
  } kCases[] = {
      {"vp09.00.10.08.01.01.00.00", true, VP9PROFILE_PROFILE0, 10},
      {"vp09.02.10.10.01.01.00.00", true, VP9PROFILE_PROFILE2, 10},
      {"vp09.03.41.12.07.03.01.01", true, VP9PROFILE_PROFILE3, 41},
      {"vp09.04.10.08.01.01.00.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00.10.09.01.01.00.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00.10.08.01.01.00.02", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00.10.08.08.01.00.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00.10.08.01.04.00.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00.10.08.01.01.02.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00.10.08.01.01.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00.10.08.01.01.00.00.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00..08.01.01.00.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"vp09.00.-1.08.01.01.00.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
      {"VP09.00.10.08.01.01.00.00", false, VIDEO_CODEC_PROFILE_UNKNOWN, 0},
  };
  for (const auto& c : kCases) {
    // A rejected id leaves the outputs as they were, even when only its
    // last fields are wrong.
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    uint8_t level = 255;
    EXPECT_EQ(c.ok, ParseNewStyleVp9CodecID(c.id, &profile, &level)) << c.id;
    EXPECT_EQ(c.ok ? c.profile : VIDEO_CODEC_PROFILE_UNKNOWN, profile) << c.id;
    EXPECT_EQ(c.ok ? c.level : 255, level) << c.id;
  }
}

}  // namespace media
