// Mach memory objects and port rights, as a Linux stand-in: a named memory
// object is anonymous memory (a memfd) behind a port name with a user
// reference count; a read-only object over it is a second, read-only
// descriptor of the same memory. Only what shared memory needs exists.
// Two extensions let the IPC layer carry an object as a descriptor.

#ifndef PLATFORM_MACH_MACH_MEMORY_H_
#define PLATFORM_MACH_MACH_MEMORY_H_

#include <stddef.h>
#include <stdint.h>

typedef unsigned int mach_port_t;
typedef mach_port_t mach_port_name_t;
typedef int kern_return_t;
typedef int vm_prot_t;
typedef unsigned int vm_inherit_t;
typedef unsigned int mach_port_right_t;
typedef int mach_port_delta_t;
typedef uint64_t mach_vm_address_t;
typedef uint64_t mach_vm_size_t;
typedef uint64_t mach_vm_offset_t;
typedef uint64_t memory_object_size_t;
typedef uint64_t memory_object_offset_t;
typedef int boolean_t;

#define MACH_PORT_NULL 0u

enum : kern_return_t {
  KERN_SUCCESS = 0,
  KERN_INVALID_ADDRESS = 1,
  KERN_PROTECTION_FAILURE = 2,
  KERN_NO_SPACE = 3,
  KERN_INVALID_ARGUMENT = 4,
  KERN_FAILURE = 5,
  KERN_RESOURCE_SHORTAGE = 6,
  KERN_INVALID_NAME = 15,
  KERN_INVALID_RIGHT = 17,
};

enum : vm_prot_t {
  VM_PROT_NONE = 0,
  VM_PROT_READ = 1,
  VM_PROT_WRITE = 2,
  VM_PROT_EXECUTE = 4,
  VM_PROT_DEFAULT = VM_PROT_READ | VM_PROT_WRITE,
  VM_PROT_ALL = VM_PROT_READ | VM_PROT_WRITE | VM_PROT_EXECUTE,
  VM_PROT_IS_MASK = 0x40,
};

// With the access bits: create a new object of the given size.
#define MAP_MEM_NAMED_CREATE 0x020000

#define VM_FLAGS_ANYWHERE 0x0001
#define VM_INHERIT_NONE 2u
#define MACH_PORT_RIGHT_SEND 0u

mach_port_t mach_task_self();

// Creates a named memory object. With MAP_MEM_NAMED_CREATE in |permission|
// a new object of at least |*size| bytes (|*size| becomes the size made);
// otherwise an object over |parent_entry| limited to the access bits of
// |permission| (only read access can be taken away), of the parent's size.
kern_return_t mach_make_memory_entry_64(mach_port_t target_task,
                                        memory_object_size_t* size,
                                        memory_object_offset_t offset,
                                        vm_prot_t permission,
                                        mach_port_t* object_handle,
                                        mach_port_t parent_entry);

// Maps |object| at a kernel-chosen address. Writable current protection
// over a read-only object fails with KERN_PROTECTION_FAILURE. The mapping
// is not inherited by children.
kern_return_t mach_vm_map(mach_port_t target_task,
                          mach_vm_address_t* address,
                          mach_vm_size_t size,
                          mach_vm_offset_t mask,
                          int flags,
                          mach_port_t object,
                          memory_object_offset_t offset,
                          boolean_t copy,
                          vm_prot_t cur_protection,
                          vm_prot_t max_protection,
                          vm_inherit_t inheritance);

kern_return_t mach_vm_deallocate(mach_port_t target_task,
                                 mach_vm_address_t address,
                                 mach_vm_size_t size);

// Adds |delta| user references to a send right; at zero the object is freed.
kern_return_t mach_port_mod_refs(mach_port_t task,
                                 mach_port_name_t name,
                                 mach_port_right_t right,
                                 mach_port_delta_t delta);
// Drops one user reference.
kern_return_t mach_port_deallocate(mach_port_t task, mach_port_name_t name);

// Extensions of this stand-in. The descriptor behind |object| (borrowed,
// valid while the object is), or -1.
int mach_memory_entry_descriptor(mach_port_t object);
// Makes a new object of one reference from a received descriptor, which it
// takes over; MACH_PORT_NULL (and the descriptor closed) on failure.
mach_port_t mach_memory_entry_adopt_descriptor(int fd);

#endif  // PLATFORM_MACH_MACH_MEMORY_H_
