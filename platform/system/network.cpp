// The default-route test over the kernel's routing tables.
#include "platform/system/network.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

constexpr unsigned kRouteUp = 0x1; // RTF_UP

// /proc/net/route: a header line, then "Iface Destination Gateway Flags ..." with hexadecimal fields.
bool HasIpv4DefaultRoute(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        if (iface == "lo" || destination != "00000000") continue;
        if (std::stoul(flags, nullptr, 16) & kRouteUp) return true;
    }
    return false;
}

// /proc/net/ipv6_route: "destination prefixlength source srcprefix nexthop metric refcount use flags iface".
bool HasIpv6DefaultRoute(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >>
              flags >> iface))
            continue;
        if (iface == "lo" || prefix != "00" || destination != std::string(32, '0')) continue;
        if (std::stoul(flags, nullptr, 16) & kRouteUp) return true;
    }
    return false;
}

} // namespace

bool HasDefaultRoute(const std::string& procNetFolder) {
    try {
        return HasIpv4DefaultRoute(procNetFolder + "/route") || HasIpv6DefaultRoute(procNetFolder + "/ipv6_route");
    } catch (const std::exception&) {
        return false; // a damaged line: say nothing is known
    }
}

} // namespace platform
