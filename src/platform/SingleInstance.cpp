#include "SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kobarin {

namespace {

bool PrivateDir(const std::string& dir) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // Someone else's folder, or a link planted in its place, must not be used.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerIsMe(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

constexpr char kRaise[] = "raise\n";

}  // namespace

std::string InstanceSocketPath() {
  std::string dir;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/')
    dir = std::string(runtime) + "/kobarin";
  else
    dir = "/tmp/kobarin-" + std::to_string(getuid());
  if (!PrivateDir(dir)) return {};
  return dir + "/instance";
}

bool RaiseRunningInstance(const std::string& path) {
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && PeerIsMe(fd) &&
            send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) == sizeof kRaise - 1;
  if (ok) {
    // Wait briefly for the answer, so that the first window is up before this one ends.
    pollfd p{fd, POLLIN, 0};
    char c;
    ok = poll(&p, 1, 2000) == 1 && recv(fd, &c, 1, 0) == 1;
  }
  close(fd);
  return ok;
}

int ListenForInstances(const std::string& path) {
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // A socket left by an instance that died answers no connection: take its place.
    bool stale = false;
    if (errno == EADDRINUSE) {
      int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      stale = probe >= 0 && connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
              errno == ECONNREFUSED;
      if (probe >= 0) close(probe);
    }
    if (!stale || unlink(path.c_str()) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      close(fd);
      return -1;
    }
  }
  chmod(path.c_str(), 0600);
  if (listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool AcceptRaiseRequest(int listenFd) {
  int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return false;
  bool ok = PeerIsMe(fd);
  if (ok) {
    char buf[sizeof kRaise - 1];
    pollfd p{fd, POLLIN, 0};
    ok = poll(&p, 1, 500) == 1 && recv(fd, buf, sizeof buf, 0) == sizeof buf &&
         std::memcmp(buf, kRaise, sizeof buf) == 0;
    if (ok) send(fd, "1", 1, MSG_NOSIGNAL);
  }
  close(fd);
  return ok;
}

}  // namespace kobarin
