/* startup_mapwait: starts a program and reports how long it took until its first
 * top-level window was mapped on the X display.
 *
 *   startup_mapwait [-t TIMEOUT_MS] [-p SETTLE_MS] [-o FILE] -- PROGRAM [ARG...]
 *   startup_mapwait -c        exits 0 when the display ($DISPLAY) can be opened
 *
 * Writes one line to FILE (standard output without -o), "pid=P map_ms=M", or
 * "pid=P map_ms=-" when no window came up in time or the program ended first. Then it
 * waits for the program to end: the program runs in a session of its own (its process
 * group id is its pid), so that the caller can measure it further and end it with
 * everything it started, and this helper reaps it.
 *
 * The clock starts just before fork; the window counts once the server has mapped a
 * top-level, non-override-redirect window. Without a window manager that happens as the
 * program asks for it, so on a bare server (Xvfb) the figure is exec -> window up.
 * Only windows of the started program count when they carry _NET_WM_PID; windows that
 * do not carry it count as the program's, as nothing else runs on the private server.
 *
 * With -p, the line also gives "content_ms=C": when the window first showed what it
 * shows SETTLE_MS after the map (its pixels are read about every millisecond until
 * then and compared with the last picture), so a window mapped empty and painted later
 * counts from exec to its finished picture. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* FNV-1a of a picture's bytes. */
static unsigned long long HashBytes(const char* p, size_t n) {
  unsigned long long h = 1469598103934665603ULL;
  for (size_t i = 0; i < n; ++i) h = (h ^ (unsigned char)p[i]) * 1099511628211ULL;
  return h;
}

/* The window's picture hashed, 0 when it cannot be read (not viewable yet). */
static unsigned long long WindowPictureHash(Display* d, Window w) {
  Window rootRet;
  int x, y;
  unsigned int width, height, border, depth;
  if (!XGetGeometry(d, w, &rootRet, &x, &y, &width, &height, &border, &depth)) return 0;
  XImage* img = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!img) return 0;
  const unsigned long long h =
      HashBytes(img->data, (size_t)img->bytes_per_line * (size_t)img->height) ^ width ^
      ((unsigned long long)height << 32);
  XDestroyImage(img);
  return h ? h : 1;
}

static double NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0; /* a window may vanish before we look at it */
}

/* The _NET_WM_PID of a window, 0 when it carries none. */
static long WindowPid(Display* d, Window w, Atom pidAtom) {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = NULL;
  long pid = 0;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                         &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && n == 1) pid = *(long*)data;
    XFree(data);
  }
  return pid;
}

/* Whether `pid` is `root` or one of its descendants (a launcher may hand over). */
static int DescendsFrom(long pid, long root) {
  for (int depth = 0; pid > 1 && depth < 16; ++depth) {
    if (pid == root) return 1;
    char path[64], buf[512];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    size_t len = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[len] = 0;
    const char* close = strrchr(buf, ')');
    long ppid = 0;
    if (!close || sscanf(close + 1, " %*c %ld", &ppid) != 1) return 0;
    pid = ppid;
  }
  return 0;
}

int main(int argc, char** argv) {
  int timeoutMs = 30000;
  int settleMs = 0;
  const char* outPath = NULL;
  int opt;
  int checkOnly = 0;
  while ((opt = getopt(argc, argv, "+t:p:o:c")) != -1) {
    if (opt == 'c') {
      checkOnly = 1;
    } else if (opt == 't') {
      timeoutMs = atoi(optarg);
    } else if (opt == 'p') {
      settleMs = atoi(optarg);
    } else if (opt == 'o') {
      outPath = optarg;
    } else {
      optind = argc;
      break;
    }
  }
  if (checkOnly) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    XCloseDisplay(d);
    return 0;
  }
  if (optind >= argc) {
    fprintf(stderr, "usage: %s [-t TIMEOUT_MS] [-p SETTLE_MS] [-o FILE] -- PROGRAM [ARG...]\n",
            argv[0]);
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "startup_mapwait: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(d);
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const double t0 = NowMs();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    close(ConnectionNumber(d));
    setsid();
    execvp(argv[optind], argv + optind);
    fprintf(stderr, "startup_mapwait: cannot run %s: %s\n", argv[optind], strerror(errno));
    _exit(127);
  }

  double mapMs = -1;
  Window mapped = None;
  int ended = 0;
  struct pollfd pfd = {ConnectionNumber(d), POLLIN, 0};
  while (mapMs < 0) {
    while (XPending(d) > 0 && mapMs < 0) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type != MapNotify || ev.xmap.event != root || ev.xmap.override_redirect) continue;
      const double at = NowMs();
      const long pid = WindowPid(d, ev.xmap.window, pidAtom);
      if (pid == 0 || DescendsFrom(pid, child)) {
        mapMs = at - t0;
        mapped = ev.xmap.window;
      }
    }
    if (mapMs >= 0) break;
    if (waitpid(child, NULL, WNOHANG) == child) { /* ended without a window */
      ended = 1;
      break;
    }
    const int left = (int)(t0 + timeoutMs - NowMs());
    if (left <= 0) break;
    poll(&pfd, 1, left < 20 ? left : 20);
  }
  double contentMs = -1;
  if (mapMs >= 0 && settleMs > 0) {
    /* Pictures and when each was first seen; the last one is the finished window. */
    enum { kMaxSeen = 20000 };
    static unsigned long long hashes[kMaxSeen];
    static double times[kMaxSeen];
    int seen = 0;
    const double until = t0 + mapMs + settleMs;
    while (NowMs() < until) {
      const unsigned long long h = WindowPictureHash(d, mapped);
      if (h && (seen == 0 || hashes[seen - 1] != h) && seen < kMaxSeen) {
        hashes[seen] = h;
        times[seen] = NowMs() - t0;
        ++seen;
      }
      struct timespec pause = {0, 1000000};
      nanosleep(&pause, NULL);
    }
    if (seen > 0) contentMs = times[seen - 1];
  }
  XCloseDisplay(d);
  FILE* out = outPath ? fopen(outPath, "w") : stdout;
  if (!out) out = stdout;
  if (mapMs >= 0 && settleMs > 0 && contentMs >= 0)
    fprintf(out, "pid=%d map_ms=%.2f content_ms=%.2f\n", (int)child, mapMs, contentMs);
  else if (mapMs >= 0)
    fprintf(out, "pid=%d map_ms=%.2f\n", (int)child, mapMs);
  else
    fprintf(out, "pid=%d map_ms=-\n", (int)child);
  fflush(out);
  if (out != stdout) fclose(out);
  while (!ended && waitpid(child, NULL, 0) < 0 && errno == EINTR) {
  }
  return mapMs >= 0 ? 0 : 1;
}
