#ifndef MEDIA_FORMATS_WEBM_WEBM_PARSER_H_
#define MEDIA_FORMATS_WEBM_WEBM_PARSER_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/macros.h"

namespace media {

// What a WebMListParser reports to. Each list's children go to the client
// returned by OnListStart for that list; a null or false result fails the
// parse. The defaults refuse every element.
class WebMParserClient {
 public:
  virtual WebMParserClient* OnListStart(int id);
  virtual bool OnListEnd(int id);
  virtual bool OnUInt(int id, int64_t val);
  virtual bool OnFloat(int id, double val);
  virtual bool OnBinary(int id, const uint8_t* data, int size);
  virtual bool OnString(int id, const std::string& str);

  virtual ~WebMParserClient();

 protected:
  WebMParserClient();

 private:
  DISALLOW_COPY_AND_ASSIGN(WebMParserClient);
};

struct ListElementInfo;

// Parses one list (master) element and everything inside it, fed in pieces
// of any size. The children each list may hold come from the Matroska
// element table. A list of unknown size (only a Segment or a Cluster may
// have one) ends before the first element that cannot be its child. In a
// list of known size, an element whose ID no list of the table names is
// skipped whole when its size is known and within the list; any other
// element the list may not hold is an error.
class WebMListParser {
 public:
  // |id| must be a list of the element table.
  WebMListParser(int id, WebMParserClient* client);
  ~WebMListParser();

  // Back to waiting for the list's header.
  void Reset();

  // Returns the bytes consumed (whole elements and list headers), 0 when
  // more are needed first, or -1 on error. After an error or the end of
  // the list every call returns -1 until Reset().
  int Parse(const uint8_t* buf, int size);

  bool IsParsingComplete() const;

 private:
  enum State {
    NEED_LIST_HEADER,
    INSIDE_LIST,
    DONE_PARSING_LIST,
    PARSE_ERROR,
  };

  struct ListState {
    int id_;
    int64_t size_;  // kWebMUnknownSize when unknown.
    int64_t bytes_parsed_;
    const ListElementInfo* element_info_;
    WebMParserClient* client_;         // Gets the children.
    WebMParserClient* parent_client_;  // Got OnListStart; gets OnListEnd.
  };

  void ChangeState(State new_state);

  // Parses the element whose header (|header_size| bytes, |id|,
  // |element_size|) starts the input; |data| holds |size| bytes after the
  // header. Returns the bytes consumed, 0 for more, -1 on error.
  int ParseListElement(int header_size, int id, int64_t element_size, const uint8_t* data,
                       int size);

  bool OnListStart(int id, int64_t size);

  // Counts |n| bytes consumed inside every open list and ends the lists that
  // are now complete.
  bool Consumed(int64_t n);

  bool EndTopList();

  State state_;
  const int root_id_;
  const int root_level_;
  WebMParserClient* const root_client_;
  std::vector<ListState> list_state_stack_;
  bool unknown_id_logged_ = false;  // Once per parser, not per Reset().

  DISALLOW_COPY_AND_ASSIGN(WebMListParser);
};

// Reads one element header: returns its length, 0 when |size| is 0 or the
// header is cut short, -1 when the ID (at most 4 bytes) or the size (at most
// 8 bytes) has no length marker. The ID keeps its marker bits; an all-ones
// ID is kWebMReservedId and an all-ones size kWebMUnknownSize.
int WebMParseElementHeader(const uint8_t* buf, int size, int* id, int64_t* element_size);

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_PARSER_H_
