#ifndef BASE_JSON_JSON_PARSER_H_
#define BASE_JSON_JSON_PARSER_H_

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/macros.h"
#include "base/strings/string_piece.h"
#include "base/values.h"

namespace base {
namespace internal {

// A single-pass recursive-descent JSON parser working directly on the input
// bytes. Besides RFC JSON it accepts comments, a leading UTF-8 byte-order
// mark and the escapes \x, \v and \/; nesting is limited to kStackMaxDepth.
// It never reads outside the input, whatever the input holds. On failure it
// records why and where (line and column).
//
// Every consume step starts on the first character of its construct and
// ends on its last; the caller steps forward before reading the next token.
class JSONParser {
 public:
  enum Options {
    // Accepts a ',' directly before a closing ']' or '}'.
    OPTION_ALLOW_TRAILING_COMMAS = 1 << 0,
    // Turns invalid characters inside strings into U+FFFD instead of failing.
    OPTION_REPLACE_INVALID_CHARACTERS = 1 << 2,
  };

  enum ParseError {
    PARSE_NO_ERROR = 0,
    PARSE_BAD_ESCAPE,
    PARSE_SYNTAX_ERROR,
    PARSE_UNEXPECTED_TOKEN,
    PARSE_TRAILING_COMMA,
    PARSE_TOO_DEEP,
    PARSE_DATA_AFTER_ROOT,
    PARSE_BAD_ENCODING,
    PARSE_UNQUOTED_KEY,
  };

  // Containers may nest up to this depth, exclusive.
  static const int kStackMaxDepth = 200;

  explicit JSONParser(int options);
  ~JSONParser();

  // Parses |input|, which must stay alive during the call. Returns null on
  // failure. The parser may be reused; each call resets its state.
  std::unique_ptr<Value> Parse(StringPiece input);

  // Why and where the last Parse failed; all 0 after success.
  ParseError error_code() const { return error_code_; }
  int error_line() const { return error_line_; }
  int error_column() const { return error_column_; }

 private:
  enum Token {
    T_OBJECT_BEGIN,           // {
    T_OBJECT_END,             // }
    T_ARRAY_BEGIN,            // [
    T_ARRAY_END,              // ]
    T_STRING,                 // "
    T_NUMBER,                 // - or a digit
    T_BOOL_TRUE,              // t
    T_BOOL_FALSE,             // f
    T_NULL,                   // n
    T_LIST_SEPARATOR,         // ,
    T_OBJECT_PAIR_SEPARATOR,  // :
    T_END_OF_INPUT,
    T_INVALID_TOKEN,
  };

  // A decoded string: a run of the input while the decoded text equals the
  // input bytes, and an owned copy from the first difference on.
  class StringBuilder {
   public:
    // |end| is the end of the input, which the string does not pass.
    StringBuilder(const char* pos, const char* end)
        : pos_(pos), end_(end), length_(0), converted_(false) {}

    // Appends |length| input bytes at |data| that decode to themselves.
    void AppendUnchanged(const char* data, size_t length) {
      if (converted_)
        string_.append(data, length);
      else
        length_ += length;
    }
    // Appends bytes that differ from the input; copies the run first.
    void Append(char c);
    void Append(const char* data, size_t length);
    void AppendCodePoint(uint32_t code_point);

    StringPiece AsStringPiece() const;
    bool converted() const { return converted_; }
    // The owned copy, moved out.
    std::string TakeString() { return std::move(string_); }
    // A string value of the text.
    std::unique_ptr<Value> TakeValue();

   private:
    void Convert();

    const char* pos_;
    const char* end_;
    size_t length_;
    bool converted_;
    std::string string_;
  };

  // Counts container nesting for as long as it lives.
  class StackMarker {
   public:
    explicit StackMarker(int* depth) : depth_(depth) { ++*depth_; }
    ~StackMarker() { --*depth_; }
    bool IsTooDeep() const { return *depth_ >= kStackMaxDepth; }

   private:
    int* const depth_;
    DISALLOW_COPY_AND_ASSIGN(StackMarker);
  };

  // The token each character starts.
  static const std::array<uint8_t, 256> kTokenOfChar;

  bool CanConsume(ptrdiff_t length) const { return end_pos_ - pos_ >= length; }
  void NextChar() { ++pos_; }
  int index() const { return static_cast<int>(pos_ - start_pos_); }

  // Skips white space and comments, then classifies the next character
  // without consuming it.
  Token GetNextToken() {
    // Most tokens follow without white space.
    if (CanConsume(1) && static_cast<uint8_t>(*pos_) > ' ' && *pos_ != '/')
      return static_cast<Token>(kTokenOfChar[static_cast<uint8_t>(*pos_)]);
    return GetNextTokenAfterSpace();
  }
  Token GetNextTokenAfterSpace();
  void EatWhitespaceAndComments();
  // Passes a '/' and the comment it starts; false when the '/' started none
  // and skipping should stop.
  bool EatComment();

  std::unique_ptr<Value> ParseToken(Token token);
  std::unique_ptr<Value> ConsumeDictionary();
  std::unique_ptr<Value> ConsumeList();
  std::unique_ptr<Value> ConsumeString();
  // Decodes into |out|, which starts after the opening quote.
  bool ConsumeStringRaw(StringBuilder* out);
  // On the first of four hexadecimal characters; ends on the last one read.
  bool DecodeUTF16(StringBuilder* dest);
  std::unique_ptr<Value> ConsumeNumber();
  // A run of digits; a run of more than one may not start with '0' unless
  // |allow_leading_zeros|. The digits are added to |digits|.
  struct Digits;
  bool ReadInt(bool allow_leading_zeros, Digits* digits);
  std::unique_ptr<Value> ConsumeLiteral();

  // Records the first error only; |column_adjust| makes the column point at
  // the offending character.
  void ReportError(ParseError code, int column_adjust);

  const int options_;

  const char* start_pos_;
  const char* pos_;
  const char* end_pos_;

  int stack_depth_;
  int line_number_;
  int index_last_line_;

  ParseError error_code_;
  int error_line_;
  int error_column_;

  // The children read so far by the containers being read, innermost last.
  // A container takes its own off the end when it closes, so it is built
  // at its final size in one go; kept between parses for their capacity.
  std::vector<std::unique_ptr<Value>> list_items_;
  std::vector<Value::DictStorage::PendingEntry> dict_entries_;
  // The keys of |dict_entries_| that differ from their text in the input,
  // each in a place of its own.
  std::vector<std::unique_ptr<std::string>> decoded_keys_;
  // The order that sorted the last object read out of order.
  std::vector<uint32_t> key_order_;

  DISALLOW_COPY_AND_ASSIGN(JSONParser);
};

}  // namespace internal
}  // namespace base

#endif  // BASE_JSON_JSON_PARSER_H_
