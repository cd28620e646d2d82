#include "url/url_canon_stdstring.h"

namespace url {

StdStringCanonOutput::StdStringCanonOutput(std::string* str) : str_(str) {
  cur_len_ = static_cast<int>(str_->size());
  buffer_len_ = cur_len_;
  buffer_ = str_->empty() ? nullptr : &(*str_)[0];
}

StdStringCanonOutput::~StdStringCanonOutput() {}

void StdStringCanonOutput::Complete() {
  str_->resize(cur_len_);
  buffer_len_ = cur_len_;
  buffer_ = str_->empty() ? nullptr : &(*str_)[0];
}

void StdStringCanonOutput::Resize(int sz) {
  str_->resize(sz);
  buffer_ = str_->empty() ? nullptr : &(*str_)[0];
  buffer_len_ = sz;
}

}  // namespace url
