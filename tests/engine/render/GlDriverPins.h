#pragma once

namespace pt::test {

// Mesa allocates a few bytes per GL context that it never frees, and unloads its driver when
// the context closes, so the leak checker would blame an unknown module. Keeps the GL driver
// libraries loaded (call after a window has opened) so the leak report can name them, and the
// test program tells the leak checker to skip allocations made inside those libraries only.
void PinGlDriverLibraries();

}  // namespace pt::test
