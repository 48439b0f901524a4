#pragma once
// Whether the device could reach a network: some interface other than the loopback is up and
// running with an address that is not link-local. No request is sent and nothing waits, so it
// may be asked every frame; it says nothing about whether a given server answers. In the browser
// it is the page's online state.
namespace engine {

bool IsNetworkReachable();

}  // namespace engine
