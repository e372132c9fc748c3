// The parts of the desktop services that need no display: the start-up entry, the
// language override, the restart hand-over and the working-set trim.
#include "DesktopServices.h"

#include <QtGui/qguiapplication_platform.h>
#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "IniStore.h"
#include "Paths.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "UnixSocket.h"

#ifdef KOBARIN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace kobarin {

namespace {

constexpr char kReadyVariable[] = "KOBARIN_READY_SOCKET";
constexpr char kReady[] = "ready";

// The escapes every string value of a desktop entry takes.
std::string EscapeDesktopString(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  // Leading blanks would be trimmed away by readers.
  if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
  return out;
}

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Reads the ready word from an accepted peer before the deadline.
bool ReadsReady(int fd, Clock::time_point deadline) {
  char buf[sizeof kReady - 1];
  std::size_t got = 0;
  while (got < sizeof buf) {
    pollfd p{fd, POLLIN, 0};
    int left = MsLeft(deadline);
    if (left == 0) return false;
    int r = poll(&p, 1, left);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    ssize_t n = recv(fd, buf + got, sizeof buf - got, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return std::memcmp(buf, kReady, sizeof buf) == 0;
}

bool WaitReady(int listenFd, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int left = MsLeft(deadline);
    if (left == 0) return false;
    pollfd p{listenFd, POLLIN, 0};
    int r = poll(&p, 1, left);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    bool ok = PeerIsSameUser(fd) && ReadsReady(fd, deadline);
    close(fd);
    if (ok) return true;
  }
}

// Maps the pages of [data, data + size) for writing in one call, a fraction of the time of a
// first touch for each; false where the kernel cannot (the pages are then touched as used).
bool MapPagesNow(const void* data, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
  return madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
#else
  (void)data;
  (void)size;
  return false;
#endif
}

}  // namespace

bool WaylandSession() {
  const char* type = std::getenv("XDG_SESSION_TYPE");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (type && std::strcmp(type, "wayland") == 0) || (wayland && *wayland);
}

std::string LocaleOverridePath() {
  return ConfigHome() + "/Kobarin/locales.ini";
}

void FlushToDisplay() {
#ifdef KOBARIN_HAVE_XCB
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (xcb_connection_t* c = x11 ? x11->connection() : nullptr) xcb_flush(c);
#endif
}

void PrepareFirstFrame(QWidget& w) {
  // Only stores known to make their image when sized (X11's, and the offscreen one of the
  // tests): Wayland's has no buffer before its first paint and must not be asked for one.
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen")) return;
  QBackingStore* store = w.isVisible() ? w.backingStore() : nullptr;
  if (!store) return;
  // Qt sizes its store at the first paint all the same; with the size already right the
  // paint keeps the same image and still draws the whole window, marked dirty by show().
  if (store->size() != w.size()) store->resize(w.size());
  const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
  if (image && !image->isNull())
    MapPagesNow(image->constBits(), static_cast<std::size_t>(image->sizeInBytes()));
}

void TrimWorkingSet() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

void WarmHeap(std::size_t bytes, const std::atomic<bool>* stop) {
#ifdef __GLIBC__
  // Blocks well below the size the C library maps apart, so they come from the heap.
  constexpr std::size_t kBlock = 32 * 1024;
  constexpr std::size_t kPage = 4096;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  for (std::size_t n = 0; n < bytes && !stopped(); n += kBlock) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
  }
  // The blocks lie side by side at the top of the heap: their pages are mapped in one call.
  // Touched one by one where that cannot be.
  bool mapped = false;
  if (!blocks.empty()) {
    const auto [low, high] = std::minmax_element(blocks.begin(), blocks.end());
    const std::size_t span =
        reinterpret_cast<std::uintptr_t>(*high) + kBlock - reinterpret_cast<std::uintptr_t>(*low);
    mapped = span <= 2 * blocks.size() * kBlock && MapPagesNow(*low, span);
  }
  for (std::size_t b = 0; !mapped && b < blocks.size() && !stopped(); ++b)
    for (std::size_t i = 0; i < kBlock; i += kPage) static_cast<volatile char*>(blocks[b])[i] = 0;
  if (blocks.size() < 2) {
    for (void* b : blocks) std::free(b);
    return;
  }
  // Freed memory that reaches the top of the heap goes back to the system at once: the
  // last block, shrunk in place, stays allocated above the others. It is freed with the
  // next warming, or never: a few bytes.
  static void* cap = nullptr;
  std::free(cap);
  cap = std::realloc(blocks.back(), 16);
  blocks.pop_back();
  for (void* b : blocks) std::free(b);
#else
  (void)bytes;
  (void)stop;
#endif
}

std::string AutostartPath(const std::string& title) {
  return ConfigHome() + "/autostart/" + title + ".desktop";
}

bool AutostartExists(const std::string& title) {
  struct stat st;
  return stat(AutostartPath(title).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string QuoteDesktopExec(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A lone % would start a field code.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The quoting rules apply to the value after the string escapes are undone.
  return EscapeDesktopString(quoted);
}

bool WriteAutostartEntry(const std::string& title, const std::string& exePath) {
  if (title.empty() || exePath.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(ConfigHome() + "/autostart", ec);
  std::string text = "[Desktop Entry]\nType=Application\nName=" + EscapeDesktopString(title) +
                     "\nExec=" + QuoteDesktopExec(exePath) + " " + kStartMinimizedSwitch +
                     "\nTerminal=false\n";
  return WriteFileAtomic(AutostartPath(title), text);
}

bool RemoveAutostartEntry(const std::string& title) {
  std::string path = AutostartPath(title);
  return unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::string GetLocaleOverrideL(const std::string& exePath) {
  if (exePath.empty()) return {};
  return IniStore(LocaleOverridePath()).ReadString(settings::kLocalesSection, exePath, "");
}

bool SetLocaleOverrideL(const std::string& exePath, const std::string& value) {
  if (exePath.empty()) return false;
  RemoveSaveLeftovers(LocaleOverridePath());
  // Other programs' entries share the file: only this one is changed, under the lock.
  IniStore store(LocaleOverridePath());
  store.WriteString(settings::kLocalesSection, exePath, value);
  return store.UpdateFile();
}

std::string DefaultLocaleOverride() {
  return QLocale::system().language() == QLocale::Japanese ? "JA" : "ENU";
}

bool IsJapaneseOverride(const std::string& value) {
  return SameText(value, "JA") || SameText(value, "ja-JP");
}

bool StartAndWaitReady(const std::string& exe, const std::vector<std::string>& args,
                       int timeoutMs) {
  std::string instance = InstanceSocketPath();
  if (instance.empty()) return false;
  static std::atomic<unsigned> serial{0};
  std::string path = instance.substr(0, instance.rfind('/')) + "/ready-" +
                     std::to_string(getpid()) + "-" + std::to_string(++serial);
  sockaddr_un addr;
  if (!MakeSocketAddress(path, addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  unlink(path.c_str());  // left by an earlier process of the same id
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (ok) {
    chmod(path.c_str(), 0600);
    ok = listen(fd, 4) == 0;
  }
  if (ok) {
    QProcess process;
    process.setProgram(QString::fromStdString(exe));
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    process.setArguments(list);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kReadyVariable), QString::fromStdString(path));
    process.setProcessEnvironment(env);
    ok = process.startDetached() && WaitReady(fd, timeoutMs);
  }
  close(fd);
  unlink(path.c_str());
  return ok;
}

void ReportReadyToParent() {
  if (!qEnvironmentVariableIsSet(kReadyVariable)) return;
  std::string path = qEnvironmentVariable(kReadyVariable).toStdString();
  // Gone at once, so that a restart this instance makes later is not mistaken for this one.
  qunsetenv(kReadyVariable);
  sockaddr_un addr;
  if (!MakeSocketAddress(path, addr)) return;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && PeerIsSameUser(fd))
    send(fd, kReady, sizeof kReady - 1, MSG_NOSIGNAL);
  close(fd);
}

}  // namespace kobarin
