/*
 * Runs the extractor on media files and compares the results mostly with values looked up in a
 * test manifest. GetExtractor opens a file, extracts once and hands back the extractor; ParseTags
 * turns the manifest's tag lists into maps that can be compared whole. The tests cover a failed
 * open, a refused second call, audio without a picture, several streams, rotation and an embedded
 * cover. In the record lists entry 0 is the container, so stream i is entry i + 1.
 */
#include "media/base/audio_video_metadata_extractor.h"

#include <memory>
#include <string>

#include "base/sha1.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/filters/file_data_source.h"
#include "gtest/gtest.h"

namespace media {

namespace {

std::unique_ptr<AudioVideoMetadataExtractor> GetExtractor(const std::string& filename,
                                                          bool extract_attached_images,
                                                          bool expected_result) {
  // The source is gone when this returns; the extractor stays usable because Extract stores copies
  // and no pointer to the source.
  FileDataSource source;
  EXPECT_TRUE(source.Initialize(GetTestDataFilePath(filename)));
  std::unique_ptr<AudioVideoMetadataExtractor> extractor(new AudioVideoMetadataExtractor);
  EXPECT_EQ(expected_result, extractor->Extract(&source, extract_attached_images));
  return extractor;
}

// The whole seconds of the manifest's container duration.
double ManifestSeconds(const std::string& file) {
  return GetTestFileInt(file, "duration_us") / 1000000;
}

// A compact ffprobe tag list, "tag:key=value|tag:key=value", as a map.
AudioVideoMetadataExtractor::TagDictionary ParseTags(const std::string& compact) {
  AudioVideoMetadataExtractor::TagDictionary tags;
  for (const std::string& piece :
       base::SplitString(compact, "|", base::kKeepWhitespace, base::kSplitNonEmpty)) {
    EXPECT_TRUE(base::StartsWith(piece, "tag:", base::CompareCase::kSensitive)) << piece;
    // The first equals sign ends the key, so a value may contain more of them. A value may not
    // contain the "|" separator, which would split it.
    const size_t equals = piece.find('=');
    // The 4 skips "tag:". In "tag:title=abc" the sign is at 9, so the key is the 5 characters from
    // 4 and the value starts at 10.
    tags[piece.substr(4, equals - 4)] = piece.substr(equals + 1);
  }
  return tags;
}

// The value under exactly |key|, or an empty string.
std::string GetTagValue(const AudioVideoMetadataExtractor::TagDictionary& tags,
                        const std::string& key) {
  const auto it = tags.find(key);
  return it == tags.end() ? std::string() : it->second;
}

}  // namespace

TEST(AudioVideoMetadataExtractorTest, InvalidFile) {
  std::unique_ptr<AudioVideoMetadataExtractor> extractor =
      GetExtractor("ten_byte_file", true, false);
  // Nothing was filled in, and nothing may be read as if it had been.
  EXPECT_EQ(-1, extractor->duration());
  // Not even the container's record exists, since it is added only after the file has opened and
  // its streams were probed.
  EXPECT_TRUE(extractor->stream_infos().empty());
}

TEST(AudioVideoMetadataExtractorTest, ExtractsOnce) {
  std::unique_ptr<AudioVideoMetadataExtractor> extractor = GetExtractor("sfx.ogg", false, true);
  FileDataSource source;
  ASSERT_TRUE(source.Initialize(GetTestDataFilePath("sfx_u8.wav")));
  // Refused by the flag the first call set, before this source is read. An answer of "wav" below
  // would mean the second file got in.
  EXPECT_FALSE(extractor->Extract(&source, false));
  EXPECT_EQ("ogg", extractor->stream_infos()[0].type);
}

TEST(AudioVideoMetadataExtractorTest, AudioOGG) {
  std::unique_ptr<AudioVideoMetadataExtractor> extractor = GetExtractor("sfx.ogg", true, true);
  EXPECT_EQ(ManifestSeconds("sfx.ogg"), extractor->duration());
  // An audio stream has no picture size, so the starting -1 is never replaced.
  EXPECT_EQ(-1, extractor->width());
  EXPECT_EQ(-1, extractor->height());
  EXPECT_EQ(-1, extractor->rotation());
  // The container and one stream; ASSERT stops here so the indexing below stays in range.
  ASSERT_EQ(2u, extractor->stream_infos().size());
  EXPECT_EQ("ogg", extractor->stream_infos()[0].type);
  EXPECT_TRUE(extractor->stream_infos()[0].tags.empty());
  EXPECT_EQ("vorbis", extractor->stream_infos()[1].type);
  EXPECT_TRUE(extractor->attached_images_bytes().empty());
}

TEST(AudioVideoMetadataExtractorTest, AudioWAV) {
  std::unique_ptr<AudioVideoMetadataExtractor> extractor =
      GetExtractor("sfx_u8.wav", true, true);
  EXPECT_EQ(ManifestSeconds("sfx_u8.wav"), extractor->duration());
  EXPECT_EQ(GetTestFileString("sfx_u8.wav", "encoded_by"), extractor->encoded_by());
  ASSERT_EQ(2u, extractor->stream_infos().size());
  EXPECT_EQ("wav", extractor->stream_infos()[0].type);
  EXPECT_EQ(ParseTags(GetTestFileString("sfx_u8.wav", "format_tags")),
            extractor->stream_infos()[0].tags);
  EXPECT_EQ(GetTestFileString("sfx_u8.wav", "codec"), extractor->stream_infos()[1].type);
  // With no tags on the stream, the encoded_by value above can only come from the container.
  EXPECT_TRUE(extractor->stream_infos()[1].tags.empty());
}

// Container tags win over stream tags for the typed fields.
TEST(AudioVideoMetadataExtractorTest, VideoWebM) {
  const std::string file = "bear-320x240-multitrack.webm";
  std::unique_ptr<AudioVideoMetadataExtractor> extractor = GetExtractor(file, true, true);
  EXPECT_EQ(ManifestSeconds(file), extractor->duration());
  EXPECT_EQ(GetTestFileInt(file, "width"), extractor->width());
  EXPECT_EQ(GetTestFileInt(file, "height"), extractor->height());
  // The container's encoder is read first and kept, whatever the streams' own encoder tags say.
  EXPECT_EQ(GetTestFileString(file, "encoder_tag"), extractor->encoder());

  const std::vector<std::string> codecs = base::SplitString(
      GetTestFileString(file, "codecs"), ",", base::kKeepWhitespace, base::kSplitAll);
  // Here the bar separates streams, so each piece holds at most one tag. kSplitAll keeps empty
  // pieces, and with them the position of a stream without tags.
  const std::vector<std::string> stream_tags = base::SplitString(
      GetTestFileString(file, "stream_tags"), "|", base::kKeepWhitespace, base::kSplitAll);
  ASSERT_EQ(codecs.size(), stream_tags.size());
  ASSERT_EQ(codecs.size() + 1, extractor->stream_infos().size());
  EXPECT_EQ("matroska,webm", extractor->stream_infos()[0].type);
  EXPECT_EQ(1u, extractor->stream_infos()[0].tags.size());
  for (size_t i = 0; i < codecs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(codecs[i], extractor->stream_infos()[i + 1].type);
    EXPECT_EQ(ParseTags(stream_tags[i]), extractor->stream_infos()[i + 1].tags);
  }
}

// FFmpeg 5.1 states rotation only in the display matrix: the video record
// has no "rotate" tag, and the rotation still reads 90.
TEST(AudioVideoMetadataExtractorTest, RotatedMP4Video) {
  const std::string file = "90rotation.mp4";
  std::unique_ptr<AudioVideoMetadataExtractor> extractor = GetExtractor(file, true, true);
  EXPECT_EQ(GetTestFileInt(file, "rotation_degrees"), extractor->rotation());
  EXPECT_EQ(ManifestSeconds(file), extractor->duration());
  // The stored size of the stream; the extractor does not swap width and height for a quarter
  // turn.
  EXPECT_EQ(GetTestFileInt(file, "width"), extractor->width());
  EXPECT_EQ(GetTestFileInt(file, "height"), extractor->height());

  const AudioVideoMetadataExtractor::StreamInfoVector& infos = extractor->stream_infos();
  ASSERT_EQ(3u, infos.size());
  EXPECT_EQ("mov,mp4,m4a,3gp,3g2,mj2", infos[0].type);
  EXPECT_EQ(ParseTags(GetTestFileString(file, "format_tags")), infos[0].tags);
  EXPECT_EQ("h264", infos[1].type);
  EXPECT_EQ(ParseTags(GetTestFileString(file, "v_tags")), infos[1].tags);
  // Shows that the rotation above did not come from a tag on this stream.
  EXPECT_EQ(0u, infos[1].tags.count("rotate"));
  EXPECT_EQ("aac", infos[2].type);
  EXPECT_EQ(ParseTags(GetTestFileString(file, "a_tags")), infos[2].tags);
  for (const auto& info : infos)
    EXPECT_EQ(GetTestFileString(file, "creation_time"), GetTagValue(info.tags, "creation_time"));
  EXPECT_TRUE(extractor->attached_images_bytes().empty());
}

TEST(AudioVideoMetadataExtractorTest, AudioMP3) {
  const std::string file = "id3_png_test.mp3";
  std::unique_ptr<AudioVideoMetadataExtractor> extractor = GetExtractor(file, true, true);
  EXPECT_EQ(GetTestFileString(file, "tag_title"), extractor->title());
  EXPECT_EQ(GetTestFileString(file, "tag_artist"), extractor->artist());
  EXPECT_EQ(GetTestFileString(file, "tag_album"), extractor->album());
  EXPECT_EQ(GetTestFileInt(file, "tag_track"), extractor->track());
  EXPECT_EQ(GetTestFileString(file, "tag_genre"), extractor->genre());
  // The manifest holds a number but the extractor keeps dates as text, unlike the track.
  EXPECT_EQ(base::IntToString(GetTestFileInt(file, "tag_date")), extractor->date());

  // Container, audio and cover: the picture is a stream of its own and gets a record.
  ASSERT_EQ(3u, extractor->stream_infos().size());
  EXPECT_EQ("mp3", extractor->stream_infos()[0].type);
  EXPECT_EQ(ParseTags(GetTestFileString(file, "format_tags")),
            extractor->stream_infos()[0].tags);
  EXPECT_EQ("mp3", extractor->stream_infos()[1].type);
  EXPECT_EQ(GetTestFileString(file, "picture_codec"), extractor->stream_infos()[2].type);

  ASSERT_EQ(1u, extractor->attached_images_bytes().size());
  const std::string& image = extractor->attached_images_bytes()[0];
  EXPECT_EQ(static_cast<size_t>(GetTestFileInt(file, "picture_bytes")), image.size());
  // The image must start with the eight-byte PNG signature, so the bytes were copied from their
  // beginning.
  EXPECT_EQ(0, image.compare(0, 8, "\x89PNG\r\n\x1a\n"));
  // SHA1HashString returns 20 raw bytes and HexEncode writes capitals, hence the lower-casing
  // before the comparison.
  const std::string sha1 = base::SHA1HashString(image);
  EXPECT_EQ(GetTestFileString(file, "picture_sha1"),
            base::ToLowerASCII(base::HexEncode(sha1.data(), sha1.size())));

  // Without the request no image is copied.
  EXPECT_TRUE(GetExtractor(file, false, true)->attached_images_bytes().empty());
}

}  // namespace media
