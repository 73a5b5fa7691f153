// The browser build has no libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions emscripten links
// directly. This stands in for epoxy's header there (tools/web/deps points the build at it),
// so the renderer's code is the same on every platform.
#pragma once
#include <GLES3/gl3.h>
