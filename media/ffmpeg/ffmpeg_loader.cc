#include "media/ffmpeg/ffmpeg_loader.h"

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/macros.h"
#include "base/synchronization/lock.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/log.h>
}

#if defined(ORBELLE_FFMPEG_ON_DEMAND)
#include <dlfcn.h>

#include <atomic>

#if !defined(__x86_64__) || !defined(__ELF__)
#error "FFmpeg is loaded on first use only on x86-64 ELF; link it instead."
#endif

// Each FFmpeg function the program calls is a stub that jumps through its
// slot. A slot first holds the address of a second stub, which hands the
// slot to the common loader below; once FFmpeg is loaded the slot holds
// FFmpeg's function. The stubs are hidden: FFmpeg's libraries, loaded later,
// must never bind to them instead of to each other.
#if defined(__CET__)
#define FFMPEG_BRANCH_TARGET "endbr64\n"
#else
#define FFMPEG_BRANCH_TARGET ""
#endif

#define FFMPEG_FUNCTION(name)                                                                  \
  asm(".pushsection .text\n"                                                                   \
      ".p2align 4\n"                                                                           \
      ".globl " #name "\n"                                                                     \
      ".hidden " #name "\n"                                                                    \
      ".type " #name ", @function\n" #name ":\n" FFMPEG_BRANCH_TARGET                          \
      "jmp *orbelle_ffmpeg_slot_" #name "(%rip)\n"                                             \
      ".size " #name ", . - " #name "\n"                                                       \
      ".Lorbelle_ffmpeg_first_call_" #name ":\n" FFMPEG_BRANCH_TARGET                          \
      "leaq orbelle_ffmpeg_slot_" #name "(%rip), %r11\n"                                       \
      "jmp orbelle_ffmpeg_load_and_jump\n"                                                     \
      ".popsection\n"                                                                          \
      ".pushsection .data\n"                                                                   \
      ".p2align 3\n"                                                                           \
      ".globl orbelle_ffmpeg_slot_" #name "\n"                                                 \
      ".hidden orbelle_ffmpeg_slot_" #name "\n"                                                \
      "orbelle_ffmpeg_slot_" #name ":\n"                                                       \
      ".quad .Lorbelle_ffmpeg_first_call_" #name "\n"                                          \
      ".popsection\n");
#include "media/ffmpeg/ffmpeg_functions.inc"

// The first call into FFmpeg, with the slot in %r11 and the caller's
// arguments untouched: keeps every register an argument may be in (%rax
// holds the number of vector registers a variadic call uses), has FFmpeg
// loaded, and jumps on to the slot's function as if called directly.
asm(".pushsection .text\n"
    ".p2align 4\n"
    ".type orbelle_ffmpeg_load_and_jump, @function\n"
    "orbelle_ffmpeg_load_and_jump:\n"
    ".cfi_startproc\n"
    "pushq %rbp\n"
    ".cfi_adjust_cfa_offset 8\n"
    ".cfi_rel_offset %rbp, 0\n"
    "movq %rsp, %rbp\n"
    ".cfi_def_cfa_register %rbp\n"
    "pushq %rdi\n"
    "pushq %rsi\n"
    "pushq %rdx\n"
    "pushq %rcx\n"
    "pushq %r8\n"
    "pushq %r9\n"
    "pushq %rax\n"
    "subq $128, %rsp\n"
    "andq $-16, %rsp\n"
    "movaps %xmm0, 0(%rsp)\n"
    "movaps %xmm1, 16(%rsp)\n"
    "movaps %xmm2, 32(%rsp)\n"
    "movaps %xmm3, 48(%rsp)\n"
    "movaps %xmm4, 64(%rsp)\n"
    "movaps %xmm5, 80(%rsp)\n"
    "movaps %xmm6, 96(%rsp)\n"
    "movaps %xmm7, 112(%rsp)\n"
    "movq %r11, %rdi\n"
    "call orbelle_ffmpeg_load\n"
    "movq %rax, %r11\n"
    "movaps 0(%rsp), %xmm0\n"
    "movaps 16(%rsp), %xmm1\n"
    "movaps 32(%rsp), %xmm2\n"
    "movaps 48(%rsp), %xmm3\n"
    "movaps 64(%rsp), %xmm4\n"
    "movaps 80(%rsp), %xmm5\n"
    "movaps 96(%rsp), %xmm6\n"
    "movaps 112(%rsp), %xmm7\n"
    "leaq -56(%rbp), %rsp\n"
    "popq %rax\n"
    "popq %r9\n"
    "popq %r8\n"
    "popq %rcx\n"
    "popq %rdx\n"
    "popq %rsi\n"
    "popq %rdi\n"
    "popq %rbp\n"
    ".cfi_restore %rbp\n"
    ".cfi_def_cfa %rsp, 8\n"
    "jmp *%r11\n"
    ".cfi_endproc\n"
    ".size orbelle_ffmpeg_load_and_jump, . - orbelle_ffmpeg_load_and_jump\n"
    ".popsection\n");

#define FFMPEG_FUNCTION(name) \
  extern "C" __attribute__((visibility("hidden"))) void* orbelle_ffmpeg_slot_##name;
#include "media/ffmpeg/ffmpeg_functions.inc"

extern "C" __attribute__((visibility("hidden"), used)) void* orbelle_ffmpeg_load(void** slot);

#endif  // defined(ORBELLE_FFMPEG_ON_DEMAND)

namespace media {

namespace {

// FFmpeg's part of the media set-up. It calls the functions it is given:
// while FFmpeg loads, their stubs would wait for the load itself.
void SetUpFFmpeg(int (*get_cpu_flags)(), void (*set_log_level)(int)) {
  get_cpu_flags();
  set_log_level(AV_LOG_QUIET);
}

}  // namespace

#if defined(ORBELLE_FFMPEG_ON_DEMAND)

namespace {

struct FFmpegFunction {
  const char* name;
  void** slot;
};

const FFmpegFunction kFFmpegFunctions[] = {
#define FFMPEG_FUNCTION(name) {#name, &orbelle_ffmpeg_slot_##name},
#include "media/ffmpeg/ffmpeg_functions.inc"
};

// Whether the set-up was asked for, and whether FFmpeg is loaded: both
// change under |g_lock|, so that the set-up runs once, before any call
// reaches FFmpeg.
base::LazyInstance<base::Lock>::Leaky g_lock = LAZY_INSTANCE_INITIALIZER;
bool g_set_up_requested = false;
std::atomic<bool> g_loaded{false};

// The library that needs the two others, so that one load brings all three.
const char kFFmpegLibrary[] = ORBELLE_FFMPEG_LIBRARY;

// FFmpeg is a dependency the program was built against: a missing library
// or function is a broken installation, not an input.
void* Lookup(void* library, const char* name) {
  dlerror();
  void* function = dlsym(library, name);
  if (!function)
    LOG(FATAL) << "FFmpeg's " << kFFmpegLibrary << " has no " << name << ": " << dlerror();
  return function;
}

void LoadFFmpeg() {
  // Bound lazily, as the program's own libraries are: binding every
  // function of the hundred libraries now costs a fifth more.
  void* library = dlopen(kFFmpegLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (!library)
    LOG(FATAL) << "Cannot load FFmpeg (" << kFFmpegLibrary << "): " << dlerror();
  void* functions[arraysize(kFFmpegFunctions)];
  for (size_t i = 0; i < arraysize(kFFmpegFunctions); ++i)
    functions[i] = Lookup(library, kFFmpegFunctions[i].name);

  base::AutoLock hold(g_lock.Get());
  if (g_set_up_requested) {
    SetUpFFmpeg(reinterpret_cast<decltype(&av_get_cpu_flags)>(Lookup(library, "av_get_cpu_flags")),
                reinterpret_cast<decltype(&av_log_set_level)>(Lookup(library, "av_log_set_level")));
  }
  for (size_t i = 0; i < arraysize(kFFmpegFunctions); ++i)
    __atomic_store_n(kFFmpegFunctions[i].slot, functions[i], __ATOMIC_RELEASE);
  g_loaded.store(true, std::memory_order_release);
}

}  // namespace

bool IsFFmpegLoaded() {
  return g_loaded.load(std::memory_order_acquire);
}

void InitializeFFmpegWhenLoaded() {
  base::AutoLock hold(g_lock.Get());
  if (g_set_up_requested)
    return;
  g_set_up_requested = true;
  // Loaded, the stubs jump straight to FFmpeg.
  if (g_loaded.load(std::memory_order_acquire))
    SetUpFFmpeg(&av_get_cpu_flags, &av_log_set_level);
}

#else  // !defined(ORBELLE_FFMPEG_ON_DEMAND)

bool IsFFmpegLoaded() {
  return true;
}

void InitializeFFmpegWhenLoaded() {
  static const bool set_up = (SetUpFFmpeg(&av_get_cpu_flags, &av_log_set_level), true);
  CHECK(set_up);
}

#endif  // defined(ORBELLE_FFMPEG_ON_DEMAND)

}  // namespace media

#if defined(ORBELLE_FFMPEG_ON_DEMAND)
// Called by the first call of each FFmpeg function, on any thread: loads
// FFmpeg once and returns what the slot now holds.
void* orbelle_ffmpeg_load(void** slot) {
  static const bool loaded = (media::LoadFFmpeg(), true);
  CHECK(loaded);
  return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
}
#endif  // defined(ORBELLE_FFMPEG_ON_DEMAND)
