#include "base/mac/call_with_eh_frame.h"

extern "C" _Unwind_Reason_Code __gxx_personality_v0(int version,
                                                    _Unwind_Action actions,
                                                    _Unwind_Exception_Class exception_class,
                                                    _Unwind_Exception* exception_object,
                                                    _Unwind_Context* context);

namespace base {
namespace mac {

extern "C" _Unwind_Reason_Code CxxPersonalityRoutine(int version,
                                                     _Unwind_Action actions,
                                                     _Unwind_Exception_Class exception_class,
                                                     _Unwind_Exception* exception_object,
                                                     _Unwind_Context* context) {
  // Reporting the end of the stack makes the throw find no handler, and it
  // terminates before anything is unwound.
  if (actions & _UA_SEARCH_PHASE)
    return _URC_END_OF_STACK;
  return __gxx_personality_v0(version, actions, exception_class, exception_object, context);
}

#if defined(__x86_64__) && defined(__ELF__)

// A frame of its own, so that its unwind entry can name the personality:
// C++ functions always get the compiler's. The personality is reached
// through a pointer beside it, as the compiler's own references are.
asm(R"(
    .text
    .p2align 4
    .globl BaseMacCallInEHFrame
    .hidden BaseMacCallInEHFrame
    .type BaseMacCallInEHFrame, @function
BaseMacCallInEHFrame:
    .cfi_startproc
    .cfi_personality 0x9b, DW.ref.CxxPersonalityRoutine
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
    movq %rdi, %rax
    movq %rsi, %rdi
    callq *%rax
    popq %rbp
    .cfi_def_cfa %rsp, 8
    retq
    .cfi_endproc
    .size BaseMacCallInEHFrame, .-BaseMacCallInEHFrame

    .hidden DW.ref.CxxPersonalityRoutine
    .weak DW.ref.CxxPersonalityRoutine
    .section .data.rel.local.DW.ref.CxxPersonalityRoutine,"awG",@progbits,DW.ref.CxxPersonalityRoutine,comdat
    .p2align 3
    .type DW.ref.CxxPersonalityRoutine, @object
    .size DW.ref.CxxPersonalityRoutine, 8
DW.ref.CxxPersonalityRoutine:
    .quad CxxPersonalityRoutine
    .text
)");

#else

// Elsewhere a frame that lets nothing escape is the nearest: the throw
// terminates, though after unwinding up to here.
extern "C" void BaseMacCallInEHFrame(void (*invoke)(const void*), const void* block) noexcept {
  invoke(block);
}

#endif

}  // namespace mac
}  // namespace base
