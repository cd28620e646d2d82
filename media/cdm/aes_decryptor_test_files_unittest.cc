// Each encrypted test file against its clear source: one encrypted sample
// of every file, read by FFmpeg with its encryption record and decrypted
// by the Clear Key CDM with the test key, must equal the clear source's
// sample at the same place.

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/encryption_info.h>
}

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/cdm/aes_decryptor.h"
#include "media/cdm/cdm_callback_promise.h"
#include "media/cdm/json_web_key.h"
#include "url/vurl.h"

namespace media {

namespace {

// A sample as read, with how it is encrypted; no IV means clear.
struct Sample {
  std::vector<uint8_t> data;
  std::string key_id;
  // Either empty or a full 16-byte counter block; shorter IVs are padded before they are stored
  // here.
  std::string iv;
  // Empty for an encrypted sample means that all of |data| is encrypted.
  std::vector<SubsampleEntry> subsamples;
};

// Serves FFmpeg a file held in memory.
struct MemoryFile {
  // Not owned: the bytes have to outlive the FFmpeg context that reads them.
  const uint8_t* data;
  size_t size;
  // Stays between 0 and |size|, which keeps the subtraction in Read() from wrapping round.
  size_t position;

  // Copies what is left, up to |size| bytes, and moves on by that much. At the end it returns
  // AVERROR_EOF, because FFmpeg does not take 0 as the end of the data.
  static int Read(void* opaque, uint8_t* buffer, int size) {
    MemoryFile* file = static_cast<MemoryFile*>(opaque);
    const size_t count = std::min(static_cast<size_t>(size), file->size - file->position);
    if (!count)
      return AVERROR_EOF;
    memcpy(buffer, file->data + file->position, count);
    file->position += count;
    return static_cast<int>(count);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(opaque);
    // FFmpeg asks for the total size this way; the position must not move.
    if (whence == AVSEEK_SIZE)
      return static_cast<int64_t>(file->size);
    int64_t base = 0;
    if (whence == SEEK_CUR)
      base = static_cast<int64_t>(file->position);
    else if (whence == SEEK_END)
      base = static_cast<int64_t>(file->size);
    // With SEEK_SET the base stays 0. In a file of 100 bytes, SEEK_END with -8 gives 92. A target
    // of exactly 100 is accepted, and the next Read() then reports the end.
    const int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(file->size))
      return -1;
    file->position = static_cast<size_t>(target);
    return target;
  }
};

// The first |count| samples of the first stream of |type| in |bytes|, with
// the encryption records FFmpeg attaches (common encryption in MP4).
std::vector<Sample> ReadSamples(const std::vector<uint8_t>& bytes, AVMediaType type, size_t count) {
  std::vector<Sample> samples;
  // |io| keeps the address of this local, so every FFmpeg object that can read through it is freed
  // before the function returns.
  MemoryFile file = {bytes.data(), bytes.size(), 0};
  const int kBufferSize = 4096;
  // The buffer comes from av_malloc() because FFmpeg may free it and put another in its place. The
  // 0 makes the context read-only, hence no write function.
  AVIOContext* io = avio_alloc_context(static_cast<uint8_t*>(av_malloc(kBufferSize)), kBufferSize,
                                       0, &file, &MemoryFile::Read, nullptr, &MemoryFile::Seek);
  AVFormatContext* format = avformat_alloc_context();
  // Set before opening, so that FFmpeg reads through |io| and needs no file name. A context
  // supplied this way is left for the caller to free.
  format->pb = io;
  // On failure avformat_open_input() frees the context itself and sets |format| to null.
  if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) {
    ADD_FAILURE() << "FFmpeg cannot open the file";
  } else {
    const int stream = av_find_best_stream(format, type, -1, -1, nullptr, 0);
    EXPECT_GE(stream, 0);
    AVPacket* packet = av_packet_alloc();
    // A file without a stream of |type| gives a negative index, which skips the loop and returns
    // no samples. The count is tested before reading, so no packet is read beyond the last one
    // wanted.
    while (stream >= 0 && samples.size() < count && av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == stream) {
        Sample sample;
        sample.data.assign(packet->data, packet->data + packet->size);
        size_t info_size = 0;
        // Packets without this side data are clear: their sample keeps an empty key id and IV.
        const uint8_t* info_data =
            av_packet_get_side_data(packet, AV_PKT_DATA_ENCRYPTION_INFO, &info_size);
        // The call builds a new AVEncryptionInfo from the packed side data, which has to be freed
        // below once its fields are copied.
        if (AVEncryptionInfo* info = info_data
                                         ? av_encryption_info_get_side_data(info_data, info_size)
                                         : nullptr) {
          sample.key_id.assign(reinterpret_cast<const char*>(info->key_id), info->key_id_size);
          // 8-byte IVs are the counter block's high half.
          sample.iv.assign(reinterpret_cast<const char*>(info->iv), info->iv_size);
          sample.iv.resize(16, '\0');
          for (uint32_t i = 0; i < info->subsample_count; ++i) {
            sample.subsamples.push_back(SubsampleEntry(info->subsamples[i].bytes_of_clear_data,
                                                       info->subsamples[i].bytes_of_protected_data));
          }
          av_encryption_info_free(info);
        }
        samples.push_back(std::move(sample));
      }
      // Packets of other streams are released here as well, before the next read reuses |packet|.
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
  }
  // |format| is null by now whether opening failed or avformat_close_input() ran, and freeing null
  // does nothing.
  avformat_free_context(format);
  // The buffer is freed through |io| since it may no longer be the one allocated above;
  // avio_context_free() leaves it alone.
  av_freep(&io->buffer);
  avio_context_free(&io);
  return samples;
}

std::vector<uint8_t> ReadFile(const std::string& name) {
  scoped_refptr<DecoderBuffer> file = ReadTestDataFile(name);
  return std::vector<uint8_t>(file->data(), file->data() + file->data_size());
}

// Big-endian, as MP4 box sizes are: 00 00 02 58 gives 600. Each of the high bytes is widened to
// unsigned before its shift, since a byte of 0x80 or more shifted by 24 would overflow an int.
// Four bytes must be present at |offset|.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t offset) {
  return (uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) |
         (uint32_t{bytes[offset + 2]} << 8) | bytes[offset + 3];
}

// The init segment and the first fragment ('moof' and its 'mdat') of a
// fragmented MP4. FFmpeg reads every fragment of a whole file ahead and
// then applies the last one's encryption records; alone, the first
// fragment's records are the ones its samples get.
std::vector<uint8_t> FirstFragment(const std::string& name) {
  std::vector<uint8_t> bytes = ReadFile(name);
  // The offset comes from the test manifest. A box starts with a 4-byte size and a 4-byte type, so
  // the type checked next sits at offset 4.
  const size_t moof = GetTestFileInt(name, "first_moof_offset");
  EXPECT_EQ("moof", std::string(bytes.begin() + moof + 4, bytes.begin() + moof + 8));
  // A box's size includes its header, so adding it leads to the next box. With 'moof' at 1000 and
  // 600 bytes long, 'mdat' starts at 1600; if that is 5000 bytes long, the first 6600 bytes of the
  // file are kept.
  const size_t mdat = moof + ReadU32(bytes, moof);
  EXPECT_EQ("mdat", std::string(bytes.begin() + mdat + 4, bytes.begin() + mdat + 8));
  bytes.resize(mdat + ReadU32(bytes, mdat));
  return bytes;
}

// WebM keeps encryption in the frame: a signal byte (bit 0: encrypted),
// then for encrypted frames the 8-byte high half of the counter block.
Sample FromWebMFrame(const Sample& frame) {
  Sample sample;
  EXPECT_FALSE(frame.data.empty());
  if (frame.data.empty())
    return sample;
  // Masks out the encrypted bit; any other flag set would mean a header this function does not
  // parse.
  EXPECT_EQ(0, frame.data[0] & ~1) << "partitioned frames are not in the kit";
  // Ends up as 1 for a clear frame and 9 for an encrypted one, the number of bytes dropped from
  // the front.
  size_t header = 1;
  if (frame.data[0] & 1) {
    header += 8;
    // The frame does not name its key, so the test key's id is filled in.
    sample.key_id.assign(std::begin(kTestKeyId), std::end(kTestKeyId));
    sample.iv.assign(frame.data.begin() + 1, frame.data.begin() + 9);
    // The block counter in the low half starts at zero.
    sample.iv.resize(16, '\0');
  }
  sample.data.assign(frame.data.begin() + header, frame.data.end());
  return sample;
}

void OnMessage(const std::string&, ContentDecryptionModule::MessageType,
               const std::vector<uint8_t>&) {}
void OnClosed(const std::string&) {}
void OnKeysChange(const std::string&, bool, CdmKeysInfo) {}
void OnSessionId(const std::string&) {}
void OnResolve() {}
// Unlike the stubs above, a rejected promise fails the test, so a broken setup shows its own
// message and not just a missing key later.
void OnReject(CdmPromise::Exception, uint32_t, const std::string& message) {
  ADD_FAILURE() << message;
}
void OnDecrypted(Decryptor::Status* status_out,
                 scoped_refptr<DecoderBuffer>* buffer_out,
                 Decryptor::Status status,
                 const scoped_refptr<DecoderBuffer>& buffer) {
  *status_out = status;
  *buffer_out = buffer;
}

// A Clear Key CDM holding the test key.
scoped_refptr<AesDecryptor> DecryptorWithTestKey() {
  scoped_refptr<AesDecryptor> decryptor(new AesDecryptor(
      VURL::EmptyVURL(), base::Bind(&OnMessage), base::Bind(&OnClosed), base::Bind(&OnKeysChange)));
  const std::vector<uint8_t> key_id(std::begin(kTestKeyId), std::end(kTestKeyId));
  std::vector<uint8_t> key;
  EXPECT_TRUE(LookupTestKeyVector(key_id, false, &key));
  // The key id alone is the WebM init data. This is the decryptor's first session, so its id is
  // the "1" used below.
  decryptor->CreateSessionAndGenerateRequest(
      CdmSessionType::TEMPORARY_SESSION, EmeInitDataType::WEBM, key_id,
      std::unique_ptr<NewSessionCdmPromise>(new CdmCallbackPromise<std::string>(
          base::Bind(&OnSessionId), base::Bind(&OnReject))));
  const std::string jwk_set = GenerateJWKSet(key.data(), key.size(), key_id.data(), key_id.size());
  decryptor->UpdateSession("1", std::vector<uint8_t>(jwk_set.begin(), jwk_set.end()),
                           std::unique_ptr<SimpleCdmPromise>(new CdmCallbackPromise<>(
                               base::Bind(&OnResolve), base::Bind(&OnReject))));
  return decryptor;
}

// Decrypts the first encrypted one of |samples| and compares it with the
// clear sample at its place.
void ExpectFirstEncryptedSampleDecrypts(const std::vector<Sample>& samples,
                                        const std::vector<Sample>& clear_samples) {
  // Samples before the first encrypted one are passed over: if 25 clear samples lead, index 25 is
  // decrypted and compared with the clear source's sample 25. The two lists therefore have to
  // start at the same sample.
  auto encrypted = std::find_if(samples.begin(), samples.end(),
                                [](const Sample& sample) { return !sample.iv.empty(); });
  ASSERT_NE(samples.end(), encrypted) << "no encrypted sample";
  const size_t index = encrypted - samples.begin();
  ASSERT_LT(index, clear_samples.size());
  EXPECT_EQ(std::string(std::begin(kTestKeyId), std::end(kTestKeyId)), encrypted->key_id);
  // Shows that the file's bytes really are encrypted; otherwise a decryptor that merely copied its
  // input would pass.
  EXPECT_NE(clear_samples[index].data, encrypted->data);

  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(encrypted->data.size()));
  std::copy(encrypted->data.begin(), encrypted->data.end(), buffer->writable_data());
  buffer->set_decrypt_config(std::unique_ptr<DecryptConfig>(
      new DecryptConfig(encrypted->key_id, encrypted->iv, encrypted->subsamples)));
  // Starts as an error, so that a callback that never ran cannot look like success.
  Decryptor::Status status = Decryptor::kError;
  scoped_refptr<DecoderBuffer> decrypted;
  // The temporary decryptor lives until the end of this statement, and the callback has run by
  // then, so binding the addresses of locals is enough.
  DecryptorWithTestKey()->Decrypt(Decryptor::kVideo, buffer,
                                  base::Bind(&OnDecrypted, &status, &decrypted));
  // Stops here on failure, since |decrypted| may then be null.
  ASSERT_EQ(Decryptor::kSuccess, status);
  EXPECT_EQ(clear_samples[index].data,
            std::vector<uint8_t>(decrypted->data(), decrypted->data() + decrypted->data_size()));
}

}  // namespace

TEST(AesDecryptorTestFilesTest, CommonEncryptionMp4) {
  const struct {
    const char* file;
    const char* clear_source;
    AVMediaType type;
  } kCases[] = {
      {"bear-1280x720-v_frag-cenc.mp4", "bear-1280x720-av_frag.mp4", AVMEDIA_TYPE_VIDEO},
      {"bear-1280x720-a_frag-cenc.mp4", "bear-1280x720-av_frag.mp4", AVMEDIA_TYPE_AUDIO},
      {"bear-1280x720-v_frag-cenc-key_rotation.mp4", "bear-1280x720-av_frag.mp4",
       AVMEDIA_TYPE_VIDEO},
      {"bear-1280x720-a_frag-cenc-key_rotation.mp4", "bear-1280x720-av_frag.mp4",
       AVMEDIA_TYPE_AUDIO},
      {"bear-640x360-v_frag-cenc.mp4", "bear-640x360-av_frag.mp4", AVMEDIA_TYPE_VIDEO},
      {"bear-640x360-v_frag-cenc-key_rotation.mp4", "bear-640x360-av_frag.mp4",
       AVMEDIA_TYPE_VIDEO},
      {"bear-640x360-v_frag-cenc-senc.mp4", "bear-640x360-av_frag.mp4", AVMEDIA_TYPE_VIDEO},
      {"bear-640x360-v_frag-cenc-senc-no-saiz-saio.mp4", "bear-640x360-av_frag.mp4",
       AVMEDIA_TYPE_VIDEO},
      {"bear-320x240-v_frag-vp9-cenc.mp4", "bear-320x240-v_frag-vp9.mp4", AVMEDIA_TYPE_VIDEO},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.file);
    // One sample is enough here, which means that the fragment's very first sample has to be
    // encrypted. The clear source is read whole: it has no encryption records that could be mixed
    // up.
    const std::vector<Sample> samples = ReadSamples(FirstFragment(test.file), test.type, 1);
    ExpectFirstEncryptedSampleDecrypts(samples,
                                       ReadSamples(ReadFile(test.clear_source), test.type, 1));
  }
}

TEST(AesDecryptorTestFilesTest, EncryptedWebM) {
  const struct {
    const char* file;
    const char* clear_source;
  } kCases[] = {
      {"bear-320x240-av_enc-av.webm", "bear-320x240.webm"},
      {"bear-320x240-av_enc-av_clear-1s.webm", "bear-320x240.webm"},
      {"bear-320x240-16x9-aspect-av_enc-av.webm", "bear-320x240-16x9-aspect.webm"},
      {"bear-640x360-av_enc-av.webm", "bear-640x360.webm"},
  };
  for (const auto& test : kCases) {
    for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
      SCOPED_TRACE(std::string(test.file) + (type == AVMEDIA_TYPE_VIDEO ? " video" : " audio"));
      // The manifest's packet count makes ReadSamples() return the whole stream, since the first
      // encrypted frame may come after a clear stretch.
      const size_t frames = GetTestFileInt(
          test.file, type == AVMEDIA_TYPE_VIDEO ? "video_packets" : "audio_packets");
      std::vector<Sample> samples;
      // FFmpeg hands these frames over with the signal byte and IV still in front, so they are
      // taken off before the comparison. The clear source's frames have no such header and are
      // used as read.
      for (const Sample& frame : ReadSamples(ReadFile(test.file), type, frames))
        samples.push_back(FromWebMFrame(frame));
      ExpectFirstEncryptedSampleDecrypts(samples,
                                         ReadSamples(ReadFile(test.clear_source), type, frames));
    }
  }
}

}  // namespace media
