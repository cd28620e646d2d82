/*
 * Turns parser callbacks for a ContentEncodings element into a checked list of ContentEncoding
 * objects. The outer list start clears old results, each ContentEncoding start opens a current
 * object, and the integer and binary callbacks fill it. List ends then supply defaults, check what
 * is required and move the object into the result. Fields begin at an invalid or empty value,
 * which doubles as the test for a repeated element. The result may be read only after the outer
 * list has ended well.
 */
#include "media/formats/webm/webm_content_encodings_client.h"

#include "base/logging.h"
#include "media/formats/webm/webm_constants.h"

namespace media {

WebMContentEncodingsClient::WebMContentEncodingsClient(const scoped_refptr<MediaLog>& media_log)
    : media_log_(media_log),
      content_encryption_encountered_(false),
      content_encodings_ready_(false) {}

WebMContentEncodingsClient::~WebMContentEncodingsClient() = default;

const ContentEncodings& WebMContentEncodingsClient::content_encodings() const {
  // Aborts the process if the element is incomplete. The returned reference is to the member, so a
  // later ContentEncodings start empties the list behind it and withdraws access again.
  CHECK(content_encodings_ready_);
  return content_encodings_;
}

WebMParserClient* WebMContentEncodingsClient::OnListStart(int id) {
  if (id == kWebMIdContentEncodings) {
    // A fresh list; whatever an earlier, failed element left goes too.
    cur_content_encoding_.reset();
    content_encryption_encountered_ = false;
    content_encodings_.clear();
    content_encodings_ready_ = false;
    return this;
  }

  if (id == kWebMIdContentEncoding) {
    cur_content_encoding_.reset(new ContentEncoding());
    // The flag belongs to one encoding, so each may hold its own ContentEncryption.
    content_encryption_encountered_ = false;
    return this;
  }

  if (id == kWebMIdContentEncryption) {
    DCHECK(cur_content_encoding_.get());
    if (content_encryption_encountered_) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected multiple ContentEncryption.";
      return nullptr;
    }
    // Set at the start of the list, so a second one is refused whatever the first contained.
    content_encryption_encountered_ = true;
    return this;
  }

  if (id == kWebMIdContentEncAESSettings) {
    DCHECK(cur_content_encoding_.get());
    return this;
  }

  // Other lists of the table (ContentCompression) are not supported.
  return nullptr;
}

bool WebMContentEncodingsClient::OnListEnd(int id) {
  if (id == kWebMIdContentEncodings) {
    // ContentEncoding element is mandatory.
    if (content_encodings_.empty()) {
      MEDIA_LOG(ERROR, media_log_) << "Missing ContentEncoding.";
      return false;
    }
    // The only place that opens content_encodings() to callers.
    content_encodings_ready_ = true;
    return true;
  }

  if (id == kWebMIdContentEncoding) {
    DCHECK(cur_content_encoding_.get());

    // Set default values where they are not given.
    if (cur_content_encoding_->order() == -1) {
      // Only the first ContentEncoding may leave its order out.
      if (!content_encodings_.empty()) {
        MEDIA_LOG(ERROR, media_log_) << "Missing ContentEncodingOrder.";
        return false;
      }
      // Matches the rule in OnUInt, where the first encoding has to be 0.
      cur_content_encoding_->set_order(0);
    }

    if (cur_content_encoding_->scope() == ContentEncoding::kScopeInvalid)
      cur_content_encoding_->set_scope(ContentEncoding::kScopeAllFrameContents);

    // OnUInt refuses a written compression type, so the check that follows fires only when the
    // type was left out and this default filled it in.
    if (cur_content_encoding_->type() == ContentEncoding::kTypeInvalid)
      cur_content_encoding_->set_type(ContentEncoding::kTypeCompression);

    // Only encryption is supported.
    if (cur_content_encoding_->type() == ContentEncoding::kTypeCompression) {
      MEDIA_LOG(ERROR, media_log_) << "ContentCompression not supported.";
      return false;
    }

    // ContentEncryption is mandatory for an encryption encoding.
    if (!content_encryption_encountered_) {
      MEDIA_LOG(ERROR, media_log_)
          << "ContentEncodingType is encryption but ContentEncryption is missing.";
      return false;
    }

    // Leaves cur_content_encoding_ null until the next ContentEncoding starts. The list also grows
    // by one, which sets the order expected next.
    content_encodings_.push_back(std::move(cur_content_encoding_));
    content_encryption_encountered_ = false;
    return true;
  }

  if (id == kWebMIdContentEncryption) {
    DCHECK(cur_content_encoding_.get());
    // Not really encrypted without an algorithm.
    if (cur_content_encoding_->encryption_algo() == ContentEncoding::kEncAlgoInvalid)
      cur_content_encoding_->set_encryption_algo(ContentEncoding::kEncAlgoNotEncrypted);
    return true;
  }

  if (id == kWebMIdContentEncAESSettings) {
    // The default applies only when the settings list is present; an encoding without one keeps
    // kCipherModeInvalid.
    if (cur_content_encoding_->cipher_mode() == ContentEncoding::kCipherModeInvalid)
      cur_content_encoding_->set_cipher_mode(ContentEncoding::kCipherModeCtr);
    return true;
  }

  NOTREACHED();
  return false;
}

// Handles integers inside a ContentEncoding, where a current object exists. Each branch first
// refuses a repeat, then checks the range, and only then stores, so a refused value does not
// change the object.
bool WebMContentEncodingsClient::OnUInt(int id, int64_t val) {
  DCHECK(cur_content_encoding_.get());

  if (id == kWebMIdContentEncodingOrder) {
    if (cur_content_encoding_->order() != -1) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected multiple ContentEncodingOrder.";
      return false;
    }

    // Only finished encodings are in the list, so its size is the order due: with one stored, the
    // second must say 1, and 0 or 2 fails.
    if (val != static_cast<int64_t>(content_encodings_.size())) {
      // Orders must run 0, 1, 2, ... in stream order.
      MEDIA_LOG(ERROR, media_log_) << "Unexpected ContentEncodingOrder.";
      return false;
    }

    cur_content_encoding_->set_order(val);
    return true;
  }

  if (id == kWebMIdContentEncodingScope) {
    if (cur_content_encoding_->scope() != ContentEncoding::kScopeInvalid) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected multiple ContentEncodingScope.";
      return false;
    }

    // Rejects 0, negative values and anything above 7, so that the cast below stays within the
    // enum.
    if (val == ContentEncoding::kScopeInvalid || val > ContentEncoding::kScopeMax || val < 0) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected ContentEncodingScope.";
      return false;
    }

    // A bit test, since scopes combine: 5 is 4 + 1 and fails here, while 3 is 2 + 1 and passes.
    // Only 1, 2 and 3 get through.
    if (val & ContentEncoding::kScopeNextContentEncodingData) {
      MEDIA_LOG(ERROR, media_log_) << "Encoded next ContentEncoding is not supported.";
      return false;
    }

    cur_content_encoding_->set_scope(static_cast<ContentEncoding::Scope>(val));
    return true;
  }

  if (id == kWebMIdContentEncodingType) {
    if (cur_content_encoding_->type() != ContentEncoding::kTypeInvalid) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected multiple ContentEncodingType.";
      return false;
    }

    // Kept apart from the next test so that a valid but unsupported type gets its own message.
    if (val == ContentEncoding::kTypeCompression) {
      MEDIA_LOG(ERROR, media_log_) << "ContentCompression not supported.";
      return false;
    }

    if (val != ContentEncoding::kTypeEncryption) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected ContentEncodingType " << val << ".";
      return false;
    }

    cur_content_encoding_->set_type(static_cast<ContentEncoding::Type>(val));
    return true;
  }

  if (id == kWebMIdContentEncAlgo) {
    if (cur_content_encoding_->encryption_algo() != ContentEncoding::kEncAlgoInvalid) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected multiple ContentEncAlgo.";
      return false;
    }

    // Accepts 0 to 5, so an explicit "not encrypted" is valid and counts as read.
    if (val < ContentEncoding::kEncAlgoNotEncrypted || val > ContentEncoding::kEncAlgoAes) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected ContentEncAlgo " << val << ".";
      return false;
    }

    cur_content_encoding_->set_encryption_algo(static_cast<ContentEncoding::EncryptionAlgo>(val));
    return true;
  }

  if (id == kWebMIdAESSettingsCipherMode) {
    if (cur_content_encoding_->cipher_mode() != ContentEncoding::kCipherModeInvalid) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected multiple AESSettingsCipherMode.";
      return false;
    }

    if (val != ContentEncoding::kCipherModeCtr) {
      MEDIA_LOG(ERROR, media_log_) << "Unexpected AESSettingsCipherMode " << val << ".";
      return false;
    }

    cur_content_encoding_->set_cipher_mode(static_cast<ContentEncoding::CipherMode>(val));
    return true;
  }

  // Other unsigned integers of the table (ContentCompAlgo, the signature
  // algorithms) are not supported.
  return false;
}

bool WebMContentEncodingsClient::OnBinary(int id, const uint8_t* data, int size) {
  DCHECK(cur_content_encoding_.get());
  DCHECK(data);

  if (id != kWebMIdContentEncKeyID)
    return false;

  // An empty ID can mean unread because the size check below refuses empty ones.
  if (!cur_content_encoding_->encryption_key_id().empty()) {
    MEDIA_LOG(ERROR, media_log_) << "Unexpected multiple ContentEncKeyID";
    return false;
  }

  if (size <= 0) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid ContentEncKeyID size: " << size;
    return false;
  }

  // Copies the bytes, so data need not outlive this call.
  cur_content_encoding_->SetEncryptionKeyId(data, size);
  return true;
}

}  // namespace media
