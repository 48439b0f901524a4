/*
 * Answers from the local interface list, or from the page's online flag in a browser build,
 * stopping at the first live interface with a routable address.
 */
#include "engine/platform/NetworkReachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace engine {

// In the browser: the page's own online state (navigator.onLine).
bool IsNetworkReachable() { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }

}  // namespace engine

#else

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace engine {

namespace {
bool Routable(const sockaddr* a) {
  // An interface can be listed without an address.
  if (!a) return false;
  if (a->sa_family == AF_INET) {
    uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
    return (ip >> 24) != 127 && (ip >> 16) != 0xA9FE;  // loopback, 169.254/16
  }
  if (a->sa_family == AF_INET6) {
    const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
    return !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_LINKLOCAL(&ip);
  }
  return false;
}
}  // namespace

bool IsNetworkReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) reachable = Routable(i->ifa_addr);
  }
  // The list belongs to the caller once getifaddrs succeeds.
  freeifaddrs(list);
  return reachable;
}

}  // namespace engine

#endif
