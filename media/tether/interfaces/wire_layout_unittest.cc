// The generator's field placement against the documented wire layouts.

#include <map>
#include <sstream>
#include <string>

#include "media/tether/interfaces/audio_decoder.tetherm.h"
#include "media/tether/interfaces/common_types.tetherm.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/interfaces/decryptor.tetherm.h"
#include "media/tether/interfaces/demuxer_stream.tetherm.h"
#include "media/tether/interfaces/media_types.tetherm.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "media/tether/interfaces/renderer.tetherm.h"
#include "media/tether/interfaces/test_service.tetherm.h"
#include "gtest/gtest.h"

namespace media {
namespace {

using tether::internal::WireStructLayout;

// Checks the offset, bit and size that the generator gave each field and struct against a table
// written by hand. Each row of kExpected is one struct. Collect gathers the generated layouts into
// a map by name, Describe turns a layout into the same text form as a row, and the test compares
// the two. A mismatch means that the wire format has changed, and peers built with the old layout
// would misread the message.
struct Expected {
  // The key for the lookup in the generated tables. The params of a method are named
  // Interface_Method_Params and those of its reply Interface_Method_ResponseParams, so a method
  // that replies has two rows.
  const char* name;
  // The whole struct in bytes, with the 8-byte header and the padding at the end, but without the
  // children its pointers lead to.
  uint32_t size;
  // "field@offset" per field, "field@offset.bit" for bools, in offset order.
  const char* fields;
};

// Fields start at byte 8, behind the header, and each size is a multiple of 8. Rows follow the
// offsets, which need not be the order of declaration, because small fields fill gaps left by
// earlier ones. In DecoderBuffer two bools share byte 24 as bits 0 and 1, data_size uses the free
// half of that word at 28, and the pointers go on at 32. In CdmPromiseResult system_code ends at
// 20, but error_message needs a multiple of 8 and starts at 24, which makes the struct 32 bytes. A
// struct without fields is the bare header, 8 bytes and "".
const Expected kExpected[] = {
    // Common structs.
    {"TimeDelta", 16, "microseconds@8"},
    {"UnguessableToken", 24, "high@8 low@16"},
    {"Size", 16, "width@8 height@12"},
    {"Rect", 24, "x@8 y@12 width@16 height@20"},
    {"Url", 16, "url@8"},
    // Media structs.
    {"Pattern", 16, "encrypt_blocks@8 skip_blocks@12"},
    {"EncryptionScheme", 24, "mode@8 pattern@16"},
    {"AudioDecoderConfig", 56,
     "codec@8 sample_format@12 channel_layout@16 samples_per_second@20 extra_data@24 "
     "seek_preroll@32 codec_delay@40 encryption_scheme@48"},
    {"VideoDecoderConfig", 64,
     "codec@8 profile@12 format@16 color_space@20 coded_size@24 visible_rect@32 "
     "natural_size@40 extra_data@48 encryption_scheme@56"},
    {"DecryptConfig", 32, "key_id@8 iv@16 subsamples@24"},
    {"DecoderBuffer", 72,
     "timestamp@8 duration@16 is_end_of_stream@24.0 is_key_frame@24.1 data_size@28 "
     "side_data@32 decrypt_config@40 front_discard@48 back_discard@56 splice_timestamp@64"},
    {"AudioBuffer", 48,
     "sample_format@8 channel_layout@12 channel_count@16 sample_rate@20 frame_count@24 "
     "end_of_stream@28.0 timestamp@32 data@40"},
    {"VideoFrame", 104,
     "format@8 end_of_stream@12.0 coded_size@16 visible_rect@24 natural_size@32 timestamp@40 "
     "frame_data@48 y_stride@52 frame_data_size@56 u_stride@64 v_stride@68 y_offset@72 "
     "u_offset@80 v_offset@88 release_token@96"},
    {"PipelineStatistics", 48,
     "audio_bytes_decoded@8 video_bytes_decoded@16 video_frames_decoded@24 "
     "video_frames_dropped@28 audio_memory_usage@32 video_memory_usage@40"},
    {"CdmConfig", 16,
     "allow_distinctive_identifier@8.0 allow_persistent_state@8.1 use_hw_secure_codecs@8.2"},
    {"CdmPromiseResult", 32, "success@8.0 exception@12 system_code@16 error_message@24"},
    {"CdmKeyInformation", 24, "key_id@8 status@16 system_code@20"},
    // DemuxerStream.
    {"DemuxerStream_Initialize_Params", 8, ""},
    {"DemuxerStream_Read_Params", 8, ""},
    {"DemuxerStream_EnableBitstreamConverter_Params", 8, ""},
    {"DemuxerStream_Initialize_ResponseParams", 32,
     "type@8 pipe@12 audio_config@16 video_config@24"},
    {"DemuxerStream_Read_ResponseParams", 40,
     "status@8 buffer@16 audio_config@24 video_config@32"},
    // Renderer and RendererClient.
    {"Renderer_Initialize_Params", 40,
     "client@8 streams@16 media_url@24 first_party_for_cookies@32"},
    {"Renderer_Initialize_ResponseParams", 16, "success@8.0"},
    {"Renderer_Flush_Params", 8, ""},
    {"Renderer_Flush_ResponseParams", 8, ""},
    {"Renderer_StartPlayingFrom_Params", 16, "time@8"},
    {"Renderer_SetPlaybackRate_Params", 16, "playback_rate@8"},
    {"Renderer_SetVolume_Params", 16, "volume@8"},
    {"Renderer_SetCdm_Params", 16, "cdm_id@8"},
    {"Renderer_SetCdm_ResponseParams", 16, "success@8.0"},
    {"Renderer_InitiateScopedSurfaceRequest_Params", 8, ""},
    {"Renderer_InitiateScopedSurfaceRequest_ResponseParams", 16, "request_token@8"},
    {"RendererClient_OnTimeUpdate_Params", 32, "time@8 max_time@16 capture_time@24"},
    {"RendererClient_OnBufferingStateChange_Params", 16, "state@8"},
    {"RendererClient_OnEnded_Params", 8, ""},
    {"RendererClient_OnError_Params", 8, ""},
    {"RendererClient_OnVideoNaturalSizeChange_Params", 16, "size@8"},
    {"RendererClient_OnVideoOpacityChange_Params", 16, "opaque@8.0"},
    {"RendererClient_OnStatisticsUpdate_Params", 16, "stats@8"},
    {"RendererClient_OnWaitingForDecryptionKey_Params", 8, ""},
    {"RendererClient_OnDurationChange_Params", 16, "duration@8"},
    // AudioDecoder and AudioDecoderClient.
    {"AudioDecoder_Construct_Params", 16, "client@8"},
    {"AudioDecoder_Initialize_Params", 24, "config@8 cdm_id@16"},
    {"AudioDecoder_Initialize_ResponseParams", 16, "success@8.0 needs_bitstream_conversion@8.1"},
    {"AudioDecoder_SetDataSource_Params", 16, "receive_pipe@8"},
    {"AudioDecoder_Decode_Params", 16, "buffer@8"},
    {"AudioDecoder_Decode_ResponseParams", 16, "status@8"},
    {"AudioDecoder_Reset_Params", 8, ""},
    {"AudioDecoder_Reset_ResponseParams", 8, ""},
    {"AudioDecoderClient_OnBufferDecoded_Params", 16, "buffer@8"},
    // Decryptor.
    {"Decryptor_Initialize_Params", 16, "receive_pipe@8 transmit_pipe@12"},
    {"Decryptor_Decrypt_Params", 24, "stream_type@8 encrypted@16"},
    {"Decryptor_Decrypt_ResponseParams", 24, "status@8 decrypted@16"},
    {"Decryptor_CancelDecrypt_Params", 16, "stream_type@8"},
    {"Decryptor_InitializeAudioDecoder_Params", 16, "config@8"},
    {"Decryptor_InitializeAudioDecoder_ResponseParams", 16, "success@8.0"},
    {"Decryptor_InitializeVideoDecoder_Params", 16, "config@8"},
    {"Decryptor_InitializeVideoDecoder_ResponseParams", 16, "success@8.0"},
    {"Decryptor_DecryptAndDecodeAudio_Params", 16, "encrypted@8"},
    {"Decryptor_DecryptAndDecodeAudio_ResponseParams", 24, "status@8 audio_buffers@16"},
    {"Decryptor_DecryptAndDecodeVideo_Params", 16, "encrypted@8"},
    {"Decryptor_DecryptAndDecodeVideo_ResponseParams", 24, "status@8 video_frame@16"},
    {"Decryptor_ResetDecoder_Params", 16, "stream_type@8"},
    {"Decryptor_DeinitializeDecoder_Params", 16, "stream_type@8"},
    {"Decryptor_ReleaseSharedBuffer_Params", 32,
     "buffer@8 buffer_size@16 release_token@24"},
    // ContentDecryptionModule and its client.
    {"ContentDecryptionModule_SetClient_Params", 16, "client@8"},
    {"ContentDecryptionModule_Initialize_Params", 32,
     "key_system@8 security_origin@16 cdm_config@24"},
    {"ContentDecryptionModule_Initialize_ResponseParams", 32, "result@8 cdm_id@16 decryptor@20"},
    {"ContentDecryptionModule_SetServerCertificate_Params", 16, "certificate_data@8"},
    {"ContentDecryptionModule_SetServerCertificate_ResponseParams", 16, "result@8"},
    {"ContentDecryptionModule_CreateSessionAndGenerateRequest_Params", 24,
     "session_type@8 init_data_type@12 init_data@16"},
    {"ContentDecryptionModule_CreateSessionAndGenerateRequest_ResponseParams", 24,
     "result@8 session_id@16"},
    {"ContentDecryptionModule_LoadSession_Params", 24, "session_type@8 session_id@16"},
    {"ContentDecryptionModule_LoadSession_ResponseParams", 24, "result@8 session_id@16"},
    {"ContentDecryptionModule_UpdateSession_Params", 24, "session_id@8 response@16"},
    {"ContentDecryptionModule_UpdateSession_ResponseParams", 16, "result@8"},
    {"ContentDecryptionModule_CloseSession_Params", 16, "session_id@8"},
    {"ContentDecryptionModule_CloseSession_ResponseParams", 16, "result@8"},
    {"ContentDecryptionModule_RemoveSession_Params", 16, "session_id@8"},
    {"ContentDecryptionModule_RemoveSession_ResponseParams", 16, "result@8"},
    {"ContentDecryptionModuleClient_OnSessionMessage_Params", 32,
     "session_id@8 message_type@16 message@24"},
    {"ContentDecryptionModuleClient_OnSessionClosed_Params", 16, "session_id@8"},
    {"ContentDecryptionModuleClient_OnSessionKeysChange_Params", 32,
     "session_id@8 has_additional_usable_key@16.0 keys_info@24"},
    {"ContentDecryptionModuleClient_OnSessionExpirationUpdate_Params", 24,
     "session_id@8 expiry_time_sec@16"},
    // Remoting.
    {"Remoter_Start_Params", 8, ""},
    {"Remoter_StartDataStreams_Params", 24,
     "audio_pipe@8 video_pipe@12 audio_sender_request@16 video_sender_request@20"},
    {"Remoter_Stop_Params", 16, "reason@8"},
    {"Remoter_SendMessageToSink_Params", 16, "message@8"},
    {"RemotingSource_OnSinkAvailable_Params", 16, "capabilities@8"},
    {"RemotingSource_OnSinkGone_Params", 8, ""},
    {"RemotingSource_OnStarted_Params", 8, ""},
    {"RemotingSource_OnStartFailed_Params", 16, "reason@8"},
    {"RemotingSource_OnMessageFromSink_Params", 16, "message@8"},
    {"RemotingSource_OnStopped_Params", 16, "reason@8"},
    {"RemotingDataStreamSender_ConsumeDataChunk_Params", 24,
     "offset@8 size@12 total_payload_size@16"},
    {"RemotingDataStreamSender_SendFrame_Params", 8, ""},
    {"RemotingDataStreamSender_CancelInFlightData_Params", 8, ""},
    // TestService.
    {"TestService_Test_Params", 16, "test_string@8"},
    {"TestService_Test_ResponseParams", 8, ""},
};

// Writes a layout in the notation of the expected rows. The order is that of the generated table
// and is not sorted here, so a table that lists its fields in another order fails even if each
// offset is right. A layout without fields gives an empty string, which matches the "" rows.
std::string Describe(const WireStructLayout& layout) {
  std::ostringstream out;
  // Taken by reference, as the entries are only read.
  for (const auto& field : layout.fields) {
    // A null name marks the end of the used entries, so a struct may have fewer fields than the
    // array has room for. Going on would print entries that describe no field.
    if (!field.name)
      break;
    // Nothing has been written before the first field, so the position is 0 and no space goes in
    // front. A leading or trailing space would break the exact text comparison.
    if (out.tellp() > 0)
      out << ' ';
    // The offset counts from the start of the struct, header included, so a first field prints as
    // 8 and not 0.
    out << field.name << '@' << field.offset;
    if (field.bit >= 0)
      out << '.' << field.bit;
  }
  return out.str();
}

// Adds one generated table to the map. Taking the array by reference lets the compiler work out N,
// so tables of different lengths need no separate count. The map stores pointers into the table
// and not copies, so the table has to outlive the map.
template <size_t N>
void Collect(const WireStructLayout (&table)[N], std::map<std::string, const WireStructLayout*>* all) {
  // The reference matters here: with a copy in the loop variable, the stored address would be that
  // of a local that ends with each pass. emplace() does not replace an existing entry, so a name
  // that occurs twice, within a table or across two of them, fails the check and keeps the first
  // layout.
  for (const auto& layout : table)
    EXPECT_TRUE(all->emplace(layout.name, &layout).second) << layout.name;
}

// Compares both ways: the counts catch a generated struct that has no row, and the lookups catch a
// row that has no generated struct.
TEST(TethermWireLayoutTest, PlacementMatchesEveryDocumentedStruct) {
  // Keyed by std::string so that names are compared by their text; with const char* keys the map
  // would compare addresses.
  std::map<std::string, const WireStructLayout*> generated;
  // One call for each generated header. The tables share a single map, so struct names have to be
  // unique across all of them, and a new interface file needs its own call here as well as rows in
  // kExpected.
  Collect(tether_generated::kCommonTypesWireLayouts, &generated);
  Collect(tether_generated::kMediaTypesWireLayouts, &generated);
  Collect(tether_generated::kDemuxerStreamWireLayouts, &generated);
  Collect(tether_generated::kRendererWireLayouts, &generated);
  Collect(tether_generated::kAudioDecoderWireLayouts, &generated);
  Collect(tether_generated::kDecryptorWireLayouts, &generated);
  Collect(tether_generated::kContentDecryptionModuleWireLayouts, &generated);
  Collect(tether_generated::kRemotingWireLayouts, &generated);
  Collect(tether_generated::kTestServiceWireLayouts, &generated);

  // 17 structs and the params of 61 methods, 22 of which reply.
  EXPECT_EQ(17u + 61u + 22u, generated.size());
  // Equal counts, together with each expected name being found below, leave no generated struct
  // unchecked, as long as no name is repeated in kExpected. A new method needs a row for its
  // params, a second one if it replies, and new numbers in the sum above.
  EXPECT_EQ(generated.size(), std::size(kExpected));
  for (const Expected& expected : kExpected) {
    auto it = generated.find(expected.name);
    // ASSERT ends the test here, because the lines below would otherwise dereference end().
    ASSERT_NE(it, generated.end()) << expected.name;
    // Size and fields are checked apart and without stopping, so one run reports every struct that
    // has moved. The size also catches a change that no field offset shows, such as extra padding
    // at the end.
    EXPECT_EQ(expected.size, it->second->size) << expected.name;
    // One side is a std::string, so this compares the text and not the pointers. A failure prints
    // both descriptions in full, which shows the field that moved and where it went.
    EXPECT_EQ(expected.fields, Describe(*it->second)) << expected.name;
  }
}

}  // namespace
}  // namespace media
