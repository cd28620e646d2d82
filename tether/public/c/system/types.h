/*
 * Declares the plain data that crosses the C boundary between callers and the IPC core. Handles,
 * results, signals and flags are fixed-width integers with named values, not enums, and options
 * travel as small structs that start with their own size. The compiler sees the 32-bit typedefs as
 * one type, so it does not catch a handle passed as a flag word. Assertions at the end fix the
 * size of several records, since the two sides of the interface must agree on their layout.
 */
#ifndef TETHER_PUBLIC_C_SYSTEM_TYPES_H_
#define TETHER_PUBLIC_C_SYSTEM_TYPES_H_

// The vocabulary of the IPC core's C interface: scalar types, result codes,
// signals, deadlines and the option records of the entry points.

#include <stddef.h>
#include <stdint.h>

#define TETHER_ALIGNOF(type) alignof(type)

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t TetherHandle;
typedef uint32_t TetherResult;
typedef uint32_t TetherHandleSignals;
typedef uint64_t TetherDeadline;
typedef int64_t TetherTimeTicks;
typedef uint32_t TetherWatchNotificationFlags;
// Wide enough to hold a pointer, unlike the 32-bit TetherHandle. On a 64-bit target, passing one
// where a TetherHandle is expected drops the upper half.
typedef uintptr_t TetherMessageHandle;

// Zero, so a zero-initialized handle variable starts out invalid.
#define TETHER_HANDLE_INVALID ((TetherHandle)0)
// All 64 bits set, the largest TetherDeadline, so any other deadline compares as earlier.
#define TETHER_DEADLINE_INDEFINITE ((TetherDeadline)0xFFFFFFFFFFFFFFFFull)

// Success is zero and every other code is nonzero. The numbers have gaps (7, 10, 14 and 15 are not
// defined here), so they do not suit a dense lookup table. They are part of the interface and have
// to keep their values.
#define TETHER_RESULT_OK ((TetherResult)0)
#define TETHER_RESULT_CANCELLED ((TetherResult)1)
#define TETHER_RESULT_UNKNOWN ((TetherResult)2)
#define TETHER_RESULT_INVALID_ARGUMENT ((TetherResult)3)
#define TETHER_RESULT_DEADLINE_EXCEEDED ((TetherResult)4)
#define TETHER_RESULT_NOT_FOUND ((TetherResult)5)
#define TETHER_RESULT_ALREADY_EXISTS ((TetherResult)6)
#define TETHER_RESULT_RESOURCE_EXHAUSTED ((TetherResult)8)
#define TETHER_RESULT_FAILED_PRECONDITION ((TetherResult)9)
#define TETHER_RESULT_OUT_OF_RANGE ((TetherResult)11)
#define TETHER_RESULT_UNIMPLEMENTED ((TetherResult)12)
// Never returned: the mark of a waiter nothing has woken yet.
#define TETHER_RESULT_INTERNAL ((TetherResult)13)
#define TETHER_RESULT_BUSY ((TetherResult)16)
#define TETHER_RESULT_SHOULD_WAIT ((TetherResult)17)

#define TETHER_HANDLE_SIGNAL_NONE ((TetherHandleSignals)0)
// One bit per signal, so sets are formed with OR: READABLE | WRITABLE is 1 | 2 = 3. The cast binds
// tighter than the shift, which keeps the shift unsigned.
#define TETHER_HANDLE_SIGNAL_READABLE ((TetherHandleSignals)1 << 0)
#define TETHER_HANDLE_SIGNAL_WRITABLE ((TetherHandleSignals)1 << 1)
#define TETHER_HANDLE_SIGNAL_PEER_CLOSED ((TetherHandleSignals)1 << 2)

// Two 32-bit masks, 8 bytes without padding. TetherWait takes a pointer to one, while a watch
// callback gets its own copy by value.
struct TetherHandleSignalsState {
  TetherHandleSignals satisfied_signals;
  TetherHandleSignals satisfiable_signals;
};

#define TETHER_WATCH_NOTIFICATION_FLAG_NONE ((TetherWatchNotificationFlags)0)
// The notification comes from IO-side work rather than from an entry point.
#define TETHER_WATCH_NOTIFICATION_FLAG_FROM_SYSTEM ((TetherWatchNotificationFlags)1 << 0)

// |context| is the integer given to TetherWatch. If it holds an object's address, that object has
// to live for as long as the callback can run.
typedef void (*TetherWatchCallback)(uintptr_t context,
                                    TetherResult result,
                                    struct TetherHandleSignalsState signals_state,
                                    TetherWatchNotificationFlags flags);

// Message pipes.
typedef uint32_t TetherWriteMessageFlags;
typedef uint32_t TetherReadMessageFlags;
typedef uint32_t TetherAllocMessageFlags;
#define TETHER_WRITE_MESSAGE_FLAG_NONE ((TetherWriteMessageFlags)0)
#define TETHER_READ_MESSAGE_FLAG_NONE ((TetherReadMessageFlags)0)
#define TETHER_READ_MESSAGE_FLAG_MAY_DISCARD ((TetherReadMessageFlags)1 << 0)
#define TETHER_ALLOC_MESSAGE_FLAG_NONE ((TetherAllocMessageFlags)0)

struct TetherCreateMessagePipeOptions {
  uint32_t struct_size;
  uint32_t flags;
};

// Data pipes.
typedef uint32_t TetherWriteDataFlags;
typedef uint32_t TetherReadDataFlags;
#define TETHER_WRITE_DATA_FLAG_NONE ((TetherWriteDataFlags)0)
#define TETHER_WRITE_DATA_FLAG_ALL_OR_NONE ((TetherWriteDataFlags)1 << 0)
#define TETHER_READ_DATA_FLAG_NONE ((TetherReadDataFlags)0)
#define TETHER_READ_DATA_FLAG_ALL_OR_NONE ((TetherReadDataFlags)1 << 0)
#define TETHER_READ_DATA_FLAG_DISCARD ((TetherReadDataFlags)1 << 1)
#define TETHER_READ_DATA_FLAG_QUERY ((TetherReadDataFlags)1 << 2)
#define TETHER_READ_DATA_FLAG_PEEK ((TetherReadDataFlags)1 << 3)

// 64 KiB; with 16-byte elements that is room for 4096 of them.
#define TETHER_CREATE_DATA_PIPE_DEFAULT_CAPACITY_NUM_BYTES 65536u

struct TetherCreateDataPipeOptions {
  uint32_t struct_size;
  uint32_t flags;
  uint32_t element_num_bytes;
  // 0 asks for the default capacity.
  uint32_t capacity_num_bytes;
};

// Shared buffers.
typedef uint32_t TetherCreateSharedBufferOptionsFlags;
typedef uint32_t TetherDuplicateBufferHandleOptionsFlags;
typedef uint32_t TetherMapBufferFlags;
#define TETHER_CREATE_SHARED_BUFFER_OPTIONS_FLAG_NONE ((TetherCreateSharedBufferOptionsFlags)0)
#define TETHER_DUPLICATE_BUFFER_HANDLE_OPTIONS_FLAG_NONE \
  ((TetherDuplicateBufferHandleOptionsFlags)0)
#define TETHER_DUPLICATE_BUFFER_HANDLE_OPTIONS_FLAG_READ_ONLY \
  ((TetherDuplicateBufferHandleOptionsFlags)1 << 0)
#define TETHER_MAP_BUFFER_FLAG_NONE ((TetherMapBufferFlags)0)

// Two 32-bit fields would align to 4 on their own. alignas(8) raises that to 8 while the size
// stays 4 + 4 = 8, so a record placed by hand in a byte buffer must start at a multiple of 8.
struct alignas(8) TetherCreateSharedBufferOptions {
  uint32_t struct_size;
  TetherCreateSharedBufferOptionsFlags flags;
};

struct TetherDuplicateBufferHandleOptions {
  uint32_t struct_size;
  TetherDuplicateBufferHandleOptionsFlags flags;
};

// Platform handles.
typedef uint32_t TetherPlatformHandleType;
#define TETHER_PLATFORM_HANDLE_TYPE_INVALID ((TetherPlatformHandleType)0)
#define TETHER_PLATFORM_HANDLE_TYPE_FILE_DESCRIPTOR ((TetherPlatformHandleType)1)
#define TETHER_PLATFORM_HANDLE_TYPE_MACH_PORT ((TetherPlatformHandleType)2)

struct TetherPlatformHandle {
  uint32_t struct_size;
  TetherPlatformHandleType type;
  // 64 bits wide, so one field can carry either a file descriptor or a Mach port, as |type| says.
  // At offset 8 it needs no padding: 4 + 4 + 8 = 16.
  uint64_t value;
};

typedef uint32_t TetherPlatformSharedBufferHandleFlags;
#define TETHER_PLATFORM_SHARED_BUFFER_HANDLE_FLAG_NONE ((TetherPlatformSharedBufferHandleFlags)0)
#define TETHER_PLATFORM_SHARED_BUFFER_HANDLE_FLAG_READ_ONLY \
  ((TetherPlatformSharedBufferHandleFlags)1 << 0)

// Properties.
typedef uint32_t TetherPropertyType;
// A one-byte bool.
#define TETHER_PROPERTY_TYPE_SYNC_CALL_ALLOWED ((TetherPropertyType)0)

#ifdef __cplusplus
}  // extern "C"
#endif

static_assert(sizeof(struct TetherHandleSignalsState) == 8, "TetherHandleSignalsState is 8 bytes");
static_assert(sizeof(struct TetherCreateDataPipeOptions) == 16, "data pipe options are 16 bytes");
static_assert(sizeof(struct TetherCreateSharedBufferOptions) == 8, "buffer options are 8 bytes");
static_assert(alignof(struct TetherCreateSharedBufferOptions) == 8, "buffer options align to 8");
static_assert(sizeof(struct TetherDuplicateBufferHandleOptions) == 8,
              "duplicate options are 8 bytes");
static_assert(sizeof(struct TetherPlatformHandle) == 16, "TetherPlatformHandle is 16 bytes");

#endif  // TETHER_PUBLIC_C_SYSTEM_TYPES_H_
