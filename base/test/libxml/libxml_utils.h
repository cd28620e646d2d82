#ifndef BASE_TEST_LIBXML_LIBXML_UTILS_H_
#define BASE_TEST_LIBXML_LIBXML_UTILS_H_

#include <libxml/xmlreader.h>

#include <string>

// A libxml2 string as a standard string; null gives the empty string.
std::string XmlStringToStdString(const xmlChar* xmlstring);

// A thin wrapper over libxml2's text reader, walking a document node by node.
class XmlReader {
 public:
  XmlReader();
  ~XmlReader();

  // Reads from the bytes of `input`; true when the reader was created.
  bool Load(const std::string& input);

  // Moves to the next node; false at the end or on an error.
  bool Read() { return xmlTextReaderRead(reader_) == 1; }

  std::string NodeName() {
    return XmlStringToStdString(xmlTextReaderConstLocalName(reader_));
  }

  // The value of attribute `name` of the current node; false when absent.
  bool NodeAttribute(const char* name, std::string* out);

  bool IsClosingElement();

  // Reads the text inside the current element into `content` and moves past
  // its end.
  bool ReadElementContent(std::string* content);

  // Moves to the next element start (true) or stops at an element end
  // (false) without moving past it.
  bool SkipToElement();

 private:
  xmlTextReaderPtr reader_;

  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;
};

#endif  // BASE_TEST_LIBXML_LIBXML_UTILS_H_
