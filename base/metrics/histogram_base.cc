#include "base/metrics/histogram_base.h"

#include <math.h>

#include "base/logging.h"
#include "base/metrics/statistics_recorder.h"
#include "base/strings/stringprintf.h"

namespace base {

std::string HistogramTypeToString(HistogramType type) {
  switch (type) {
    case HISTOGRAM:
      return "HISTOGRAM";
    case LINEAR_HISTOGRAM:
      return "LINEAR_HISTOGRAM";
    case BOOLEAN_HISTOGRAM:
      return "BOOLEAN_HISTOGRAM";
    case CUSTOM_HISTOGRAM:
      return "CUSTOM_HISTOGRAM";
    case SPARSE_HISTOGRAM:
      return "SPARSE_HISTOGRAM";
  }
  CHECK(false);
  return "UNKNOWN";
}

const HistogramBase::Sample HistogramBase::kSampleType_MAX = 2147483647;
HistogramBase* HistogramBase::report_histogram_ = nullptr;

HistogramBase::HistogramBase(const std::string& name) : histogram_name_(name), flags_(kNoFlags) {}

HistogramBase::~HistogramBase() {}

void HistogramBase::CheckName(const StringPiece& name) const {
  CHECK_EQ(histogram_name(), name.as_string());
}

void HistogramBase::AddTime(const TimeDelta& time) {
  Add(static_cast<Sample>(time.InMilliseconds()));
}

void HistogramBase::AddBoolean(bool value) {
  Add(value ? 1 : 0);
}

uint32_t HistogramBase::FindCorruption(const HistogramSamples& /*samples*/) const {
  return kNoInconsistencies;
}

// static
void HistogramBase::ReportHistogramActivity(const HistogramBase& histogram,
                                            ReportActivity activity) {
  if (!report_histogram_)
    return;
  const int32_t flags = histogram.flags_;
  if (activity == HISTOGRAM_LOOKUP) {
    report_histogram_->Add(2);
    return;
  }
  report_histogram_->Add(1);
  int type_report;
  switch (histogram.GetHistogramType()) {
    case HISTOGRAM:
    case LINEAR_HISTOGRAM:
    case BOOLEAN_HISTOGRAM:
    case CUSTOM_HISTOGRAM:
    case SPARSE_HISTOGRAM:
      type_report = 3 + histogram.GetHistogramType();
      break;
    default:
      type_report = 11;
      break;
  }
  report_histogram_->Add(type_report);
  if (flags & kFlagPersistent)
    report_histogram_->Add(10);
  if ((flags & (kFlagUma | kFlagUmaStability)) == (kFlagUma | kFlagUmaStability))
    report_histogram_->Add(9);
  else if (flags & kFlagUma)
    report_histogram_->Add(8);
}

void HistogramBase::FindAndRunCallback(Sample sample) const {
  if ((flags() & kFlagCallbackExists) == 0)
    return;
  StatisticsRecorder::OnSampleCallback cb = StatisticsRecorder::FindCallback(histogram_name());
  if (!cb.is_null())
    cb.Run(sample);
}

void HistogramBase::WriteAsciiBucketGraph(double current_size,
                                          double max_size,
                                          std::string* output) const {
  const int k_line_length = 72;
  int x_count = static_cast<int>(k_line_length * current_size / max_size + 0.5);
  int x_remainder = k_line_length - x_count;
  while (0 < x_count--)
    output->append("-");
  output->append("O");
  while (0 < x_remainder--)
    output->append(" ");
}

const std::string HistogramBase::GetSimpleAsciiBucketRange(Sample sample) const {
  return StringPrintf("%d", sample);
}

void HistogramBase::WriteAsciiBucketValue(Count current,
                                          double scaled_sum,
                                          std::string* output) const {
  StringAppendF(output, " (%d = %3.1f%%)", current, current / scaled_sum);
}

}  // namespace base
