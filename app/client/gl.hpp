#pragma once
// The OpenGL calls of the front-end core: OpenGL ES 3.0 and its equal subset
// of desktop OpenGL 3.3. The desktop resolves them through epoxy, which finds
// the driver's entry points at run time; the browser build links WebGL 2
// through emscripten's GLES 3 headers.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
