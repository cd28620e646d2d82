#include "base/debug/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace base {
namespace debug {

namespace {

// Demangles the "(symbol+offset)" part of a backtrace_symbols line.
std::string DemangleLine(const char* line) {
  std::string text(line);
  size_t open = text.find('(');
  size_t plus = text.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
    return text;
  std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status == 0 && demangled) {
    text.replace(open + 1, mangled.size(), demangled);
  }
  free(demangled);
  return text;
}

}  // namespace

StackTrace::StackTrace() {
  int count = backtrace(trace_, kMaxTraces);
  count_ = count > 0 ? static_cast<size_t>(count) : 0;
}

StackTrace::StackTrace(const void* const* trace, size_t count) {
  count_ = std::min(count, static_cast<size_t>(kMaxTraces));
  if (count_)
    memcpy(trace_, trace, count_ * sizeof(trace_[0]));
}

StackTrace::~StackTrace() {}

const void* const* StackTrace::Addresses(size_t* count) const {
  *count = count_;
  return count_ ? trace_ : nullptr;
}

void StackTrace::Print() const {
  OutputToStream(&std::cerr);
}

void StackTrace::OutputToStream(std::ostream* os) const {
  char** symbols = backtrace_symbols(trace_, static_cast<int>(count_));
  for (size_t i = 0; i < count_; ++i) {
    *os << "\t#" << i << " ";
    if (symbols)
      *os << DemangleLine(symbols[i]);
    else
      *os << trace_[i];
    *os << "\n";
  }
  free(symbols);
}

std::string StackTrace::ToString() const {
  std::stringstream stream;
  OutputToStream(&stream);
  return stream.str();
}

}  // namespace debug
}  // namespace base
