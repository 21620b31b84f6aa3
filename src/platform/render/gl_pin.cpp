/*
 * Loads the graphics libraries once in address-sanitized builds and does nothing in others.
 */
#include "platform/render/gl_pin.hpp"

#include <dlfcn.h>

namespace pf {

void pinGraphicsDrivers() {
#if defined(__SANITIZE_ADDRESS__)
  static bool done = false;
  if (done) return;
  done = true;
  const char* libs[] = {"libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
  // RTLD_NODELETE keeps a library mapped even after its last dlclose.
  for (const char* l : libs) dlopen(l, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);  // missing ones are fine
#endif
}

}  // namespace pf
