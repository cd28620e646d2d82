#include "base/json/json_parser.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "base/strings/string_number_conversions.h"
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

}  // namespace

// StringBuilder -------------------------------------------------------------

JSONParser::StringBuilder::StringBuilder(const char* pos)
    : pos_(pos), length_(0), converted_(false) {}

void JSONParser::StringBuilder::AppendUnchanged(const char* data, size_t length) {
  if (converted_) {
    string_.append(data, length);
  } else {
    DCHECK_EQ(pos_ + length_, data);
    length_ += length;
  }
}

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
  string_.assign(pos_, length_);
}

StringPiece JSONParser::StringBuilder::AsStringPiece() const {
  return converted_ ? StringPiece(string_) : StringPiece(pos_, length_);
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

JSONParser::Token JSONParser::GetNextToken() {
  EatWhitespaceAndComments();
  if (!CanConsume(1))
    return T_END_OF_INPUT;

  switch (*pos_) {
    case '{':
      return T_OBJECT_BEGIN;
    case '}':
      return T_OBJECT_END;
    case '[':
      return T_ARRAY_BEGIN;
    case ']':
      return T_ARRAY_END;
    case '"':
      return T_STRING;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
    case '-':
      return T_NUMBER;
    case 't':
      return T_BOOL_TRUE;
    case 'f':
      return T_BOOL_FALSE;
    case 'n':
      return T_NULL;
    case ',':
      return T_LIST_SEPARATOR;
    case ':':
      return T_OBJECT_PAIR_SEPARATOR;
    default:
      return T_INVALID_TOKEN;
  }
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

  std::unique_ptr<DictionaryValue> dict(new DictionaryValue);

  NextChar();
  Token token = GetNextToken();
  while (token != T_OBJECT_END) {
    if (token != T_STRING) {
      ReportError(PARSE_UNQUOTED_KEY, 1);
      return nullptr;
    }

    StringBuilder key(pos_);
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

    // A repeated key replaces the earlier value.
    dict->SetWithoutPathExpansion(key.AsStringPiece(), std::move(value));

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

  return dict;
}

std::unique_ptr<Value> JSONParser::ConsumeList() {
  StackMarker depth_check(&stack_depth_);
  if (depth_check.IsTooDeep()) {
    ReportError(PARSE_TOO_DEEP, 1);
    return nullptr;
  }

  std::unique_ptr<ListValue> list(new ListValue);

  NextChar();
  Token token = GetNextToken();
  while (token != T_ARRAY_END) {
    std::unique_ptr<Value> item = ParseToken(token);
    if (!item)
      return nullptr;

    list->Append(std::move(item));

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

  return list;
}

std::unique_ptr<Value> JSONParser::ConsumeString() {
  StringBuilder string(pos_);
  if (!ConsumeStringRaw(&string))
    return nullptr;
  return MakeUnique<Value>(string.AsStringPiece());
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
  StringBuilder string(pos_);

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

    if (c == '"') {
      *out = std::move(string);
      return true;  // on the closing quote
    }

    if (c != '\\') {
      // A run of plain ASCII, control characters included, is kept as is.
      const char* run_start = pos_;
      do {
        NextChar();
      } while (CanConsume(1) && static_cast<uint8_t>(*pos_) < 0x80 && *pos_ != '"' &&
               *pos_ != '\\');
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
        if (!HexStringToInt(StringPiece(pos_ + 1, 2), &hex_digit) ||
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
  if (!HexStringToInt(StringPiece(pos_, 4), &code_unit16_high))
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
  if (!HexStringToInt(StringPiece(pos_ + 6, 4), &code_unit16_low) ||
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

std::unique_ptr<Value> JSONParser::ConsumeNumber() {
  const char* num_start = pos_;

  if (*pos_ == '-')
    NextChar();

  if (!ReadInt(false)) {
    ReportError(PARSE_SYNTAX_ERROR, 1);
    return nullptr;
  }

  if (CanConsume(1) && *pos_ == '.') {
    NextChar();
    if (!ReadInt(true)) {
      ReportError(PARSE_SYNTAX_ERROR, 1);
      return nullptr;
    }
  }

  if (CanConsume(1) && (*pos_ == 'e' || *pos_ == 'E')) {
    NextChar();
    if (CanConsume(1) && (*pos_ == '-' || *pos_ == '+'))
      NextChar();
    if (!ReadInt(true)) {
      ReportError(PARSE_SYNTAX_ERROR, 1);
      return nullptr;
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

  const StringPiece num_string(num_start, static_cast<size_t>(exit_pos - num_start + 1));

  int num_int;
  if (StringToInt(num_string, &num_int))
    return MakeUnique<Value>(num_int);

  double num_double;
  if (StringToDouble(num_string.as_string(), &num_double) && std::isfinite(num_double))
    return MakeUnique<Value>(num_double);

  // Out of range: fails without an error code.
  return nullptr;
}

bool JSONParser::ReadInt(bool allow_leading_zeros) {
  const char* first = pos_;
  while (CanConsume(1) && IsAsciiDigit(*pos_))
    NextChar();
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
