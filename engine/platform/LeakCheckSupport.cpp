/*
 * In sanitizer builds, finds the loaded graphics drivers by file name and pins each one; it must
 * run while the driver is loaded.
 */
#include "engine/platform/LeakCheckSupport.h"

#ifdef SMK_SANITIZE_BUILD
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>
#endif

namespace engine {

void KeepGraphicsDriverLoadedForLeakChecks() {
#ifdef SMK_SANITIZE_BUILD
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const char* name = info->dlpi_name;
        if (name && std::strstr(name, "_dri.so")) static_cast<std::vector<std::string>*>(out)->emplace_back(name);
        return 0;
      },
      &drivers);
  // RTLD_NOLOAD only finds a library already in memory, and RTLD_NODELETE then keeps it there.
  for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine
