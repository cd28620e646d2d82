/*
 * Names the element IDs, sentinel values, track types and codec strings that WebM parsing code
 * compares stream data against. The leading bits of an ID's first byte give its width, so 0xEC
 * takes one byte, 0x4286 two, 0x2AD7B1 three and 0x1A45DFA3 four, and every ID fits a positive
 * int. Parser clients get these values as the id argument and branch on them. WebMColourParser
 * uses them as case labels, so they must stay compile-time constants and distinct within a switch.
 */
#ifndef MEDIA_FORMATS_WEBM_WEBM_CONSTANTS_H_
#define MEDIA_FORMATS_WEBM_WEBM_CONSTANTS_H_

#include <stdint.h>

#include <string>

namespace media {

// Matroska/WebM element IDs as stored in the file, length marker included.

// EBML header.
const int kWebMIdEBMLHeader = 0x1A45DFA3;
const int kWebMIdEBMLVersion = 0x4286;
const int kWebMIdEBMLReadVersion = 0x42F7;
// Limits the width of IDs in the file, in bytes; the IDs listed here need up to four.
const int kWebMIdEBMLMaxIDLength = 0x42F2;
const int kWebMIdEBMLMaxSizeLength = 0x42F3;
const int kWebMIdDocType = 0x4282;
const int kWebMIdDocTypeVersion = 0x4287;
const int kWebMIdDocTypeReadVersion = 0x4285;

// Global elements, allowed in every list.
const int kWebMIdVoid = 0xEC;
// Covers the other data of the list it stands in, so what it checks depends on its parent.
const int kWebMIdCRC32 = 0xBF;

// Segment and its top-level children.
const int kWebMIdSegment = 0x18538067;
const int kWebMIdSeekHead = 0x114D9B74;
const int kWebMIdInfo = 0x1549A966;
// May have an unknown size in a live stream; its end then shows only when an element that cannot
// belong to it follows.
const int kWebMIdCluster = 0x1F43B675;
const int kWebMIdTracks = 0x1654AE6B;
const int kWebMIdCues = 0x1C53BB6B;
const int kWebMIdAttachments = 0x1941A469;
const int kWebMIdChapters = 0x1043A770;
const int kWebMIdTags = 0x1254C367;

// SeekHead.
const int kWebMIdSeek = 0x4DBB;
// The payload is itself an element ID with its marker: the bytes 1C 53 BB 6B point to kWebMIdCues.
const int kWebMIdSeekID = 0x53AB;
// Counted from the start of the Segment's payload, not of the file: with the payload at byte 48,
// position 1000 means file offset 1048.
const int kWebMIdSeekPosition = 0x53AC;

// Info.
const int kWebMIdSegmentUID = 0x73A4;
const int kWebMIdSegmentFilename = 0x7384;
const int kWebMIdPrevUID = 0x3CB923;
const int kWebMIdPrevFilename = 0x3C83AB;
const int kWebMIdNextUID = 0x3EB923;
const int kWebMIdNextFilename = 0x3E83BB;
const int kWebMIdSegmentFamily = 0x4444;
const int kWebMIdChapterTranslate = 0x6924;
const int kWebMIdChapterTranslateEditionUID = 0x69FC;
const int kWebMIdChapterTranslateCodec = 0x69BF;
const int kWebMIdChapterTranslateID = 0x69A5;
// Nanoseconds per tick. At 1000000 a tick is one millisecond, so a Cluster timecode of 1500 means
// 1.5 seconds.
const int kWebMIdTimecodeScale = 0x2AD7B1;
// A float counted in ticks of kWebMIdTimecodeScale, not in seconds.
const int kWebMIdDuration = 0x4489;
const int kWebMIdDateUTC = 0x4461;
const int kWebMIdTitle = 0x7BA9;
const int kWebMIdMuxingApp = 0x4D80;
const int kWebMIdWritingApp = 0x5741;

// Cluster.
const int kWebMIdTimecode = 0xE7;
const int kWebMIdSilentTracks = 0x5854;
const int kWebMIdSilentTrackNumber = 0x58D7;
const int kWebMIdPosition = 0xA7;
const int kWebMIdPrevSize = 0xAB;
// Carries frames without a surrounding BlockGroup, with its flags in its own header.
const int kWebMIdSimpleBlock = 0xA3;
const int kWebMIdBlockGroup = 0xA0;
const int kWebMIdEncryptedBlock = 0xAF;
// The block header holds a signed 16-bit time relative to the Cluster: -20 in a Cluster at 5000
// gives 4980.
const int kWebMIdBlock = 0xA1;
const int kWebMIdBlockVirtual = 0xA2;
const int kWebMIdBlockAdditions = 0x75A1;
const int kWebMIdBlockMore = 0xA6;
const int kWebMIdBlockAddID = 0xEE;
const int kWebMIdBlockAdditional = 0xA5;
// In ticks, unlike kWebMIdDefaultDuration, which is in nanoseconds.
const int kWebMIdBlockDuration = 0x9B;
const int kWebMIdReferencePriority = 0xFA;
// A signed time relative to this block; its presence tells that the block depends on another one
// and is no key frame.
const int kWebMIdReferenceBlock = 0xFB;
const int kWebMIdReferenceVirtual = 0xFD;
const int kWebMIdCodecState = 0xA4;
// Signed nanoseconds, not ticks.
const int kWebMIdDiscardPadding = 0x75A2;
const int kWebMIdSlices = 0x8E;
const int kWebMIdTimeSlice = 0xE8;
const int kWebMIdLaceNumber = 0xCC;
const int kWebMIdFrameNumber = 0xCD;
const int kWebMIdBlockAdditionID = 0xCB;
const int kWebMIdDelay = 0xCE;
const int kWebMIdSliceDuration = 0xCF;
const int kWebMIdReferenceFrame = 0xC8;
const int kWebMIdReferenceOffset = 0xC9;
const int kWebMIdReferenceTimeCode = 0xCA;

// Tracks.
const int kWebMIdTrackEntry = 0xAE;
// Block headers name their track by this number, while tags refer to it by kWebMIdTrackUID.
const int kWebMIdTrackNumber = 0xD7;
const int kWebMIdTrackUID = 0x73C5;
// Takes one of the kWebMTrackType values defined near the end.
const int kWebMIdTrackType = 0x83;
const int kWebMIdFlagEnabled = 0xB9;
const int kWebMIdFlagDefault = 0x88;
const int kWebMIdFlagForced = 0x55AA;
const int kWebMIdFlagLacing = 0x9C;
const int kWebMIdMinCache = 0x6DE7;
const int kWebMIdMaxCache = 0x6DF8;
// Nanoseconds per frame: 40000000 stands for 25 frames a second.
const int kWebMIdDefaultDuration = 0x23E383;
const int kWebMIdTrackTimecodeScale = 0x23314F;
const int kWebMIdMaxBlockAdditionId = 0x55EE;
const int kWebMIdName = 0x536E;
const int kWebMIdLanguage = 0x22B59C;
const int kWebMIdCodecID = 0x86;
const int kWebMIdCodecPrivate = 0x63A2;
const int kWebMIdCodecName = 0x258688;
const int kWebMIdAttachmentLink = 0x7446;
const int kWebMIdCodecSettings = 0x3A9697;
const int kWebMIdCodecInfoURL = 0x3B4040;
const int kWebMIdCodecDownloadURL = 0x26B240;
const int kWebMIdCodecDecodeAll = 0xAA;
const int kWebMIdTrackOverlay = 0x6FAB;
const int kWebMIdCodecDelay = 0x56AA;
// Nanoseconds to decode and drop before a seek target, so 80000000 is 80 milliseconds.
const int kWebMIdSeekPreRoll = 0x56BB;
const int kWebMIdTrackTranslate = 0x6624;
const int kWebMIdTrackTranslateEditionUID = 0x66FC;
const int kWebMIdTrackTranslateCodec = 0x66BF;
const int kWebMIdTrackTranslateTrackID = 0x66A5;
const int kWebMIdVideo = 0xE0;
const int kWebMIdAudio = 0xE1;
const int kWebMIdTrackOperation = 0xE2;
const int kWebMIdTrackCombinePlanes = 0xE3;
const int kWebMIdTrackPlane = 0xE4;
const int kWebMIdTrackPlaneUID = 0xE5;
const int kWebMIdTrackPlaneType = 0xE6;
const int kWebMIdJoinBlocks = 0xE9;
const int kWebMIdTrackJoinUID = 0xED;
// The list that WebMContentEncodingsClient reads; it belongs to a single track entry.
const int kWebMIdContentEncodings = 0x6D80;
const int kWebMIdDefaultDecodedFieldDuration = 0x234E7A;

// Video.
const int kWebMIdFlagInterlaced = 0x9A;
const int kWebMIdStereoMode = 0x53B8;
// Tells that BlockAdditional data carries alpha for the frames.
const int kWebMIdAlphaMode = 0x53C0;
const int kWebMIdOldStereoMode = 0x53B9;
const int kWebMIdPixelWidth = 0xB0;
const int kWebMIdPixelHeight = 0xBA;
// Crop values are taken off the coded size: a PixelHeight of 1088 with 8 cropped at the bottom
// leaves 1080.
const int kWebMIdPixelCropBottom = 0x54AA;
const int kWebMIdPixelCropTop = 0x54BB;
const int kWebMIdPixelCropLeft = 0x54CC;
const int kWebMIdPixelCropRight = 0x54DD;
const int kWebMIdDisplayWidth = 0x54B0;
const int kWebMIdDisplayHeight = 0x54BA;
// Decides how DisplayWidth and DisplayHeight are read, for example as pixels or as an aspect
// ratio.
const int kWebMIdDisplayUnit = 0x54B2;
const int kWebMIdAspectRatioType = 0x54B3;
// A single value naming the pixel format, not to be confused with the kWebMIdColour list.
const int kWebMIdColorSpace = 0x2EB524;
const int kWebMIdGammaValue = 0x2FB523;
const int kWebMIdFrameRate = 0x2383E3;
const int kWebMIdColour = 0x55B0;
// From here to kWebMIdMaxFALL the values reach WebMColourParser::OnUInt, which takes each at most
// once per Colour element.
const int kWebMIdMatrixCoefficients = 0x55B1;
const int kWebMIdBitsPerChannel = 0x55B2;
// Counts samples dropped for each one kept, so 4:2:0 has 1 here and 1 in the vertical value.
const int kWebMIdChromaSubsamplingHorz = 0x55B3;
const int kWebMIdChromaSubsamplingVert = 0x55B4;
// Adds to the chroma value above, for the Cb plane alone.
const int kWebMIdCbSubsamplingHorz = 0x55B5;
const int kWebMIdCbSubsamplingVert = 0x55B6;
const int kWebMIdChromaSitingHorz = 0x55B7;
const int kWebMIdChromaSitingVert = 0x55B8;
const int kWebMIdRange = 0x55B9;
const int kWebMIdTransferCharacteristics = 0x55BA;
const int kWebMIdPrimaries = 0x55BB;
const int kWebMIdMaxCLL = 0x55BC;
const int kWebMIdMaxFALL = 0x55BD;
// A list inside Colour with a client of its own; its children are floats, so they arrive through
// OnFloat.
const int kWebMIdMasteringMetadata = 0x55D0;
const int kWebMIdPrimaryRChromaticityX = 0x55D1;
const int kWebMIdPrimaryRChromaticityY = 0x55D2;
const int kWebMIdPrimaryGChromaticityX = 0x55D3;
const int kWebMIdPrimaryGChromaticityY = 0x55D4;
const int kWebMIdPrimaryBChromaticityX = 0x55D5;
const int kWebMIdPrimaryBChromaticityY = 0x55D6;
const int kWebMIdWhitePointChromaticityX = 0x55D7;
const int kWebMIdWhitePointChromaticityY = 0x55D8;
// Luminance is in candelas per square metre, while the chromaticity values above are plain CIE
// coordinates.
const int kWebMIdLuminanceMax = 0x55D9;
const int kWebMIdLuminanceMin = 0x55DA;

// Audio.
const int kWebMIdSamplingFrequency = 0xB5;
// Differs from the coded rate when the decoder doubles it, as with SBR audio: 24000 coded, 48000
// put out.
const int kWebMIdOutputSamplingFrequency = 0x78B5;
const int kWebMIdChannels = 0x9F;
const int kWebMIdChannelPositions = 0x7D7B;
const int kWebMIdBitDepth = 0x6264;

// ContentEncodings.
const int kWebMIdContentEncoding = 0x6240;
// Encodings are applied in rising order when a file is written, so a reader undoes the highest
// first.
const int kWebMIdContentEncodingOrder = 0x5031;
const int kWebMIdContentEncodingScope = 0x5032;
const int kWebMIdContentEncodingType = 0x5033;
// WebMContentEncodingsClient refuses this list, so its children below do not get that far.
const int kWebMIdContentCompression = 0x5034;
const int kWebMIdContentCompAlgo = 0x4254;
const int kWebMIdContentCompSettings = 0x4255;
const int kWebMIdContentEncryption = 0x5035;
const int kWebMIdContentEncAlgo = 0x47E1;
const int kWebMIdContentEncKeyID = 0x47E2;
// The client takes none of the four signature elements: its integer and binary callbacks return
// false for them.
const int kWebMIdContentSignature = 0x47E3;
const int kWebMIdContentSigKeyID = 0x47E4;
const int kWebMIdContentSigAlgo = 0x47E5;
const int kWebMIdContentSigHashAlgo = 0x47E6;
const int kWebMIdContentEncAESSettings = 0x47E7;
const int kWebMIdAESSettingsCipherMode = 0x47E8;

// Cues.
const int kWebMIdCuePoint = 0xBB;
const int kWebMIdCueTime = 0xB3;
const int kWebMIdCueTrackPositions = 0xB7;
const int kWebMIdCueTrack = 0xF7;
// Relative to the Segment's payload, like kWebMIdSeekPosition.
const int kWebMIdCueClusterPosition = 0xF1;
const int kWebMIdCueRelativePosition = 0xF0;
const int kWebMIdCueDuration = 0xB2;
const int kWebMIdCueBlockNumber = 0x5378;
const int kWebMIdCueCodecState = 0xEA;
const int kWebMIdCueReference = 0xDB;
const int kWebMIdCueRefTime = 0x96;
const int kWebMIdCueRefCluster = 0x97;
const int kWebMIdCueRefNumber = 0x535F;
const int kWebMIdCueRefCodecState = 0xEB;

// Attachments.
const int kWebMIdAttachedFile = 0x61A7;
const int kWebMIdFileDescription = 0x467E;
const int kWebMIdFileName = 0x466E;
const int kWebMIdFileMimeType = 0x4660;
const int kWebMIdFileData = 0x465C;
const int kWebMIdFileUID = 0x46AE;
const int kWebMIdFileReferral = 0x4675;
const int kWebMIdFileUsedStartTime = 0x4661;
const int kWebMIdFileUsedEndTime = 0x4662;

// Chapters.
const int kWebMIdEditionEntry = 0x45B9;
const int kWebMIdEditionUID = 0x45BC;
const int kWebMIdEditionFlagHidden = 0x45BD;
const int kWebMIdEditionFlagDefault = 0x45DB;
const int kWebMIdEditionFlagOrdered = 0x45DD;
const int kWebMIdChapterAtom = 0xB6;
const int kWebMIdChapterUID = 0x73C4;
const int kWebMIdChapterStringUID = 0x5654;
// Chapter times are in nanoseconds and are not scaled by kWebMIdTimecodeScale.
const int kWebMIdChapterTimeStart = 0x91;
const int kWebMIdChapterTimeEnd = 0x92;
const int kWebMIdChapterFlagHidden = 0x98;
const int kWebMIdChapterFlagEnabled = 0x4598;
const int kWebMIdChapterSegmentUID = 0x6E67;
const int kWebMIdChapterSegmentEditionUID = 0x6EBC;
const int kWebMIdChapterPhysicalEquiv = 0x63C3;
const int kWebMIdChapterTrack = 0x8F;
// Holds a TrackUID value, not a TrackNumber.
const int kWebMIdChapterTrackNumber = 0x89;
const int kWebMIdChapterDisplay = 0x80;
const int kWebMIdChapString = 0x85;
const int kWebMIdChapLanguage = 0x437C;
const int kWebMIdChapCountry = 0x437E;
const int kWebMIdChapProcess = 0x6944;
const int kWebMIdChapProcessCodecID = 0x6955;
const int kWebMIdChapProcessPrivate = 0x450D;
const int kWebMIdChapProcessCommand = 0x6911;
const int kWebMIdChapProcessTime = 0x6922;
const int kWebMIdChapProcessData = 0x6933;

// Tags.
const int kWebMIdTag = 0x7373;
const int kWebMIdTargets = 0x63C0;
const int kWebMIdTargetTypeValue = 0x68CA;
const int kWebMIdTargetType = 0x63CA;
const int kWebMIdTagTrackUID = 0x63C5;
const int kWebMIdTagEditionUID = 0x63C9;
const int kWebMIdTagChapterUID = 0x63C4;
const int kWebMIdTagAttachmentUID = 0x63C6;
const int kWebMIdSimpleTag = 0x67C8;
const int kWebMIdTagName = 0x45A3;
const int kWebMIdTagLanguage = 0x447A;
const int kWebMIdTagDefault = 0x4484;
// A SimpleTag holds its value either here or in kWebMIdTagBinary.
const int kWebMIdTagString = 0x4487;
const int kWebMIdTagBinary = 0x4485;

// The ID reported for an all-ones ID of any width.
const int64_t kWebMReservedId = 0x1FFFFFFF;
// The size reported for an all-ones size of any width.
const int64_t kWebMUnknownSize = 0x00FFFFFFFFFFFFFFLL;

// TrackType values.
const int kWebMTrackTypeVideo = 1;
const int kWebMTrackTypeAudio = 2;
// One type covers two kinds of text track, so the CodecID string has to tell them apart; the same
// goes for the next value.
const int kWebMTrackTypeSubtitlesOrCaptions = 0x11;
const int kWebMTrackTypeDescriptionsOrMetadata = 0x21;

// CodecID strings of the text tracks.
extern const char kWebMCodecSubtitles[];
// The defining file includes this header, so its const arrays take external linkage from these
// declarations; const alone would keep them local to that file.
extern const char kWebMCodecCaptions[];
extern const char kWebMCodecDescriptions[];
extern const char kWebMCodecMetadata[];

// |str| from the stream with every byte outside printable ASCII as '?', fit
// for a log entry (which must be UTF-8).
std::string WebMPrintable(const std::string& str);

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_CONSTANTS_H_
