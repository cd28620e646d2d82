/*
 * Serves a picture at a requested scale from a cache shared by the copies of an ImageSkia. Lookups
 * go through FindRepresentation, which searches the held reps, asks the source for a missing
 * scale, stores the answer and searches again. The process-wide list of supported scales decides
 * which scale such a source is asked for; others are resampled from it. A null image has no
 * storage, and its getters answer with zero, empty or null values.
 */
#include "ui/gfx/image/image_skia.h"

#include <cmath>
#include <limits>
#include <memory>

#include "base/logging.h"
#include "base/threading/thread_checker.h"
#include "skia/ext/image_operations.h"
#include "ui/gfx/image/image_skia_source.h"

namespace gfx {

namespace {

// Null when no scales are set. Must be ascending: FindRepresentation takes back() as the largest
// and otherwise the first close match.
std::vector<float>* g_supported_scales = nullptr;

// Never deleted, so references and bitmap pointers into it stay valid until exit.
const ImageSkiaRep& NullImageRep() {
  static const ImageSkiaRep* null_rep = new ImageSkiaRep();
  return *null_rep;
}

// |rep| resampled to |target_scale|; a null rep or one already at that
// scale is returned as it is.
ImageSkiaRep ScaleImageSkiaRep(const ImageSkiaRep& rep, float target_scale) {
  if (rep.is_null() || rep.scale() == target_scale)
    return rep;
  // Rounds up: 101x50 pixels at scale 2 become 76x38 at 1.5.
  Size scaled = ScaleToCeiledSize(rep.pixel_size(), target_scale / rep.scale());
  return ImageSkiaRep(
      skia::ImageOperations::Resize(rep.sk_bitmap(),
                                    skia::ImageOperations::RESIZE_LANCZOS3,
                                    scaled.width(), scaled.height()),
      target_scale);
}

}  // namespace

namespace internal {

// The shared state of the copies of one ImageSkia. Bound to the first
// thread that checks it.
class ImageSkiaStorage : public base::RefCountedThreadSafe<ImageSkiaStorage> {
 public:
  ImageSkiaStorage(ImageSkiaSource* source, const Size& size)
      : source_(source), size_(size), read_only_(false) {
    // Lets an image be built on one thread and then used on another.
    thread_checker_.DetachFromThread();
  }

  const Size& size() const { return size_; }
  bool has_source() const { return source_ != nullptr; }
  bool read_only() const { return read_only_; }
  std::vector<ImageSkiaRep>& image_reps() { return image_reps_; }

  bool CanRead() const {
    if (read_only_ && !source_)
      return true;
    return thread_checker_.CalledOnValidThread();
  }

  // The representation for |scale|, or the closest one held when
  // |fetch_new_image| is false or there is no source; image_reps_.end()
  // when there is none.
  std::vector<ImageSkiaRep>::iterator FindRepresentation(float scale,
                                                         bool fetch_new_image);

 private:
  friend class base::RefCountedThreadSafe<ImageSkiaStorage>;

  virtual ~ImageSkiaStorage() {
    // The last reference may go on any thread.
    thread_checker_.DetachFromThread();
  }

  base::ThreadChecker thread_checker_;
  std::vector<ImageSkiaRep> image_reps_;
  std::unique_ptr<ImageSkiaSource> source_;
  Size size_;
  bool read_only_;

  DISALLOW_COPY_AND_ASSIGN(ImageSkiaStorage);
};

std::vector<ImageSkiaRep>::iterator ImageSkiaStorage::FindRepresentation(
    float scale, bool fetch_new_image) {
  auto closest_iter = image_reps_.end();
  auto exact_iter = image_reps_.end();
  float smallest_diff = std::numeric_limits<float>::max();
  for (auto it = image_reps_.begin(); it < image_reps_.end(); ++it) {
    if (it->scale() == scale) {
      // A null rep records that this scale was asked for and not drawn.
      fetch_new_image = false;
      // Keep looking for a drawn rep; failing that, the closest one is returned.
      if (it->is_null())
        continue;
      exact_iter = it;
      break;
    }
    float diff = std::abs(it->scale() - scale);
    // On a tie the rep added first wins.
    if (diff < smallest_diff && !it->is_null()) {
      closest_iter = it;
      smallest_diff = diff;
    }
  }
  if (exact_iter != image_reps_.end())
    return exact_iter;

  if (!fetch_new_image || !source_)
    return closest_iter;

  CHECK(thread_checker_.CalledOnValidThread())
      << "An ImageSkia with the source must be accessed by the same thread.";

  float resource_scale = scale;
  if (!source_->HasRepresentationAtAllScales() && g_supported_scales) {
    // With scales 1 and 2, a request for 3 uses 2, 1.15 uses 1 thanks to the 0.2 margin, and 1.25
    // uses 2.
    if (g_supported_scales->back() <= scale) {
      resource_scale = g_supported_scales->back();
    } else {
      for (float supported : *g_supported_scales) {
        if (supported + 0.2f >= scale) {
          resource_scale = supported;
          break;
        }
      }
    }
  }

  // A copy, since the push_back calls below may move the reps.
  ImageSkiaRep image;
  if (resource_scale != scale) {
    // Fetches and caches the resource scale first, so other scales derived from it need not ask
    // the source again.
    auto iter = FindRepresentation(resource_scale, true);
    DCHECK(iter != image_reps_.end());
    if (iter != image_reps_.end())
      image = iter->unscaled() ? *iter : ScaleImageSkiaRep(*iter, scale);
  } else {
    image = source_->GetImageForScale(scale);
    // Sources that draw only one scale are resampled from it.
    if (image.is_null() && scale != 1.0f)
      image = ScaleImageSkiaRep(source_->GetImageForScale(1.0f), scale);
  }

  if (!image.is_null()) {
    // The source may answer with another scale: a 1x rep returned for 1.25 is stored once,
    // followed by a null marker for 1.25.
    bool exists = false;
    for (const ImageSkiaRep& rep : image_reps_) {
      if (rep.scale() == image.scale()) {
        exists = true;
        break;
      }
    }
    if (!exists)
      image_reps_.push_back(image);
  }
  // Remember that |scale| has been asked for, so that later lookups fall
  // back to the closest rep without asking the source again.
  if (image.is_null() || image.scale() != scale)
    image_reps_.push_back(ImageSkiaRep(SkBitmap(), scale));

  // Iterators from the first search may be stale after the additions, so search again. Not
  // fetching ends the recursion.
  return FindRepresentation(scale, false);
}

}  // namespace internal

ImageSkia::ImageSkia() = default;

ImageSkia::ImageSkia(ImageSkiaSource* source, const Size& size) {
  CHECK(source);
  // The storage takes ownership of the source.
  storage_ = new internal::ImageSkiaStorage(source, size);
}

ImageSkia::ImageSkia(const ImageSkia& other) = default;

ImageSkia& ImageSkia::operator=(const ImageSkia& other) = default;

ImageSkia::~ImageSkia() = default;

// static
void ImageSkia::SetSupportedScales(const std::vector<float>& scales) {
  // References from an earlier GetSupportedScales call die here; reps already cached stay as they
  // are.
  delete g_supported_scales;
  g_supported_scales = scales.empty() ? nullptr : new std::vector<float>(scales);
}

// static
const std::vector<float>& ImageSkia::GetSupportedScales() {
  static const std::vector<float>* empty = new std::vector<float>();
  return g_supported_scales ? *g_supported_scales : *empty;
}

int ImageSkia::width() const {
  return isNull() ? 0 : storage_->size().width();
}

int ImageSkia::height() const {
  return isNull() ? 0 : storage_->size().height();
}

bool ImageSkia::CanRead() const {
  return isNull() || storage_->CanRead();
}

const SkBitmap* ImageSkia::GetBitmap() const {
  if (isNull())
    return &NullImageRep().sk_bitmap();
  CHECK(CanRead());
  auto it = storage_->FindRepresentation(1.0f, true);
  if (it == storage_->image_reps().end())
    return &NullImageRep().sk_bitmap();
  // Points into the storage's vector, so a later lookup that adds a rep can invalidate it.
  return &it->sk_bitmap();
}

// The result may have another scale than the one asked for, when only a close one is held.
ImageSkiaRep ImageSkia::GetRepresentation(float scale) const {
  if (isNull())
    return NullImageRep();
  CHECK(CanRead());
  auto it = storage_->FindRepresentation(scale, true);
  if (it == storage_->image_reps().end())
    return NullImageRep();
  return *it;
}

ImageSkia::ImageSkiaReps ImageSkia::image_reps() const {
  ImageSkiaReps reps;
  if (isNull())
    return reps;
  CHECK(CanRead());
  for (const ImageSkiaRep& rep : storage_->image_reps()) {
    // Leaves out the null markers; nothing is fetched, so only scales drawn so far appear.
    if (!rep.is_null())
      reps.push_back(rep);
  }
  return reps;
}

void ImageSkia::EnsureRepsForSupportedScales() const {
  // SetSupportedScales must have run with a non-empty list.
  CHECK(g_supported_scales != NULL);
  if (isNull() || !storage_->has_source())
    return;
  // Called for the caching alone; the returned iterators are not needed.
  for (float scale : *g_supported_scales)
    storage_->FindRepresentation(scale, true);
}

}  // namespace gfx
