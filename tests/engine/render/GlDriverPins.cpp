/*
 * Walks the modules loaded at this moment, pins those whose path looks like a GL driver's, and
 * names such libraries to the leak checker.
 */
#include "tests/engine/render/GlDriverPins.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace pt::test {
namespace {

bool IsDriverLibrary(const char* path) {
  for (const char* part :
       {"/dri/", "mesa", "LLVM", "glapi", "GLdispatch", "libEGL", "libGL", "gallium"})
    if (std::strstr(path, part)) return true;
  return false;
}

}  // namespace

void PinGlDriverLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD opens only what is already in memory, and RTLD_NODELETE keeps it there after
        // the last close. Modules with an empty name are skipped.
        if (info->dlpi_name && *info->dlpi_name && IsDriverLibrary(info->dlpi_name))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace pt::test

// Read by the leak checker of sanitized builds; ignored otherwise.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\n"
         "leak:libLLVM\nleak:libglapi.so\nleak:libGLdispatch.so\n";
}
