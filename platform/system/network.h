// What Linux can say about being online: whether a default route leaves through a working interface.
#pragma once

#include <string>

namespace platform {

/// True when the routing table holds a default route (IPv4 or IPv6) through an interface other than the
/// loopback, as /proc/net/route and /proc/net/ipv6_route list them. This is what the system knows without
/// reaching out to the network; it does not prove that a server answers. procNetFolder lets tests point it
/// at fixture files.
bool HasDefaultRoute(const std::string& procNetFolder = "/proc/net");

} // namespace platform
