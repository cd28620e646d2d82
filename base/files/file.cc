/*
 * Wraps a POSIX descriptor in an owning, move-only handle. Opening turns the portable flags into
 * open() flags and stores the descriptor only on success; a failure leaves the handle invalid and
 * an Error in error_details_. Positioned transfers use pread and pwrite and leave the file
 * position alone, while the AtCurrentPos pair uses and advances it; all of them loop through
 * RepeatTransfer. Operations that may block first assert that the thread allows I/O.
 */
#include "base/files/file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/posix/eintr_wrapper.h"
#include "base/threading/thread_restrictions.h"

namespace base {

namespace {

int CallFstat(int fd, stat_wrapper_t* sb) {
  ThreadRestrictions::AssertIOAllowed();
  return fstat(fd, sb);
}

// Asks the kernel instead of remembering the open flags, so it also works for a descriptor that
// was adopted rather than opened here.
bool IsOpenAppend(int fd) {
  return (fcntl(fd, F_GETFL) & O_APPEND) != 0;
}

// Repeats |transfer| (given the bytes done so far) until |size| bytes are
// done, the end of the file or an error. Returns the bytes done, or the last
// call's result when there were none: 0 at the end of the file, -1 on error.
template <typename Transfer>
int RepeatTransfer(int size, Transfer transfer) {
  // With size 10 and calls giving 4, 3 and 0, the result is 7. If the third call gave -1 the
  // result would still be 7, so an error after some progress is not reported. A size of 0 still
  // makes one call.
  int done = 0;
  ssize_t rv;
  do {
    rv = HANDLE_EINTR(transfer(done));
    if (rv <= 0)
      break;
    done += static_cast<int>(rv);
  } while (done < size);
  return done ? done : static_cast<int>(rv);
}

// Nanoseconds are cut to whole microseconds, not rounded: 1999 ns becomes 1 us.
Time TimeFromTimespec(const struct timespec& ts) {
  return Time::FromTimeT(ts.tv_sec) +
         TimeDelta::FromMicroseconds(ts.tv_nsec / Time::kNanosecondsPerMicrosecond);
}

}  // namespace

File::Info::Info() : size(0), is_directory(false), is_symlink(false) {}

File::Info::~Info() = default;

void File::Info::FromStat(const stat_wrapper_t& stat_info) {
  is_directory = S_ISDIR(stat_info.st_mode);
  // True only for data from lstat(), since stat() follows the link and describes its target.
  is_symlink = S_ISLNK(stat_info.st_mode);
  size = stat_info.st_size;
  last_modified = TimeFromTimespec(stat_info.st_mtim);
  last_accessed = TimeFromTimespec(stat_info.st_atim);
  creation_time = TimeFromTimespec(stat_info.st_ctim);
}

File::File() : error_details_(FILE_FAILED), created_(false), async_(false) {}

File::File(const FilePath& path, uint32_t flags)
    : error_details_(FILE_SUCCESS), created_(false), async_(false) {
  Initialize(path, flags);
}

File::File(int platform_file)
    : file_(platform_file), error_details_(FILE_SUCCESS), created_(false), async_(false) {
  DCHECK_GE(platform_file, -1);
}

// Taking the descriptor leaves the other file invalid, so just one of the two closes it. The trace
// enabler is not moved, because its own address is the identity used for tracing.
File::File(File&& other)
    : file_(other.TakePlatformFile()),
      tracing_path_(other.tracing_path_),
      error_details_(other.error_details()),
      created_(other.created()),
      async_(other.async_) {}

File::~File() {
  Close();
}

File& File::operator=(File&& other) {
  DCHECK_NE(this, &other);
  // The old descriptor must go first: SetPlatformFile requires an empty handle.
  Close();
  SetPlatformFile(other.TakePlatformFile());
  tracing_path_ = other.tracing_path_;
  error_details_ = other.error_details();
  created_ = other.created();
  async_ = other.async_;
  return *this;
}

void File::Initialize(const FilePath& path, uint32_t flags) {
  if (path.ReferencesParent()) {
    error_details_ = FILE_ACCESS_DENIED;
    return;
  }
  if (FileTracing::IsCategoryEnabled())
    tracing_path_ = path;
  SCOPED_FILE_TRACE("Initialize");
  DoInitialize(path, flags);
}

bool File::IsValid() const {
  return file_.is_valid();
}

int File::GetPlatformFile() const {
  return file_.get();
}

int File::TakePlatformFile() {
  return file_.release();
}

void File::Close() {
  // Makes repeated closing harmless, and lets an empty or moved-from File be destroyed on a thread
  // where I/O is not allowed.
  if (!IsValid())
    return;
  SCOPED_FILE_TRACE("Close");
  ThreadRestrictions::AssertIOAllowed();
  file_.reset();
}

int64_t File::Seek(Whence whence, int64_t offset) {
  ThreadRestrictions::AssertIOAllowed();
  DCHECK(IsValid());
  SCOPED_FILE_TRACE_WITH_SIZE("Seek", offset);
  return lseek(file_.get(), static_cast<off_t>(offset), static_cast<int>(whence));
}

int File::Read(int64_t offset, char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  DCHECK(IsValid());
  if (size < 0)
    return -1;
  SCOPED_FILE_TRACE_WITH_SIZE("Read", size);
  const int fd = file_.get();
  // Buffer and file offset advance together: for 10 bytes at offset 100, a first call that gives 4
  // is followed by one for 6 bytes at 104.
  return RepeatTransfer(size, [=](int done) {
    return pread(fd, data + done, static_cast<size_t>(size - done),
                 static_cast<off_t>(offset + done));
  });
}

int File::ReadAtCurrentPos(char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  DCHECK(IsValid());
  if (size < 0)
    return -1;
  SCOPED_FILE_TRACE_WITH_SIZE("ReadAtCurrentPos", size);
  const int fd = file_.get();
  // The kernel advances the file position itself, so only the buffer pointer moves here.
  return RepeatTransfer(
      size, [=](int done) { return read(fd, data + done, static_cast<size_t>(size - done)); });
}

int File::Write(int64_t offset, const char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  // An append-mode descriptor ignores positions.
  if (IsOpenAppend(file_.get()))
    return WriteAtCurrentPos(data, size);

  DCHECK(IsValid());
  if (size < 0)
    return -1;
  SCOPED_FILE_TRACE_WITH_SIZE("Write", size);
  const int fd = file_.get();
  return RepeatTransfer(size, [=](int done) {
    return pwrite(fd, data + done, static_cast<size_t>(size - done),
                  static_cast<off_t>(offset + done));
  });
}

int File::WriteAtCurrentPos(const char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  DCHECK(IsValid());
  if (size < 0)
    return -1;
  SCOPED_FILE_TRACE_WITH_SIZE("WriteAtCurrentPos", size);
  const int fd = file_.get();
  return RepeatTransfer(
      size, [=](int done) { return write(fd, data + done, static_cast<size_t>(size - done)); });
}

int64_t File::GetLength() {
  DCHECK(IsValid());
  SCOPED_FILE_TRACE("GetLength");
  stat_wrapper_t file_info;
  if (CallFstat(file_.get(), &file_info))
    return -1;
  return file_info.st_size;
}

bool File::SetLength(int64_t length) {
  ThreadRestrictions::AssertIOAllowed();
  DCHECK(IsValid());
  SCOPED_FILE_TRACE_WITH_SIZE("SetLength", length);
  return !HANDLE_EINTR(ftruncate(file_.get(), static_cast<off_t>(length)));
}

// static
File::Error File::OSErrorToFileError(int saved_errno) {
  switch (saved_errno) {
    case EACCES:
    case EISDIR:
    case EROFS:
    case EPERM:
      return FILE_ACCESS_DENIED;
    case EBUSY:
    case ETXTBSY:
      return FILE_IN_USE;
    case EEXIST:
      return FILE_EXISTS;
    case EIO:
      return FILE_IO_ERROR;
    case ENOENT:
      return FILE_NOT_FOUND;
    case EMFILE:
      return FILE_TOO_MANY_OPEN;
    case ENOMEM:
      return FILE_NO_MEMORY;
    case ENOSPC:
      return FILE_NO_SPACE;
    case ENOTDIR:
      return FILE_NOT_A_DIRECTORY;
    default:
      // An errno without a mapping is counted before it collapses into FILE_FAILED, which would
      // otherwise hide its value.
      UMA_HISTOGRAM_SPARSE_SLOWLY("PlatformFile.UnknownErrors.Posix", saved_errno);
      return FILE_FAILED;
  }
}

void File::DoInitialize(const FilePath& path, uint32_t flags) {
  ThreadRestrictions::AssertIOAllowed();
  DCHECK(!IsValid());

  int open_flags = 0;
  if (flags & FLAG_CREATE_NEW)
    open_flags = O_CREAT | O_EXCL;

  created_ = false;

  if (flags & FLAG_CREATE_OR_TRUNCATE) {
    DCHECK(!open_flags);
    DCHECK(flags & FLAG_WRITE);
    open_flags = O_CREAT | O_TRUNC;
  }

  if (flags & FLAG_TRUNCATE_EXISTING) {
    DCHECK(!open_flags);
    DCHECK(flags & FLAG_WRITE);
    open_flags = O_TRUNC;
  }

  // Must run before the access mode is added below: at this point zero still means that no create
  // or truncate flag was given.
  if (!open_flags && !(flags & FLAG_OPEN_EXISTING) && !(flags & FLAG_OPEN_OR_CREATE)) {
    NOTREACHED();
    errno = EOPNOTSUPP;
    error_details_ = FILE_FAILED;
    return;
  }

  if (flags & FLAG_WRITE && flags & FLAG_READ) {
    open_flags |= O_RDWR;
  } else if (flags & FLAG_WRITE) {
    open_flags |= O_WRONLY;
  } else if (!(flags & FLAG_READ) && !(flags & FLAG_WRITE_ATTRS) && !(flags & FLAG_APPEND) &&
             !(flags & FLAG_OPEN_OR_CREATE)) {
    NOTREACHED();
  }

  // Opening a terminal must neither make it the controlling terminal of the process nor wait for
  // the line to be ready.
  if (flags & FLAG_TERMINAL)
    open_flags |= O_NOCTTY | O_NONBLOCK;

  // Append implies write access even without FLAG_WRITE. Reading as well needs O_RDWR, because
  // O_RDONLY and O_WRONLY cannot be combined.
  if (flags & FLAG_APPEND && flags & FLAG_READ)
    open_flags |= O_APPEND | O_RDWR;
  else if (flags & FLAG_APPEND)
    open_flags |= O_APPEND | O_WRONLY;

  // Read-only access sets no bit above and relies on this.
  static_assert(O_RDONLY == 0, "O_RDONLY must equal zero");

  // Applies only when open() creates the file, and the umask may narrow it.
  const int mode = S_IRUSR | S_IWUSR;
  int descriptor = HANDLE_EINTR(open(path.value().c_str(), open_flags, mode));

  // The first open() had no O_CREAT, so success there means the file already existed. Creating in
  // a second step is what lets created_ tell the two cases apart.
  if (flags & FLAG_OPEN_OR_CREATE && descriptor < 0) {
    open_flags |= O_CREAT;
    if (flags & FLAG_EXCL_READ || flags & FLAG_EXCL_WRITE)
      open_flags |= O_EXCL;  // Together with O_CREAT: create exclusively.

    descriptor = HANDLE_EINTR(open(path.value().c_str(), open_flags, mode));
    if (descriptor >= 0)
      created_ = true;
  }

  if (descriptor < 0) {
    // errno has to be read before another call can overwrite it.
    error_details_ = File::OSErrorToFileError(errno);
    return;
  }

  // With FLAG_CREATE_OR_TRUNCATE this is set even when an existing file was emptied.
  if (flags & (FLAG_CREATE_OR_TRUNCATE | FLAG_CREATE_NEW))
    created_ = true;

  // Only the name goes away now; the data lives until the last descriptor is closed.
  if (flags & FLAG_DELETE_ON_CLOSE)
    unlink(path.value().c_str());

  async_ = ((flags & FLAG_ASYNC) == FLAG_ASYNC);
  error_details_ = FILE_SUCCESS;
  file_.reset(descriptor);
}

void File::SetPlatformFile(int file) {
  DCHECK(!file_.is_valid());
  file_.reset(file);
}

}  // namespace base
