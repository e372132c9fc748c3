#include "SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "UnixSocket.h"

namespace kobarin {

namespace {

// A client gets this long to send its line, and this many may wait at once; beyond that
// the oldest goes. Neither limit is ever reached by a start of the program.
constexpr int kClientTimeoutMs = 5000;
constexpr size_t kMaxClients = 32;
constexpr size_t kMaxLine = 64;
// How long a start tries to reach an instance that holds the lock but does not listen yet
// (or whose queue is full), and how long it waits for that instance's window.
constexpr auto kConnectFor = std::chrono::milliseconds(2000);
constexpr int kAnswerWithinMs = 10000;

constexpr char kRaise[] = "raise";

bool PrivateDir(const std::string& dir) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // Someone else's folder, or a link planted in its place, must not be used.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

std::string LockPath(const std::string& socketPath) {
  return socketPath + ".lock";
}

// Whether a live process holds the instance lock (it may not listen yet).
bool LockHeld(const std::string& socketPath) {
  const int fd = open(LockPath(socketPath).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

int ConnectTo(const std::string& path, const sockaddr_un& addr) {
  const auto end = std::chrono::steady_clock::now() + kConnectFor;
  for (;;) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
    const int err = errno;
    close(fd);
    const bool later = err == EAGAIN || ((err == ENOENT || err == ECONNREFUSED) && LockHeld(path));
    if (!later || std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string PrivateRuntimeDir() {
  std::string dir;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/')
    dir = std::string(runtime) + "/kobarin";
  else
    dir = "/tmp/kobarin-" + std::to_string(getuid());
  return PrivateDir(dir) ? dir : std::string();
}

std::string InstanceSocketPath() {
  const std::string dir = PrivateRuntimeDir();
  return dir.empty() ? dir : dir + "/instance";
}

bool IsInstanceRequest(const std::string& line) {
  if (line == kRaise || line == "toggle" || line == "type-value") return true;
  for (const char* name : kShowWindows)
    if (line == std::string("show ") + name) return true;
  return false;
}

bool RaiseRunningInstance(const std::string& path) {
  return SendInstanceRequest(path, kRaise);
}

bool SendInstanceRequest(const std::string& path, const std::string& line) {
  sockaddr_un addr;
  if (!MakeSocketAddress(path, addr)) return false;
  const int fd = ConnectTo(path, addr);
  if (fd < 0) return false;
  const std::string request = line + "\n";
  bool ok = PeerIsSameUser(fd) && send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                                      static_cast<ssize_t>(request.size());
  if (ok) {
    // The instance answers once its window is up; one that closes without answering is
    // going away, and this start takes its place.
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    ok = poll(&p, 1, kAnswerWithinMs) == 1 && recv(fd, &c, 1, 0) == 1 && c == '1';
  }
  close(fd);
  return ok;
}

// ---- TInstanceServer

TInstanceServer::TInstanceServer(QObject* parent) : QObject(parent) {}

TInstanceServer::~TInstanceServer() {
  Release();
}

bool TInstanceServer::Claim(const std::string& path) {
  if (Claimed()) return true;
  sockaddr_un addr;
  if (!MakeSocketAddress(path, addr)) return false;
  // The lock, not the socket file, decides: it dies with its process, so two starts at the
  // same moment cannot both take a name left behind.
  const int lock = open(LockPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) return false;
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    close(lock);
    return false;
  }
  unlink(path.c_str());  // left by an instance that died
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(fd, SOMAXCONN) != 0) {
    if (fd >= 0) close(fd);
    close(lock);
    return false;
  }
  path_ = path;
  lockFd_ = lock;
  listenFd_ = fd;
  return true;
}

void TInstanceServer::Serve() {
  if (!Claimed() || listenNotifier_) return;
  listenNotifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
  connect(listenNotifier_, &QSocketNotifier::activated, this, &TInstanceServer::AcceptAll);
}

void TInstanceServer::Release() {
  while (!clients_.empty()) Drop(clients_.front().fd);
  delete listenNotifier_;
  listenNotifier_ = nullptr;
  if (listenFd_ < 0) return;
  // The name goes before the lock: whoever takes the lock next finds it free.
  unlink(path_.c_str());
  close(listenFd_);
  close(lockFd_);
  listenFd_ = lockFd_ = -1;
}

void TInstanceServer::AcceptAll() {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      const int err = errno;
      if (err == EINTR || err == ECONNABORTED) continue;
      if (err != EAGAIN && err != EWOULDBLOCK) {
        // Out of descriptors: stop listening for a moment rather than spin.
        listenNotifier_->setEnabled(false);
        QTimer::singleShot(200, this, [this] {
          if (listenNotifier_) listenNotifier_->setEnabled(true);
        });
      }
      return;
    }
    if (!PeerIsSameUser(fd)) {
      close(fd);
      continue;
    }
    if (clients_.size() >= kMaxClients) Drop(clients_.front().fd);
    Client c;
    c.fd = fd;
    c.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(c.notifier, &QSocketNotifier::activated, this, [this, fd] { ReadFrom(fd); });
    c.deadline = new QTimer(this);
    c.deadline->setSingleShot(true);
    connect(c.deadline, &QTimer::timeout, this, [this, fd] { Drop(fd); });
    c.deadline->start(kClientTimeoutMs);
    clients_.push_back(std::move(c));
  }
}

void TInstanceServer::ReadFrom(int fd) {
  auto it =
      std::find_if(clients_.begin(), clients_.end(), [fd](const Client& c) { return c.fd == fd; });
  if (it == clients_.end()) return;
  char buf[256];
  for (;;) {
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) break;  // gone before a whole line
    it->line.append(buf, static_cast<size_t>(n));
    const size_t eol = it->line.find('\n');
    if (eol == std::string::npos) {
      if (it->line.size() > kMaxLine) break;
      continue;
    }
    std::string line = it->line.substr(0, eol);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Anything else is dropped unanswered, as a client that is not ours deserves.
    const bool known = IsInstanceRequest(line);
    if (known) send(fd, "1", 1, MSG_NOSIGNAL);
    Drop(fd);
    if (line == kRaise) {
      emit raiseRequested();
    } else if (known) {
      emit requestReceived(QString::fromStdString(line));
    }
    return;
  }
  Drop(fd);
}

void TInstanceServer::Drop(int fd) {
  auto it =
      std::find_if(clients_.begin(), clients_.end(), [fd](const Client& c) { return c.fd == fd; });
  if (it == clients_.end()) return;
  // Either may be the sender of the signal being handled: deleted later.
  it->notifier->setEnabled(false);
  it->notifier->deleteLater();
  it->deadline->stop();
  it->deadline->deleteLater();
  close(fd);
  clients_.erase(it);
}

}  // namespace kobarin
