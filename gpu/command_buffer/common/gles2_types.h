// The scalar types of the OpenGL ES 2.0/3.0 command interface.

#ifndef GPU_COMMAND_BUFFER_COMMON_GLES2_TYPES_H_
#define GPU_COMMAND_BUFFER_COMMON_GLES2_TYPES_H_

#include <stdint.h>

typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLboolean;
typedef signed char GLbyte;
typedef unsigned char GLubyte;
typedef char GLchar;
typedef float GLfloat;
typedef float GLclampf;
typedef void GLvoid;
typedef long GLintptr;
typedef long GLsizeiptr;
typedef int64_t GLint64;
typedef uint64_t GLuint64;
typedef struct __GLsync* GLsync;

// An opaque client-side buffer (for example a GPU memory buffer) that a GL
// image can be made from.
typedef struct _ClientBuffer* ClientBuffer;

#endif  // GPU_COMMAND_BUFFER_COMMON_GLES2_TYPES_H_
