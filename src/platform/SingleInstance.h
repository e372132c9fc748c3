// One instance per user: the first instance listens on a Unix socket in a folder only
// its user can enter, and checks that every peer runs as the same user.
#pragma once

#include <functional>
#include <string>

namespace kobarin {

// $XDG_RUNTIME_DIR/kobarin/instance, or /tmp/kobarin-UID/instance. Creates the folder
// with mode 0700; "" when no private folder can be had (then no instance is found).
std::string InstanceSocketPath();

// Asks a running instance to come to the front. False when none answers.
bool RaiseRunningInstance(const std::string& socketPath);

// Listens for raise requests. Returns the listening descriptor, -1 when another
// instance already listens or the socket cannot be made.
int ListenForInstances(const std::string& socketPath);
// Accepts one pending connection on `listenFd`; true when it came from this user
// and asked to raise the window.
bool AcceptRaiseRequest(int listenFd);

}  // namespace kobarin
