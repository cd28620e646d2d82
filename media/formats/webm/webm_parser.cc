/*
 * Parses an EBML list, such as a WebM Info or Cluster element, from a buffer that may hold only
 * part of it, and reports what it finds to a WebMParserClient. Parse reads one element header at a
 * time; ParseListElement looks the ID up in the tables below and then either opens a nested list
 * or hands over a complete value. Open lists sit on list_state_stack_, root first, each with its
 * size and the bytes used so far. Consumed and EndTopList close them as they fill up. The caller
 * must offer unconsumed bytes again with more data behind them.
 */
#include "media/formats/webm/webm_parser.h"

#include <string.h>

#include <sstream>

#include "base/logging.h"
#include "media/formats/webm/webm_constants.h"

namespace media {

namespace {

// Tells how the body of an element is decoded and which client callback gets it. UNKNOWN is what
// FindIdType returns for an ID that the list in question does not allow.
enum ElementType {
  UNKNOWN,
  LIST,  // A master element.
  UINT,
  FLOAT,
  BINARY,
  STRING,
  SKIP,  // Read whole and dropped.
};

// One allowed child of a list. The same ID may appear in the tables of several lists.
struct ElementIdInfo {
  ElementType type_;
  int id_;
};

}  // namespace

// Describes one kind of list. The parser keeps pointers to these in its stack of open lists, which
// works because the table they point into is static.
struct ListElementInfo {
  int id_;
  // Depth of the list in the file, with 0 for EBMLHeader and Segment. OnListStart compares it with
  // the depth of the stack, so a wrong number makes the parser refuse that list.
  int level_;
  const ElementIdInfo* id_info_;
  int id_info_count_;
};

namespace {

// The children of each list, from the Matroska element definitions. Void and
// CRC-32 are allowed everywhere and not listed. Recursive elements
// (ChapterAtom, SimpleTag) are not allowed to nest, which bounds the depth
// of every list.

const ElementIdInfo kEBMLHeaderIds[] = {
    {UINT, kWebMIdEBMLVersion},         {UINT, kWebMIdEBMLReadVersion},
    {UINT, kWebMIdEBMLMaxIDLength},     {UINT, kWebMIdEBMLMaxSizeLength},
    {STRING, kWebMIdDocType},           {UINT, kWebMIdDocTypeVersion},
    {UINT, kWebMIdDocTypeReadVersion},
};

const ElementIdInfo kSegmentIds[] = {
    {LIST, kWebMIdSeekHead}, {LIST, kWebMIdInfo},        {LIST, kWebMIdCluster},
    {LIST, kWebMIdTracks},   {LIST, kWebMIdCues},        {LIST, kWebMIdAttachments},
    {LIST, kWebMIdChapters}, {LIST, kWebMIdTags},
};

const ElementIdInfo kSeekHeadIds[] = {
    {LIST, kWebMIdSeek},
};

const ElementIdInfo kSeekIds[] = {
    {BINARY, kWebMIdSeekID},
    {UINT, kWebMIdSeekPosition},
};

// DateUTC is a signed number, for which ElementType has no kind. It is passed on as raw bytes and
// WebMInfoParser decodes it.
const ElementIdInfo kInfoIds[] = {
    {BINARY, kWebMIdSegmentUID},   {STRING, kWebMIdSegmentFilename},
    {BINARY, kWebMIdPrevUID},      {STRING, kWebMIdPrevFilename},
    {BINARY, kWebMIdNextUID},      {STRING, kWebMIdNextFilename},
    {BINARY, kWebMIdSegmentFamily}, {LIST, kWebMIdChapterTranslate},
    {UINT, kWebMIdTimecodeScale},  {FLOAT, kWebMIdDuration},
    {BINARY, kWebMIdDateUTC},      {STRING, kWebMIdTitle},
    {STRING, kWebMIdMuxingApp},    {STRING, kWebMIdWritingApp},
};

const ElementIdInfo kChapterTranslateIds[] = {
    {UINT, kWebMIdChapterTranslateEditionUID},
    {UINT, kWebMIdChapterTranslateCodec},
    {BINARY, kWebMIdChapterTranslateID},
};

// Blocks are BINARY, so a block reaches the client in one piece and only once all of its bytes are
// in the buffer.
const ElementIdInfo kClusterIds[] = {
    {UINT, kWebMIdTimecode},       {LIST, kWebMIdSilentTracks},
    {UINT, kWebMIdPosition},       {UINT, kWebMIdPrevSize},
    {BINARY, kWebMIdSimpleBlock},  {LIST, kWebMIdBlockGroup},
    {BINARY, kWebMIdEncryptedBlock},
};

const ElementIdInfo kSilentTracksIds[] = {
    {UINT, kWebMIdSilentTrackNumber},
};

// ReferenceBlock and DiscardPadding are signed integers in Matroska. As BINARY they reach the
// client undecoded, which leaves sign and byte order to it.
const ElementIdInfo kBlockGroupIds[] = {
    {BINARY, kWebMIdBlock},         {BINARY, kWebMIdBlockVirtual},
    {LIST, kWebMIdBlockAdditions},  {UINT, kWebMIdBlockDuration},
    {UINT, kWebMIdReferencePriority}, {BINARY, kWebMIdReferenceBlock},
    {BINARY, kWebMIdReferenceVirtual}, {BINARY, kWebMIdCodecState},
    {BINARY, kWebMIdDiscardPadding}, {LIST, kWebMIdSlices},
    {LIST, kWebMIdReferenceFrame},
};

const ElementIdInfo kBlockAdditionsIds[] = {
    {LIST, kWebMIdBlockMore},
};

const ElementIdInfo kBlockMoreIds[] = {
    {UINT, kWebMIdBlockAddID},
    {BINARY, kWebMIdBlockAdditional},
};

const ElementIdInfo kSlicesIds[] = {
    {LIST, kWebMIdTimeSlice},
};

const ElementIdInfo kTimeSliceIds[] = {
    {UINT, kWebMIdLaceNumber}, {UINT, kWebMIdFrameNumber}, {UINT, kWebMIdBlockAdditionID},
    {UINT, kWebMIdDelay},      {UINT, kWebMIdSliceDuration},
};

const ElementIdInfo kReferenceFrameIds[] = {
    {UINT, kWebMIdReferenceOffset},
    {UINT, kWebMIdReferenceTimeCode},
};

const ElementIdInfo kTracksIds[] = {
    {LIST, kWebMIdTrackEntry},
};

const ElementIdInfo kTrackEntryIds[] = {
    {UINT, kWebMIdTrackNumber},        {UINT, kWebMIdTrackUID},
    {UINT, kWebMIdTrackType},          {UINT, kWebMIdFlagEnabled},
    {UINT, kWebMIdFlagDefault},        {UINT, kWebMIdFlagForced},
    {UINT, kWebMIdFlagLacing},         {UINT, kWebMIdMinCache},
    {UINT, kWebMIdMaxCache},           {UINT, kWebMIdDefaultDuration},
    {FLOAT, kWebMIdTrackTimecodeScale}, {UINT, kWebMIdMaxBlockAdditionId},
    {STRING, kWebMIdName},             {STRING, kWebMIdLanguage},
    {STRING, kWebMIdCodecID},          {BINARY, kWebMIdCodecPrivate},
    {STRING, kWebMIdCodecName},        {UINT, kWebMIdAttachmentLink},
    {UINT, kWebMIdCodecDecodeAll},     {UINT, kWebMIdTrackOverlay},
    {UINT, kWebMIdCodecDelay},         {UINT, kWebMIdSeekPreRoll},
    {LIST, kWebMIdTrackTranslate},     {LIST, kWebMIdVideo},
    {LIST, kWebMIdAudio},              {LIST, kWebMIdTrackOperation},
    {LIST, kWebMIdContentEncodings},   {UINT, kWebMIdDefaultDecodedFieldDuration},
    {STRING, kWebMIdCodecSettings},    {STRING, kWebMIdCodecInfoURL},
    {STRING, kWebMIdCodecDownloadURL},
};

const ElementIdInfo kTrackTranslateIds[] = {
    {UINT, kWebMIdTrackTranslateEditionUID},
    {UINT, kWebMIdTrackTranslateCodec},
    {BINARY, kWebMIdTrackTranslateTrackID},
};

const ElementIdInfo kVideoIds[] = {
    {UINT, kWebMIdFlagInterlaced},   {UINT, kWebMIdStereoMode},
    {UINT, kWebMIdAlphaMode},        {UINT, kWebMIdOldStereoMode},
    {UINT, kWebMIdPixelWidth},       {UINT, kWebMIdPixelHeight},
    {UINT, kWebMIdPixelCropBottom},  {UINT, kWebMIdPixelCropTop},
    {UINT, kWebMIdPixelCropLeft},    {UINT, kWebMIdPixelCropRight},
    {UINT, kWebMIdDisplayWidth},     {UINT, kWebMIdDisplayHeight},
    {UINT, kWebMIdDisplayUnit},      {UINT, kWebMIdAspectRatioType},
    {BINARY, kWebMIdColorSpace},     {FLOAT, kWebMIdGammaValue},
    {FLOAT, kWebMIdFrameRate},       {LIST, kWebMIdColour},
};

const ElementIdInfo kColourIds[] = {
    {UINT, kWebMIdMatrixCoefficients},      {UINT, kWebMIdBitsPerChannel},
    {UINT, kWebMIdChromaSubsamplingHorz},   {UINT, kWebMIdChromaSubsamplingVert},
    {UINT, kWebMIdCbSubsamplingHorz},       {UINT, kWebMIdCbSubsamplingVert},
    {UINT, kWebMIdChromaSitingHorz},        {UINT, kWebMIdChromaSitingVert},
    {UINT, kWebMIdRange},                   {UINT, kWebMIdTransferCharacteristics},
    {UINT, kWebMIdPrimaries},               {UINT, kWebMIdMaxCLL},
    {UINT, kWebMIdMaxFALL},                 {LIST, kWebMIdMasteringMetadata},
};

const ElementIdInfo kMasteringMetadataIds[] = {
    {FLOAT, kWebMIdPrimaryRChromaticityX},  {FLOAT, kWebMIdPrimaryRChromaticityY},
    {FLOAT, kWebMIdPrimaryGChromaticityX},  {FLOAT, kWebMIdPrimaryGChromaticityY},
    {FLOAT, kWebMIdPrimaryBChromaticityX},  {FLOAT, kWebMIdPrimaryBChromaticityY},
    {FLOAT, kWebMIdWhitePointChromaticityX}, {FLOAT, kWebMIdWhitePointChromaticityY},
    {FLOAT, kWebMIdLuminanceMax},           {FLOAT, kWebMIdLuminanceMin},
};

const ElementIdInfo kAudioIds[] = {
    {FLOAT, kWebMIdSamplingFrequency},  {FLOAT, kWebMIdOutputSamplingFrequency},
    {UINT, kWebMIdChannels},            {BINARY, kWebMIdChannelPositions},
    {UINT, kWebMIdBitDepth},
};

const ElementIdInfo kTrackOperationIds[] = {
    {LIST, kWebMIdTrackCombinePlanes},
    {LIST, kWebMIdJoinBlocks},
};

const ElementIdInfo kTrackCombinePlanesIds[] = {
    {LIST, kWebMIdTrackPlane},
};

const ElementIdInfo kTrackPlaneIds[] = {
    {UINT, kWebMIdTrackPlaneUID},
    {UINT, kWebMIdTrackPlaneType},
};

const ElementIdInfo kJoinBlocksIds[] = {
    {UINT, kWebMIdTrackJoinUID},
};

const ElementIdInfo kContentEncodingsIds[] = {
    {LIST, kWebMIdContentEncoding},
};

const ElementIdInfo kContentEncodingIds[] = {
    {UINT, kWebMIdContentEncodingOrder}, {UINT, kWebMIdContentEncodingScope},
    {UINT, kWebMIdContentEncodingType},  {LIST, kWebMIdContentCompression},
    {LIST, kWebMIdContentEncryption},
};

const ElementIdInfo kContentCompressionIds[] = {
    {UINT, kWebMIdContentCompAlgo},
    {BINARY, kWebMIdContentCompSettings},
};

const ElementIdInfo kContentEncryptionIds[] = {
    {LIST, kWebMIdContentEncAESSettings}, {UINT, kWebMIdContentEncAlgo},
    {BINARY, kWebMIdContentEncKeyID},     {BINARY, kWebMIdContentSignature},
    {BINARY, kWebMIdContentSigKeyID},     {UINT, kWebMIdContentSigAlgo},
    {UINT, kWebMIdContentSigHashAlgo},
};

const ElementIdInfo kContentEncAESSettingsIds[] = {
    {UINT, kWebMIdAESSettingsCipherMode},
};

const ElementIdInfo kCuesIds[] = {
    {LIST, kWebMIdCuePoint},
};

const ElementIdInfo kCuePointIds[] = {
    {UINT, kWebMIdCueTime},
    {LIST, kWebMIdCueTrackPositions},
};

const ElementIdInfo kCueTrackPositionsIds[] = {
    {UINT, kWebMIdCueTrack},         {UINT, kWebMIdCueClusterPosition},
    {UINT, kWebMIdCueRelativePosition}, {UINT, kWebMIdCueDuration},
    {UINT, kWebMIdCueBlockNumber},   {UINT, kWebMIdCueCodecState},
    {LIST, kWebMIdCueReference},
};

const ElementIdInfo kCueReferenceIds[] = {
    {UINT, kWebMIdCueRefTime},   {UINT, kWebMIdCueRefCluster},
    {UINT, kWebMIdCueRefNumber}, {UINT, kWebMIdCueRefCodecState},
};

const ElementIdInfo kAttachmentsIds[] = {
    {LIST, kWebMIdAttachedFile},
};

const ElementIdInfo kAttachedFileIds[] = {
    {STRING, kWebMIdFileDescription}, {STRING, kWebMIdFileName},
    {STRING, kWebMIdFileMimeType},    {BINARY, kWebMIdFileData},
    {UINT, kWebMIdFileUID},           {BINARY, kWebMIdFileReferral},
    {UINT, kWebMIdFileUsedStartTime}, {UINT, kWebMIdFileUsedEndTime},
};

const ElementIdInfo kChaptersIds[] = {
    {LIST, kWebMIdEditionEntry},
};

const ElementIdInfo kEditionEntryIds[] = {
    {UINT, kWebMIdEditionUID},         {UINT, kWebMIdEditionFlagHidden},
    {UINT, kWebMIdEditionFlagDefault}, {UINT, kWebMIdEditionFlagOrdered},
    {LIST, kWebMIdChapterAtom},
};

// ChapterAtom is not among its own children but is known to the table, so a nested one is an error
// and is not skipped like an unknown element.
const ElementIdInfo kChapterAtomIds[] = {
    {UINT, kWebMIdChapterUID},           {STRING, kWebMIdChapterStringUID},
    {UINT, kWebMIdChapterTimeStart},     {UINT, kWebMIdChapterTimeEnd},
    {UINT, kWebMIdChapterFlagHidden},    {UINT, kWebMIdChapterFlagEnabled},
    {BINARY, kWebMIdChapterSegmentUID},  {UINT, kWebMIdChapterSegmentEditionUID},
    {UINT, kWebMIdChapterPhysicalEquiv}, {LIST, kWebMIdChapterTrack},
    {LIST, kWebMIdChapterDisplay},       {LIST, kWebMIdChapProcess},
};

const ElementIdInfo kChapterTrackIds[] = {
    {UINT, kWebMIdChapterTrackNumber},
};

const ElementIdInfo kChapterDisplayIds[] = {
    {STRING, kWebMIdChapString},
    {STRING, kWebMIdChapLanguage},
    {STRING, kWebMIdChapCountry},
};

const ElementIdInfo kChapProcessIds[] = {
    {UINT, kWebMIdChapProcessCodecID},
    {BINARY, kWebMIdChapProcessPrivate},
    {LIST, kWebMIdChapProcessCommand},
};

const ElementIdInfo kChapProcessCommandIds[] = {
    {UINT, kWebMIdChapProcessTime},
    {BINARY, kWebMIdChapProcessData},
};

const ElementIdInfo kTagsIds[] = {
    {LIST, kWebMIdTag},
};

const ElementIdInfo kTagIds[] = {
    {LIST, kWebMIdTargets},
    {LIST, kWebMIdSimpleTag},
};

const ElementIdInfo kTargetsIds[] = {
    {UINT, kWebMIdTargetTypeValue}, {STRING, kWebMIdTargetType},
    {UINT, kWebMIdTagTrackUID},     {UINT, kWebMIdTagEditionUID},
    {UINT, kWebMIdTagChapterUID},   {UINT, kWebMIdTagAttachmentUID},
};

// As with ChapterAtom, a SimpleTag inside a SimpleTag fails the parse.
const ElementIdInfo kSimpleTagIds[] = {
    {STRING, kWebMIdTagName},  {STRING, kWebMIdTagLanguage}, {UINT, kWebMIdTagDefault},
    {STRING, kWebMIdTagString}, {BINARY, kWebMIdTagBinary},
};

// |id_info| must be the array itself: with a pointer, sizeof would give a wrong row count.
#define LIST_ELEMENT_INFO(id, level, id_info) \
  { (id), (level), (id_info), static_cast<int>(sizeof(id_info) / sizeof(id_info[0])) }

// A list marked LIST in a table above needs a row here, or OnListStart finds no description and
// the parse fails. Its level must be one more than that of its parent: ContentEncodings is 3, so
// ContentEncoding is 4. A list with a row here can also serve as the root of a parser.
const ListElementInfo kListElementInfo[] = {
    LIST_ELEMENT_INFO(kWebMIdEBMLHeader, 0, kEBMLHeaderIds),
    LIST_ELEMENT_INFO(kWebMIdSegment, 0, kSegmentIds),
    LIST_ELEMENT_INFO(kWebMIdSeekHead, 1, kSeekHeadIds),
    LIST_ELEMENT_INFO(kWebMIdSeek, 2, kSeekIds),
    LIST_ELEMENT_INFO(kWebMIdInfo, 1, kInfoIds),
    LIST_ELEMENT_INFO(kWebMIdChapterTranslate, 2, kChapterTranslateIds),
    LIST_ELEMENT_INFO(kWebMIdCluster, 1, kClusterIds),
    LIST_ELEMENT_INFO(kWebMIdSilentTracks, 2, kSilentTracksIds),
    LIST_ELEMENT_INFO(kWebMIdBlockGroup, 2, kBlockGroupIds),
    LIST_ELEMENT_INFO(kWebMIdBlockAdditions, 3, kBlockAdditionsIds),
    LIST_ELEMENT_INFO(kWebMIdBlockMore, 4, kBlockMoreIds),
    LIST_ELEMENT_INFO(kWebMIdSlices, 3, kSlicesIds),
    LIST_ELEMENT_INFO(kWebMIdTimeSlice, 4, kTimeSliceIds),
    LIST_ELEMENT_INFO(kWebMIdReferenceFrame, 3, kReferenceFrameIds),
    LIST_ELEMENT_INFO(kWebMIdTracks, 1, kTracksIds),
    LIST_ELEMENT_INFO(kWebMIdTrackEntry, 2, kTrackEntryIds),
    LIST_ELEMENT_INFO(kWebMIdTrackTranslate, 3, kTrackTranslateIds),
    LIST_ELEMENT_INFO(kWebMIdVideo, 3, kVideoIds),
    LIST_ELEMENT_INFO(kWebMIdColour, 4, kColourIds),
    LIST_ELEMENT_INFO(kWebMIdMasteringMetadata, 5, kMasteringMetadataIds),
    LIST_ELEMENT_INFO(kWebMIdAudio, 3, kAudioIds),
    LIST_ELEMENT_INFO(kWebMIdTrackOperation, 3, kTrackOperationIds),
    LIST_ELEMENT_INFO(kWebMIdTrackCombinePlanes, 4, kTrackCombinePlanesIds),
    LIST_ELEMENT_INFO(kWebMIdTrackPlane, 5, kTrackPlaneIds),
    LIST_ELEMENT_INFO(kWebMIdJoinBlocks, 4, kJoinBlocksIds),
    LIST_ELEMENT_INFO(kWebMIdContentEncodings, 3, kContentEncodingsIds),
    LIST_ELEMENT_INFO(kWebMIdContentEncoding, 4, kContentEncodingIds),
    LIST_ELEMENT_INFO(kWebMIdContentCompression, 5, kContentCompressionIds),
    LIST_ELEMENT_INFO(kWebMIdContentEncryption, 5, kContentEncryptionIds),
    LIST_ELEMENT_INFO(kWebMIdContentEncAESSettings, 6, kContentEncAESSettingsIds),
    LIST_ELEMENT_INFO(kWebMIdCues, 1, kCuesIds),
    LIST_ELEMENT_INFO(kWebMIdCuePoint, 2, kCuePointIds),
    LIST_ELEMENT_INFO(kWebMIdCueTrackPositions, 3, kCueTrackPositionsIds),
    LIST_ELEMENT_INFO(kWebMIdCueReference, 4, kCueReferenceIds),
    LIST_ELEMENT_INFO(kWebMIdAttachments, 1, kAttachmentsIds),
    LIST_ELEMENT_INFO(kWebMIdAttachedFile, 2, kAttachedFileIds),
    LIST_ELEMENT_INFO(kWebMIdChapters, 1, kChaptersIds),
    LIST_ELEMENT_INFO(kWebMIdEditionEntry, 2, kEditionEntryIds),
    LIST_ELEMENT_INFO(kWebMIdChapterAtom, 3, kChapterAtomIds),
    LIST_ELEMENT_INFO(kWebMIdChapterTrack, 4, kChapterTrackIds),
    LIST_ELEMENT_INFO(kWebMIdChapterDisplay, 4, kChapterDisplayIds),
    LIST_ELEMENT_INFO(kWebMIdChapProcess, 4, kChapProcessIds),
    LIST_ELEMENT_INFO(kWebMIdChapProcessCommand, 5, kChapProcessCommandIds),
    LIST_ELEMENT_INFO(kWebMIdTags, 1, kTagsIds),
    LIST_ELEMENT_INFO(kWebMIdTag, 2, kTagIds),
    LIST_ELEMENT_INFO(kWebMIdTargets, 3, kTargetsIds),
    LIST_ELEMENT_INFO(kWebMIdSimpleTag, 3, kSimpleTagIds),
};

#undef LIST_ELEMENT_INFO

// Reads an EBML variable-length number of at most |max_bytes| bytes. The
// result has the same meaning as WebMParseElementHeader's. |all_ones| tells
// whether every value bit was set.
int ParseWebMElementHeaderField(const uint8_t* buf, int size, int max_bytes, bool mask_first_byte,
                                int64_t* num, bool* all_ones) {
  // Happens when the buffer ends right after the ID, so that nothing is left for the size field.
  if (size <= 0)
    return 0;

  int mask = 0x80;
  uint8_t ch = buf[0];
  int extra_bytes = -1;
  // The position of the first set bit gives the length. For 0x62 0x40 the top bit is clear and the
  // next one is set, so one more byte follows the first.
  for (int i = 0; i < max_bytes; ++i) {
    if ((ch & mask) != 0) {
      // Turns the mask from the marker bits into the value bits below them: 0xC0 becomes 0x3F. For
      // a size of 0xA1 the value bits are 0x21, or 33; an ID keeps its marker, so 0x62 0x40 stays
      // 0x6240.
      mask = ~mask & 0xff;
      *num = mask_first_byte ? ch & mask : ch;
      *all_ones = (ch & mask) == mask;
      extra_bytes = i;
      break;
    }
    // The mask keeps the higher bits as it grows. They are known to be clear in |ch|, so the test
    // still turns on the new bit alone.
    mask = 0x80 | mask >> 1;
  }

  // No marker within |max_bytes| bits. For an ID of at most 4 bytes that is a first byte below
  // 0x10, for a size of at most 8 bytes it is 0x00. More data cannot mend this, hence -1 and not
  // 0.
  if (extra_bytes == -1)
    return -1;

  // The whole field must be in the buffer.
  if ((1 + extra_bytes) > size)
    return 0;

  // Eight bytes with the marker removed leave 56 value bits, which fit in |num|. A one-byte size
  // of 0xFF has all value bits set and is reported through |all_ones| as well as being read as
  // 127.
  int bytes_used = 1;
  for (int i = 0; i < extra_bytes; ++i) {
    ch = buf[bytes_used++];
    *all_ones &= (ch == 0xff);
    *num = (*num << 8) | ch;
  }
  return bytes_used;
}

// Looks only at the children of the one list it is given. An ID allowed elsewhere still comes back
// as UNKNOWN.
ElementType FindIdType(int id, const ElementIdInfo* id_info, int id_info_count) {
  // Void and CRC-32 may appear in every list.
  if (id == kWebMIdVoid || id == kWebMIdCRC32)
    return SKIP;
  for (int i = 0; i < id_info_count; ++i) {
    if (id == id_info[i].id_)
      return id_info[i].type_;
  }
  return UNKNOWN;
}

// Whether the table names |id| anywhere, as a list or as a child of one.
bool IsKnownId(int id) {
  // Separates misplaced elements from unknown ones. Adding an ID to any table therefore changes
  // how it is treated in the other lists: it was skipped there before and is an error afterwards.
  for (const ListElementInfo& info : kListElementInfo) {
    if (id == info.id_ || FindIdType(id, info.id_info_, info.id_info_count_) != UNKNOWN)
      return true;
  }
  return false;
}

const ListElementInfo* FindListInfo(int id) {
  for (const ListElementInfo& info : kListElementInfo) {
    if (id == info.id_)
      return &info;
  }
  return nullptr;
}

// Gives -1 for an ID that is no list, which the constructor of WebMListParser rejects with a
// CHECK.
int FindListLevel(int id) {
  const ListElementInfo* list_info = FindListInfo(id);
  return list_info ? list_info->level_ : -1;
}

// An integer with an empty body is refused, not read as 0, and so is one of more than 8 bytes.
bool ParseUInt(const uint8_t* buf, int size, int id, WebMParserClient* client) {
  if ((size <= 0) || (size > 8))
    return false;

  // Read the value big-endian; the client gets it as a signed number, so
  // values of 2^63 and above read as negative.
  uint64_t value = 0;
  // Each round moves the earlier bytes up by 8 bits: 0x01 0x00 gives 256.
  for (int i = 0; i < size; ++i)
    value = (value << 8) | buf[i];
  return client->OnUInt(id, static_cast<int64_t>(value));
}

bool ParseFloat(const uint8_t* buf, int size, int id, WebMParserClient* client) {
  if ((size != 4) && (size != 8))
    return false;

  // The bytes are first put together as an integer, which makes the result independent of the byte
  // order of the machine.
  uint64_t bits = 0;
  for (int i = 0; i < size; ++i)
    bits = (bits << 8) | buf[i];

  double value;
  if (size == 4) {
    // The 4-byte case goes through a 32-bit integer so that memcpy copies the right half on
    // machines of either byte order.
    const uint32_t bits32 = static_cast<uint32_t>(bits);
    float f;
    memcpy(&f, &bits32, sizeof(f));
    value = f;
  } else {
    memcpy(&value, &bits, sizeof(value));
  }
  return client->OnFloat(id, value);
}

// Returns the body size when the value was accepted, and -1 when it was malformed or the client
// returned false. The whole body must already be in |buf|.
int ParseNonListElement(ElementType type, int id, int64_t element_size, const uint8_t* buf,
                        int size, WebMParserClient* client) {
  DCHECK_GE(size, element_size);
  // The size fits in an int because it is no larger than |size|, which is one.
  const int body_size = static_cast<int>(element_size);
  bool ok = false;
  switch (type) {
    case UINT:
      ok = ParseUInt(buf, body_size, id, client);
      break;
    case FLOAT:
      ok = ParseFloat(buf, body_size, id, client);
      break;
    case BINARY:
      // The client gets a pointer into the caller's buffer, so it has to copy whatever it wants to
      // keep after the callback.
      ok = client->OnBinary(id, buf, body_size);
      break;
    case STRING: {
      // A string ends at its first zero byte.
      const uint8_t* end = static_cast<const uint8_t*>(memchr(buf, 0, body_size));
      // A 4-byte body of 'a', 'b', 0, 'c' gives the string "ab", yet all 4 bytes count as
      // consumed.
      const int length = end ? static_cast<int>(end - buf) : body_size;
      ok = client->OnString(id, std::string(reinterpret_cast<const char*>(buf), length));
      break;
    }
    case SKIP:
      ok = true;
      break;
    default:
      // Reached for LIST and UNKNOWN, which have no value to decode.
      DVLOG(1) << "Unhandled ID type " << type;
      return -1;
  }
  return ok ? body_size : -1;
}

// Uses a stream of its own so that the hex format does not stick to the log stream it is written
// to.
std::string Hex(int id) {
  std::ostringstream s;
  s << std::hex << id;
  return s.str();
}

}  // namespace

WebMParserClient::WebMParserClient() = default;
WebMParserClient::~WebMParserClient() = default;

// The default callbacks refuse everything. A client overrides those for the elements it expects,
// and any other kind of element makes the parse fail.
WebMParserClient* WebMParserClient::OnListStart(int id) {
  DVLOG(1) << "Unexpected list element start with ID " << std::hex << id;
  return nullptr;
}

bool WebMParserClient::OnListEnd(int id) {
  DVLOG(1) << "Unexpected list element end with ID " << std::hex << id;
  return false;
}

bool WebMParserClient::OnUInt(int id, int64_t /* val */) {
  DVLOG(1) << "Unexpected unsigned integer element with ID " << std::hex << id;
  return false;
}

bool WebMParserClient::OnFloat(int id, double /* val */) {
  DVLOG(1) << "Unexpected float element with ID " << std::hex << id;
  return false;
}

bool WebMParserClient::OnBinary(int id, const uint8_t* /* data */, int /* size */) {
  DVLOG(1) << "Unexpected binary element with ID " << std::hex << id;
  return false;
}

bool WebMParserClient::OnString(int id, const std::string& /* str */) {
  DVLOG(1) << "Unexpected string element with ID " << std::hex << id;
  return false;
}

// Returns the length of ID and size together, 0 when the buffer ends before both are complete, or
// -1 when either is malformed. The outputs are meant for use only after a positive result: |id|
// may already be set when the size turns out to be incomplete.
int WebMParseElementHeader(const uint8_t* buf, int size, int* id, int64_t* element_size) {
  CHECK(buf);
  CHECK_GE(size, 0);
  CHECK(id);
  CHECK(element_size);

  if (size == 0)
    return 0;

  int64_t tmp = 0;
  bool all_ones = false;
  // The marker stays in the ID, since the IDs in the tables are written with it.
  int num_id_bytes = ParseWebMElementHeaderField(buf, size, 4, false, &tmp, &all_ones);

  if (num_id_bytes <= 0)
    return num_id_bytes;

  if (all_ones)
    *id = static_cast<int>(kWebMReservedId);
  else
    *id = static_cast<int>(tmp);

  // In sizes the marker is removed. An all-ones size means that the length is not known in
  // advance.
  int num_size_bytes = ParseWebMElementHeaderField(buf + num_id_bytes, size - num_id_bytes, 8,
                                                   true, &tmp, &all_ones);

  if (num_size_bytes <= 0)
    return num_size_bytes;

  if (all_ones)
    *element_size = kWebMUnknownSize;
  else
    *element_size = tmp;

  DVLOG(2) << "WebMParseElementHeader() : id " << std::hex << *id << std::dec << " size "
           << *element_size;
  return num_id_bytes + num_size_bytes;
}

// The parser handles a single element of type |id|, and the CHECK fails for an ID that has no row
// in kListElementInfo. |client| is called during Parse and so has to outlive the parsing.
WebMListParser::WebMListParser(int id, WebMParserClient* client)
    : state_(NEED_LIST_HEADER),
      root_id_(id),
      root_level_(FindListLevel(id)),
      root_client_(client) {
  CHECK_GE(root_level_, 0);
  CHECK(client);
}

WebMListParser::~WebMListParser() = default;

// Lets the parser take another element after success or failure. Lists still open are dropped
// without an OnListEnd call. unknown_id_logged_ stays as it is, so the log line appears once in
// the life of the parser.
void WebMListParser::Reset() {
  ChangeState(NEED_LIST_HEADER);
  list_state_stack_.clear();
}

int WebMListParser::Parse(const uint8_t* buf, int size) {
  DCHECK(buf);
  // A finished parser refuses further input even when |size| is 0, because this test comes first.
  // Callers ask IsParsingComplete or call Reset before going on.
  if (size < 0 || state_ == PARSE_ERROR || state_ == DONE_PARSING_LIST)
    return -1;
  if (size == 0)
    return 0;

  const uint8_t* cur = buf;
  int cur_size = size;
  int bytes_parsed = 0;

  while (cur_size > 0 && state_ != PARSE_ERROR && state_ != DONE_PARSING_LIST) {
    int element_id = 0;
    int64_t element_size = 0;
    int result = WebMParseElementHeader(cur, cur_size, &element_id, &element_size);

    if (result < 0)
      return result;
    // The next header is cut off. What was parsed before it counts as consumed, and its own bytes
    // must be offered again.
    if (result == 0)
      return bytes_parsed;

    switch (state_) {
      case NEED_LIST_HEADER: {
        if (element_id != root_id_) {
          ChangeState(PARSE_ERROR);
          return -1;
        }

        // Only Segment and Cluster may have an unknown size.
        if (element_size == kWebMUnknownSize && element_id != kWebMIdSegment &&
            element_id != kWebMIdCluster) {
          ChangeState(PARSE_ERROR);
          return -1;
        }

        // This has to come before OnListStart: an empty root list ends inside that call and sets
        // DONE_PARSING_LIST, which a later change to INSIDE_LIST would overwrite.
        ChangeState(INSIDE_LIST);
        if (!OnListStart(root_id_, element_size))
          return -1;
        break;
      }

      case INSIDE_LIST: {
        // |result| is about to be reused for the bytes consumed by the whole step, so the header
        // length is saved first.
        const int header_size = result;
        result = ParseListElement(header_size, element_id, element_size, cur + header_size,
                                  cur_size - header_size);
        if (result < 0) {
          ChangeState(PARSE_ERROR);
          return -1;
        }
        // Either the element is not complete yet, or it ended a root list of unknown size and
        // belongs to whatever comes next. IsParsingComplete tells the two apart.
        if (result == 0)
          return bytes_parsed;
        break;
      }

      case DONE_PARSING_LIST:
      case PARSE_ERROR:
        NOTREACHED();
        return -1;
    }

    // For the root header |result| is still the header length; inside the list it is what
    // ParseListElement consumed.
    cur += result;
    cur_size -= result;
    bytes_parsed += result;
  }

  return (state_ == PARSE_ERROR) ? -1 : bytes_parsed;
}

// A count above 0 from Parse does not mean that the element is complete. WebMInfoParser uses this
// to return 0 for a partly parsed Info.
bool WebMListParser::IsParsingComplete() const {
  return state_ == DONE_PARSING_LIST;
}

void WebMListParser::ChangeState(State new_state) {
  state_ = new_state;
}

// Handles one child of the innermost open list. Returns the bytes consumed, 0 when the element is
// incomplete or the root has ended before it, and -1 on error. For a list only the header is
// consumed.
int WebMListParser::ParseListElement(int header_size, int id, int64_t element_size,
                                     const uint8_t* data, int size) {
  DCHECK_GT(list_state_stack_.size(), 0u);

  // An element that cannot be a child ends each enclosing list of unknown
  // size; it is left for whatever follows the list.
  ElementType id_type = UNKNOWN;
  while (true) {
    // Fetched anew on each pass, since EndTopList removes the entry it refers to. With a Cluster
    // of unknown size open, the ID of the next Cluster is no child of it, so the first pass closes
    // the old one and the second finds the ID among the children of Segment.
    const ListState& list_state = list_state_stack_.back();
    const ListElementInfo* info = list_state.element_info_;
    id_type = FindIdType(id, info->id_info_, info->id_info_count_);
    if (id_type != UNKNOWN || list_state.size_ != kWebMUnknownSize)
      break;
    if (!EndTopList())
      return -1;
    if (list_state_stack_.empty())
      return 0;  // The root has ended; nothing of this element is consumed.
  }

  // Looked up after the loop, which may have closed lists and changed the top of the stack.
  ListState& list_state = list_state_stack_.back();
  // An element the table does not know at all (newer than it, or private to
  // a muxer) is skipped, as Matroska readers do; the checks below keep it
  // inside its parent. One the table places elsewhere is misplaced, and an
  // all-ones ID is reserved: both are errors.
  const bool unknown_id = id_type == UNKNOWN;
  if (unknown_id) {
    if (id == kWebMReservedId || IsKnownId(id)) {
      DVLOG(1) << "No ElementType info for ID 0x" << Hex(id);
      return -1;
    }
    id_type = SKIP;
  }

  // A child must end inside its parent.
  if (element_size == kWebMUnknownSize) {
    // An unknown size is allowed only for Segment and Cluster, and a Cluster may have one only if
    // its parent has one too. A list of known size thus never holds one without an end.
    if (id_type != LIST || (id != kWebMIdSegment && id != kWebMIdCluster) ||
        list_state.size_ != kWebMUnknownSize) {
      return -1;
    }
  } else if (list_state.size_ != kWebMUnknownSize &&
             list_state.bytes_parsed_ + header_size + element_size > list_state.size_) {
    return -1;
  }

  if (id_type == LIST) {
    // The header belongs to every open list; the new list starts empty.
    for (ListState& open_list : list_state_stack_)
      open_list.bytes_parsed_ += header_size;
    // Consumed(0) is for a child that is empty. An empty ContentEncryption as the last child
    // closes itself in OnListStart, but its 3-byte header also brings a ContentEncoding of size 7
    // to 4 + 3 = 7. Without this call nothing would close that parent.
    if (!OnListStart(id, element_size) || !Consumed(0))
      return -1;
    // The body is left to the next rounds of Parse, which see its elements as children of the new
    // top list.
    return header_size;
  }

  // Anything else is handled whole, once all of it is here.
  if (element_size > size)
    return 0;

  int bytes_parsed = ParseNonListElement(id_type, id, element_size, data, size,
                                         list_state.client_);
  DCHECK_LE(bytes_parsed, size);
  // A result of 0 is right only for an empty element. The caller would take any other 0 for a lack
  // of data.
  if (bytes_parsed < 0 || (bytes_parsed == 0 && element_size != 0))
    return -1;
  if (unknown_id && !unknown_id_logged_) {
    DVLOG(1) << "Skipping element with ID 0x" << Hex(id)
             << ", which the element table lacks; later ones go unlogged";
    unknown_id_logged_ = true;
  }

  // Consumed may remove lists from the stack, so list_state must not be used after it.
  const int total = header_size + bytes_parsed;
  if (!Consumed(total))
    return -1;
  return total;
}

// Opens a list once the table, the level and the room in the parent allow it and the client
// agrees. The parser's state is left alone here unless the list is empty.
bool WebMListParser::OnListStart(int id, int64_t size) {
  const ListElementInfo* element_info = FindListInfo(id);
  if (!element_info)
    return false;

  // With ContentEncodings as root (level 3) and one list open, the current level is 3 + 1 - 1 = 3,
  // so a new list must be at level 4. With an empty stack this gives root_level_ - 1, which makes
  // the root itself fit.
  const int current_level = root_level_ + static_cast<int>(list_state_stack_.size()) - 1;
  if (current_level + 1 != element_info->level_)
    return false;

  WebMParserClient* current_list_client = nullptr;
  if (!list_state_stack_.empty()) {
    // The new list must fit in what is left of its parent.
    const ListState& current_list = list_state_stack_.back();
    if (current_list.size_ != kWebMUnknownSize &&
        current_list.size_ < current_list.bytes_parsed_ + size) {
      return false;
    }
    current_list_client = current_list.client_;
  } else {
    current_list_client = root_client_;
  }

  // The enclosing list's client picks the client for the new list. It may return itself or another
  // object; null refuses the list.
  WebMParserClient* new_list_client = current_list_client->OnListStart(id);
  if (!new_list_client)
    return false;

  // Both clients are kept: the new one gets the children, while the one that was told of the start
  // is also told of the end.
  ListState new_list_state = {id, size, 0, element_info, new_list_client, current_list_client};
  list_state_stack_.push_back(new_list_state);

  // An empty list ends at once.
  if (size == 0)
    return EndTopList();
  return true;
}

// Counts |n| bytes against each open list, since the bytes of a child are also bytes of all its
// ancestors. One element can end several lists, and they are closed from the innermost outwards.
bool WebMListParser::Consumed(int64_t n) {
  for (ListState& list_state : list_state_stack_)
    list_state.bytes_parsed_ += n;

  // End every list whose size is used up.
  while (!list_state_stack_.empty()) {
    const ListState& list_state = list_state_stack_.back();
    // A list that still has room, or whose size is unknown, stops the loop. Its ancestors cannot
    // be full before it is.
    if (list_state.size_ == kWebMUnknownSize || list_state.bytes_parsed_ < list_state.size_)
      break;
    if (!EndTopList())
      return false;
  }
  return true;
}

bool WebMListParser::EndTopList() {
  DCHECK(!list_state_stack_.empty());
  // A copy, not a reference, as the entry is removed before the client is called.
  const ListState list_state = list_state_stack_.back();
  list_state_stack_.pop_back();

  // A client can refuse a complete list here, for instance when a required child was absent. The
  // parser then stays in PARSE_ERROR until Reset.
  if (!list_state.parent_client_->OnListEnd(list_state.id_)) {
    ChangeState(PARSE_ERROR);
    return false;
  }

  // The whole list is now consumed as part of its parent; its bytes were
  // counted there as they went by.
  if (list_state_stack_.empty())
    ChangeState(DONE_PARSING_LIST);
  return true;
}

}  // namespace media
