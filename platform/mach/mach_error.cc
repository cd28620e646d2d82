#include "platform/mach/mach_error.h"

const char* mach_error_string(mach_error_t error_value) {
  switch (error_value) {
    case KERN_SUCCESS:
      return "success";
    case KERN_INVALID_ADDRESS:
      return "address not valid in this task";
    case KERN_PROTECTION_FAILURE:
      return "access not allowed by the memory protection";
    case KERN_NO_SPACE:
      return "no room left in the address space";
    case KERN_INVALID_ARGUMENT:
      return "bad argument";
    case KERN_FAILURE:
      return "operation failed";
    case KERN_RESOURCE_SHORTAGE:
      return "out of kernel resources";
    case KERN_INVALID_NAME:
      return "no such port name";
    case KERN_INVALID_RIGHT:
      return "port right not held";
  }
  return "unknown kernel error";
}
