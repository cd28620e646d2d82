#include "base/json/json_parser.h"

#include <float.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/third_party/icu/icu_utf.h"
#include "base/values.h"

namespace base {
namespace internal {

namespace {

const uint32_t kUnicodeReplacementPoint = 0xFFFD;

inline bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// The first byte in [p, end) that a string cannot take over unexamined: a
// quote, a backslash or the start of a multi-byte character.
inline const char* SkipPlainASCII(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i special =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash));
    // The high bits of the bytes themselves mark non-ASCII ones.
    const int mask = _mm_movemask_epi8(_mm_or_si128(special, bytes));
    if (mask)
      return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && static_cast<uint8_t>(*p) < 0x80 && *p != '"' && *p != '\\')
    ++p;
  return p;
}

// HexStringToInt, taking plain hexadecimal digits directly.
bool HexDigitsToInt(const char* text, size_t length, int* out) {
  int value = 0;
  for (size_t i = 0; i < length; ++i) {
    const int digit = HexDigitToInt(text[i]);
    if (digit < 0)
      return HexStringToInt(StringPiece(text, length), out);  // signs, "0x", errors
    value = value * 16 + digit;
  }
  *out = value;
  return true;
}

const uint64_t kPowersOfTen64[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// How many of the eight bytes of |chunk| (the first in the lowest byte) are
// digits before the first one that is not.
inline int LeadingDigits(uint64_t chunk) {
  const uint64_t values = chunk ^ 0x3030303030303030;  // digits become 0 to 9
  // A byte's high bit marks a non-digit. A carry out of a byte can only
  // disturb the bytes after it, which follow a non-digit already.
  const uint64_t non_digits = ((values + 0x7676767676767676) | values) & 0x8080808080808080;
  return non_digits ? __builtin_ctzll(non_digits) / 8 : 8;
}

// The value of the first |length| (1 to 8) bytes of |chunk|, all digits.
inline uint64_t DigitsValue(uint64_t chunk, int length) {
  // The digits at the top, zeros below them: an eight-digit number.
  uint64_t values = (chunk ^ 0x3030303030303030) << (8 * (8 - length));
  values = values * 10 + (values >> 8);  // pairs of digits in 16 bits
  return (((values & 0x000000FF000000FF) * 0x000F424000000064) +
          (((values >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >>
         32;
}

// The powers of ten that doubles hold exactly.
const double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double |mantissa| x 10^|exponent| when one exact operation gives it
// correctly rounded (an integer up to 2^53 times or divided by an exact
// power of ten), and so the double StringToDouble reads too.
bool ExactDouble(uint64_t mantissa, int exponent, bool negative, double* out) {
#if FLT_EVAL_METHOD == 0
  if (mantissa > (uint64_t{1} << 53) || exponent < -22 || exponent > 22)
    return false;
  double value = static_cast<double>(mantissa);
  if (exponent < 0)
    value /= kExactPowersOfTen[-exponent];
  else
    value *= kExactPowersOfTen[exponent];
  *out = negative ? -value : value;
  return true;
#else
  return false;
#endif
}

}  // namespace

// StringBuilder -------------------------------------------------------------

void JSONParser::StringBuilder::Append(char c) {
  Convert();
  string_.push_back(c);
}

void JSONParser::StringBuilder::Append(const char* data, size_t length) {
  Convert();
  string_.append(data, length);
}

void JSONParser::StringBuilder::AppendCodePoint(uint32_t code_point) {
  Convert();
  if (code_point < 0x80)
    string_.push_back(static_cast<char>(code_point));
  else
    WriteUnicodeCharacter(code_point, &string_);
}

void JSONParser::StringBuilder::Convert() {
  if (converted_)
    return;
  converted_ = true;
  // The rest of the string decodes to at most its own length (replacement
  // characters aside): room for it spares regrowing.
  const char* const rest = pos_ + length_;
  const char* close = rest;
  while ((close = SkipPlainASCII(close, end_)) < end_ && *close != '"')
    close += *close == '\\' ? 2 : 1;
  string_.reserve(length_ + static_cast<size_t>(std::min(close, end_) - rest));
  string_.assign(pos_, length_);
}

StringPiece JSONParser::StringBuilder::AsStringPiece() const {
  return converted_ ? StringPiece(string_) : StringPiece(pos_, length_);
}

std::unique_ptr<Value> JSONParser::StringBuilder::TakeValue() {
  // The parser has checked every character already.
  if (converted_)
    return std::unique_ptr<Value>(new Value(Value::ValidUTF8(), std::move(string_)));
  return std::unique_ptr<Value>(new Value(Value::ValidUTF8(), StringPiece(pos_, length_)));
}

// JSONParser ----------------------------------------------------------------

JSONParser::JSONParser(int options)
    : options_(options),
      start_pos_(nullptr),
      pos_(nullptr),
      end_pos_(nullptr),
      stack_depth_(0),
      line_number_(0),
      index_last_line_(0),
      error_code_(PARSE_NO_ERROR),
      error_line_(0),
      error_column_(0) {}

JSONParser::~JSONParser() {}

std::unique_ptr<Value> JSONParser::Parse(StringPiece input) {
  start_pos_ = input.data();
  pos_ = start_pos_;
  end_pos_ = start_pos_ + input.length();
  stack_depth_ = 0;
  line_number_ = 1;
  index_last_line_ = 0;
  error_code_ = PARSE_NO_ERROR;
  error_line_ = 0;
  error_column_ = 0;

  // A UTF-8 byte-order mark is skipped.
  if (CanConsume(3) && static_cast<uint8_t>(pos_[0]) == 0xEF &&
      static_cast<uint8_t>(pos_[1]) == 0xBB && static_cast<uint8_t>(pos_[2]) == 0xBF) {
    pos_ += 3;
  }

  std::unique_ptr<Value> root = ParseToken(GetNextToken());
  // A failure leaves the partial children behind.
  list_items_.clear();
  dict_entries_.clear();
  decoded_keys_.clear();
  if (!root)
    return nullptr;

  // One stray character after the root is tolerated; more is not.
  NextChar();
  EatWhitespaceAndComments();
  if (CanConsume(1)) {
    NextChar();
    EatWhitespaceAndComments();
    if (CanConsume(1)) {
      ReportError(PARSE_DATA_AFTER_ROOT, 1);
      return nullptr;
    }
  }

  return root;
}

// static
const std::array<uint8_t, 256> JSONParser::kTokenOfChar = [] {
  std::array<uint8_t, 256> table = {};
  for (uint8_t& token : table)
    token = T_INVALID_TOKEN;
  table[static_cast<uint8_t>('{')] = T_OBJECT_BEGIN;
  table[static_cast<uint8_t>('}')] = T_OBJECT_END;
  table[static_cast<uint8_t>('[')] = T_ARRAY_BEGIN;
  table[static_cast<uint8_t>(']')] = T_ARRAY_END;
  table[static_cast<uint8_t>('"')] = T_STRING;
  table[static_cast<uint8_t>('-')] = T_NUMBER;
  for (char digit = '0'; digit <= '9'; ++digit)
    table[static_cast<uint8_t>(digit)] = T_NUMBER;
  table[static_cast<uint8_t>('t')] = T_BOOL_TRUE;
  table[static_cast<uint8_t>('f')] = T_BOOL_FALSE;
  table[static_cast<uint8_t>('n')] = T_NULL;
  table[static_cast<uint8_t>(',')] = T_LIST_SEPARATOR;
  table[static_cast<uint8_t>(':')] = T_OBJECT_PAIR_SEPARATOR;
  return table;
}();

JSONParser::Token JSONParser::GetNextTokenAfterSpace() {
  EatWhitespaceAndComments();
  if (!CanConsume(1))
    return T_END_OF_INPUT;
  return static_cast<Token>(kTokenOfChar[static_cast<uint8_t>(*pos_)]);
}

void JSONParser::EatWhitespaceAndComments() {
  while (CanConsume(1)) {
    switch (*pos_) {
      case '\r':
      case '\n':
        index_last_line_ = index();
        // "\r\n" is one line break.
        if (!(*pos_ == '\n' && pos_ > start_pos_ && pos_[-1] == '\r'))
          ++line_number_;
        NextChar();
        break;
      case ' ':
      case '\t':
        NextChar();
        break;
      case '/':
        if (!EatComment())
          return;
        break;
      default:
        return;
    }
  }
}

bool JSONParser::EatComment() {
  NextChar();  // the '/'
  if (!CanConsume(1))
    return false;

  if (*pos_ == '/') {
    // A line comment; the line break is left to the caller.
    NextChar();
    while (CanConsume(1) && *pos_ != '\n' && *pos_ != '\r')
      NextChar();
    return true;
  }

  if (*pos_ == '*') {
    // A block comment; its closing '*' must follow the opening one.
    NextChar();
    while (CanConsume(2)) {
      if (pos_[0] == '*' && pos_[1] == '/') {
        pos_ += 2;
        return true;
      }
      NextChar();
    }
    pos_ = end_pos_;  // unterminated: runs to the end
    return true;
  }

  // A lone '/': passed over, and the next character is the token.
  return false;
}

std::unique_ptr<Value> JSONParser::ParseToken(Token token) {
  switch (token) {
    case T_OBJECT_BEGIN:
      return ConsumeDictionary();
    case T_ARRAY_BEGIN:
      return ConsumeList();
    case T_STRING:
      return ConsumeString();
    case T_NUMBER:
      return ConsumeNumber();
    case T_BOOL_TRUE:
    case T_BOOL_FALSE:
    case T_NULL:
      return ConsumeLiteral();
    default:
      ReportError(PARSE_UNEXPECTED_TOKEN, 1);
      return nullptr;
  }
}

std::unique_ptr<Value> JSONParser::ConsumeDictionary() {
  StackMarker depth_check(&stack_depth_);
  if (depth_check.IsTooDeep()) {
    ReportError(PARSE_TOO_DEEP, 1);
    return nullptr;
  }

  const size_t first_entry = dict_entries_.size();
  const size_t first_decoded_key = decoded_keys_.size();

  NextChar();
  Token token = GetNextToken();
  while (token != T_OBJECT_END) {
    if (token != T_STRING) {
      ReportError(PARSE_UNQUOTED_KEY, 1);
      return nullptr;
    }

    StringBuilder key(pos_ + 1, end_pos_);
    if (!ConsumeStringRaw(&key))
      return nullptr;

    NextChar();
    token = GetNextToken();
    if (token != T_OBJECT_PAIR_SEPARATOR) {
      ReportError(PARSE_SYNTAX_ERROR, 1);
      return nullptr;
    }

    NextChar();
    std::unique_ptr<Value> value = ParseToken(GetNextToken());
    if (!value)
      return nullptr;

    StringPiece key_text = key.AsStringPiece();
    if (key.converted()) {
      decoded_keys_.push_back(std::make_unique<std::string>(key.TakeString()));
      key_text = *decoded_keys_.back();
    }
    dict_entries_.push_back({key_text, std::move(value)});

    NextChar();
    token = GetNextToken();
    if (token == T_LIST_SEPARATOR) {
      NextChar();
      token = GetNextToken();
      if (token == T_OBJECT_END && !(options_ & OPTION_ALLOW_TRAILING_COMMAS)) {
        ReportError(PARSE_TRAILING_COMMA, 1);
        return nullptr;
      }
    } else if (token != T_OBJECT_END) {
      ReportError(PARSE_SYNTAX_ERROR, 0);
      return nullptr;
    }
  }

  // A repeated key replaces the earlier value.
  std::unique_ptr<DictionaryValue> dict(new DictionaryValue);
  dict->dict_ptr_->AssignFrom(dict_entries_.data() + first_entry,
                              dict_entries_.data() + dict_entries_.size(), &key_order_);
  dict_entries_.erase(dict_entries_.begin() + static_cast<ptrdiff_t>(first_entry),
                      dict_entries_.end());
  decoded_keys_.erase(decoded_keys_.begin() + static_cast<ptrdiff_t>(first_decoded_key),
                      decoded_keys_.end());
  return dict;
}

std::unique_ptr<Value> JSONParser::ConsumeList() {
  StackMarker depth_check(&stack_depth_);
  if (depth_check.IsTooDeep()) {
    ReportError(PARSE_TOO_DEEP, 1);
    return nullptr;
  }

  const size_t first_item = list_items_.size();

  NextChar();
  Token token = GetNextToken();
  while (token != T_ARRAY_END) {
    std::unique_ptr<Value> item = ParseToken(token);
    if (!item)
      return nullptr;

    list_items_.push_back(std::move(item));

    NextChar();
    token = GetNextToken();
    if (token == T_LIST_SEPARATOR) {
      NextChar();
      token = GetNextToken();
      if (token == T_ARRAY_END && !(options_ & OPTION_ALLOW_TRAILING_COMMAS)) {
        ReportError(PARSE_TRAILING_COMMA, 1);
        return nullptr;
      }
    } else if (token != T_ARRAY_END) {
      ReportError(PARSE_SYNTAX_ERROR, 1);
      return nullptr;
    }
  }

  std::unique_ptr<ListValue> list(new ListValue);
  auto first = list_items_.begin() + static_cast<ptrdiff_t>(first_item);
  list->list_.assign(std::make_move_iterator(first), std::make_move_iterator(list_items_.end()));
  list_items_.erase(first, list_items_.end());
  return list;
}

std::unique_ptr<Value> JSONParser::ConsumeString() {
  StringBuilder string(pos_ + 1, end_pos_);
  if (!ConsumeStringRaw(&string))
    return nullptr;
  return string.TakeValue();
}

bool JSONParser::ConsumeStringRaw(StringBuilder* out) {
  if (!CanConsume(1) || *pos_ != '"') {
    ReportError(PARSE_UNEXPECTED_TOKEN, 1);
    return false;
  }
  if (!CanConsume(2)) {
    ReportError(PARSE_SYNTAX_ERROR, 1);
    return false;
  }

  NextChar();
  StringBuilder& string = *out;

  while (CanConsume(1)) {
    const uint8_t c = static_cast<uint8_t>(*pos_);

    if (c >= 0x80) {
      // Decode one character, reading no further than the input allows.
      const int32_t length = static_cast<int32_t>(std::min<ptrdiff_t>(end_pos_ - pos_, 8));
      int32_t consumed = 0;
      const base_icu::UChar32 code_point =
          base_icu::CBU8_NEXT(reinterpret_cast<const uint8_t*>(pos_), &consumed, length);
      if (code_point < 0 || !IsValidCharacter(static_cast<uint32_t>(code_point))) {
        if (!(options_ & OPTION_REPLACE_INVALID_CHARACTERS)) {
          ReportError(PARSE_BAD_ENCODING, 1);
          return false;
        }
        string.AppendCodePoint(kUnicodeReplacementPoint);
      } else {
        // Well-formed: the decoded text is the input's own bytes.
        string.AppendUnchanged(pos_, static_cast<size_t>(consumed));
      }
      pos_ += consumed;
      continue;
    }

    if (c == '"')
      return true;  // on the closing quote

    if (c != '\\') {
      // A run of plain ASCII, control characters included, is kept as is.
      const char* run_start = pos_;
      pos_ = SkipPlainASCII(pos_ + 1, end_pos_);
      string.AppendUnchanged(run_start, static_cast<size_t>(pos_ - run_start));
      continue;
    }

    // An escape sequence.
    NextChar();
    if (!CanConsume(1)) {
      ReportError(PARSE_BAD_ESCAPE, 0);
      return false;
    }

    switch (*pos_) {
      case 'x': {
        // \xXX: one character from two hexadecimal digits.
        if (!CanConsume(3)) {
          ReportError(PARSE_BAD_ESCAPE, 1);
          return false;
        }
        int hex_digit = 0;
        if (!HexDigitsToInt(pos_ + 1, 2, &hex_digit) ||
            !IsValidCharacter(static_cast<uint32_t>(hex_digit))) {
          ReportError(PARSE_BAD_ESCAPE, -1);
          return false;
        }
        pos_ += 2;
        string.AppendCodePoint(static_cast<uint32_t>(hex_digit));
        break;
      }
      case 'u': {
        // \uXXXX, or a surrogate pair of them.
        if (!CanConsume(5)) {
          ReportError(PARSE_BAD_ESCAPE, 1);
          return false;
        }
        NextChar();
        if (!DecodeUTF16(&string)) {
          ReportError(PARSE_BAD_ESCAPE, -1);
          return false;
        }
        break;
      }
      case '"':
        string.Append('"');
        break;
      case '\\':
        string.Append('\\');
        break;
      case '/':
        string.Append('/');
        break;
      case 'b':
        string.Append('\b');
        break;
      case 'f':
        string.Append('\f');
        break;
      case 'n':
        string.Append('\n');
        break;
      case 'r':
        string.Append('\r');
        break;
      case 't':
        string.Append('\t');
        break;
      case 'v':
        string.Append('\v');
        break;
      default:
        ReportError(PARSE_BAD_ESCAPE, 0);
        return false;
    }
    NextChar();  // past the escape's last character
  }

  ReportError(PARSE_SYNTAX_ERROR, 0);  // no closing quote
  return false;
}

bool JSONParser::DecodeUTF16(StringBuilder* dest) {
  int code_unit16_high = 0;
  if (!HexDigitsToInt(pos_, 4, &code_unit16_high))
    return false;

  const uint32_t high = static_cast<uint32_t>(code_unit16_high);
  if (!base_icu::CBU16_IS_SURROGATE(code_unit16_high)) {
    if (!IsValidCharacter(high))
      return false;
    pos_ += 3;
    dest->AppendCodePoint(high);
    return true;
  }

  // A low surrogate alone is invalid.
  if (!base_icu::CBU16_IS_LEAD(code_unit16_high))
    return false;

  // The low half must follow as \uXXXX.
  if (!CanConsume(10) || pos_[4] != '\\' || pos_[5] != 'u')
    return false;

  int code_unit16_low = 0;
  if (!HexDigitsToInt(pos_ + 6, 4, &code_unit16_low) ||
      !base_icu::CBU16_IS_TRAIL(code_unit16_low)) {
    return false;
  }

  const uint32_t code_point = static_cast<uint32_t>(
      base_icu::CBU16_GET_SUPPLEMENTARY(code_unit16_high, code_unit16_low));
  if (!IsValidCharacter(code_point))
    return false;

  pos_ += 9;
  dest->AppendCodePoint(code_point);
  return true;
}

// The digits of a number as it is read.
struct JSONParser::Digits {
  // The digits read, as long as there are at most 19 of them, which always
  // fit.
  uint64_t value = 0;
  int count = 0;
  bool fits() const { return count <= 19; }
};
std::unique_ptr<Value> JSONParser::ConsumeNumber() {
  const char* num_start = pos_;

  const bool negative = *pos_ == '-';
  if (negative)
    NextChar();

  Digits mantissa;
  if (!ReadInt(false, &mantissa)) {
    ReportError(PARSE_SYNTAX_ERROR, 1);
    return nullptr;
  }
  const ptrdiff_t integer_length = pos_ - num_start - negative;

  bool integral = true;
  int exponent = 0;
  if (CanConsume(1) && *pos_ == '.') {
    integral = false;
    NextChar();
    const char* fraction_start = pos_;
    if (!ReadInt(true, &mantissa)) {
      ReportError(PARSE_SYNTAX_ERROR, 1);
      return nullptr;
    }
    exponent = -static_cast<int>(std::min<ptrdiff_t>(pos_ - fraction_start, 1000));
  }

  Digits written_exponent;
  if (CanConsume(1) && (*pos_ == 'e' || *pos_ == 'E')) {
    integral = false;
    NextChar();
    bool exponent_negative = false;
    if (CanConsume(1) && (*pos_ == '-' || *pos_ == '+')) {
      exponent_negative = *pos_ == '-';
      NextChar();
    }
    if (!ReadInt(true, &written_exponent)) {
      ReportError(PARSE_SYNTAX_ERROR, 1);
      return nullptr;
    }
    if (written_exponent.count <= 4) {
      const int value = static_cast<int>(written_exponent.value);
      exponent += exponent_negative ? -value : value;
    }
  }

  // The number's last character; the lookahead below must not count line
  // breaks twice, so its effect on the line state is undone too.
  const char* exit_pos = pos_ - 1;
  const int saved_line_number = line_number_;
  const int saved_index_last_line = index_last_line_;

  switch (GetNextToken()) {
    case T_OBJECT_END:
    case T_ARRAY_END:
    case T_LIST_SEPARATOR:
    case T_END_OF_INPUT:
      break;
    default:
      ReportError(PARSE_SYNTAX_ERROR, 1);
      return nullptr;
  }

  pos_ = exit_pos;
  line_number_ = saved_line_number;
  index_last_line_ = saved_index_last_line;

  // Up to nine digits always make an int; the digits read give the value
  // directly where the conversions below would give it too.
  if (integral && integer_length <= 9) {
    const int magnitude = static_cast<int>(mantissa.value);
    return MakeUnique<Value>(negative ? -magnitude : magnitude);
  }
  const StringPiece num_string(num_start, static_cast<size_t>(exit_pos - num_start + 1));
  int num_int;
  if (integral && StringToInt(num_string, &num_int))
    return MakeUnique<Value>(num_int);

  double num_double;
  if (mantissa.fits() && written_exponent.count <= 4 &&
      ExactDouble(mantissa.value, exponent, negative, &num_double)) {
    return MakeUnique<Value>(num_double);
  }
  if (StringToDouble(num_string.as_string(), &num_double) && std::isfinite(num_double))
    return MakeUnique<Value>(num_double);

  // Out of range: fails without an error code.
  return nullptr;
}

bool JSONParser::ReadInt(bool allow_leading_zeros, Digits* digits) {
  const char* first = pos_;
  uint64_t value = digits->value;
  bool in_run = true;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Eight bytes at a time: how many of them continue the run, and their
  // value, without a branch per digit.
  while (in_run && CanConsume(8)) {
    uint64_t chunk;
    memcpy(&chunk, pos_, sizeof(chunk));
    const int length = LeadingDigits(chunk);
    if (length) {
      value = value * kPowersOfTen64[length] + DigitsValue(chunk, length);
      pos_ += length;
    }
    in_run = length == 8;
  }
#endif
  while (in_run && CanConsume(1) && IsAsciiDigit(*pos_)) {
    value = value * 10 + static_cast<uint64_t>(*pos_ - '0');
    NextChar();
  }
  digits->value = value;
  digits->count += static_cast<int>(std::min<ptrdiff_t>(pos_ - first, 1000));
  const ptrdiff_t length = pos_ - first;
  if (length == 0)
    return false;
  if (!allow_leading_zeros && length > 1 && *first == '0')
    return false;
  return true;
}

std::unique_ptr<Value> JSONParser::ConsumeLiteral() {
  static const struct {
    char first;
    const char* word;
    size_t length;
  } kLiterals[] = {{'t', "true", 4}, {'f', "false", 5}, {'n', "null", 4}};

  for (const auto& literal : kLiterals) {
    if (*pos_ != literal.first)
      continue;
    if (!CanConsume(static_cast<ptrdiff_t>(literal.length)) ||
        memcmp(pos_, literal.word, literal.length) != 0) {
      ReportError(PARSE_SYNTAX_ERROR, 1);
      return nullptr;
    }
    pos_ += literal.length - 1;  // on the last letter
    if (literal.first == 'n')
      return Value::CreateNullValue();
    return MakeUnique<Value>(literal.first == 't');
  }

  ReportError(PARSE_UNEXPECTED_TOKEN, 1);
  return nullptr;
}

void JSONParser::ReportError(ParseError code, int column_adjust) {
  if (error_code_ != PARSE_NO_ERROR)
    return;
  error_code_ = code;
  error_line_ = line_number_;
  error_column_ = index() - index_last_line_ + column_adjust;
}

}  // namespace internal
}  // namespace base
