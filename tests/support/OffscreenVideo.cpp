#include "support/OffscreenVideo.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <initializer_list>

namespace test {

void UseOffscreenVideo() {
  static const bool pinned = [] {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE);  // a missing one is simply not there to pin
    return true;
  }();
  (void)pinned;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

void EndOffscreenVideo() { unsetenv("SDL_VIDEODRIVER"); }

}  // namespace test
