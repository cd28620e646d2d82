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
