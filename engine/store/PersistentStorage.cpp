#include "engine/store/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pt::PersistentStorage {

void Changed() {
#ifdef __EMSCRIPTEN__
  // The page's script (platform/web/pre.js) mounts the folder and owns the writing back.
  EM_ASM({
    if (Module["pawtownSyncStorage"]) Module["pawtownSyncStorage"]();
  });
#endif
}

}  // namespace pt::PersistentStorage
