/* startup_mapwait: starts a program and reports how long it took until its first
 * top-level window was mapped on the X display.
 *
 *   startup_mapwait [-t TIMEOUT_MS] [-p SETTLE_MS] [-P] [-o FILE] -- PROGRAM [ARG...]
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
 * shows SETTLE_MS after the map, so a window mapped empty and painted later counts from
 * exec to its finished picture. The server's DAMAGE extension tells when the window's
 * pixels change; each picture is read (and compared with the last) once the window is
 * still, and counts from the change that completed it. With -P, or on a server without
 * the extension, the pixels are read about every millisecond instead and a picture counts
 * from the end of the reading that saw it first: that adds the reading's own time, more
 * for a larger window, and loads the server and the machine while the program draws. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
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

/* How long the window must have been still before its picture is read: a reading keeps
 * the server busy for milliseconds, and the program may still be drawing. */
enum { kQuietMs = 30 };

static double NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* A server time (milliseconds of the monotonic clock, 32 bits, as the X server on this
 * machine keeps it) on the clock of NowMs. A time that cannot be one of the last minutes
 * (another clock) is taken as now. */
static double ServerTimeToNow(Time serverTime) {
  const double now = NowMs();
  const unsigned long long whole = (unsigned long long)now;
  const unsigned int age = (unsigned int)(whole - (unsigned int)serverTime);
  return age < 60000 ? (double)(whole - age) : now;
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

/* Pictures and when each was first on screen; the last one is the finished window. */
enum { kMaxSeen = 20000 };
static unsigned long long hashes[kMaxSeen];
static double times[kMaxSeen];
static int seen = 0;

/* Notes picture `h` (0: none could be read) shown from `at`, unless it is the last one. */
static void NotePicture(unsigned long long h, double at) {
  if (h && (seen == 0 || hashes[seen - 1] != h) && seen < kMaxSeen) {
    hashes[seen] = h;
    times[seen] = at;
    ++seen;
  }
}

int main(int argc, char** argv) {
  int timeoutMs = 30000;
  int settleMs = 0;
  const char* outPath = NULL;
  int opt;
  int checkOnly = 0;
  int pollOnly = 0;
  while ((opt = getopt(argc, argv, "+t:p:o:cP")) != -1) {
    if (opt == 'c') {
      checkOnly = 1;
    } else if (opt == 'P') {
      pollOnly = 1;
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
    fprintf(stderr, "usage: %s [-t TIMEOUT_MS] [-p SETTLE_MS] [-P] [-o FILE] -- PROGRAM [ARG...]\n",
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
    const double until = t0 + mapMs + settleMs;
    int damageEvent = 0, damageError = 0;
    const int useDamage = !pollOnly && XDamageQueryExtension(d, &damageEvent, &damageError);
    if (useDamage) {
      /* The server reports every change of the window's pixels with its time of day (the
       * same monotonic clock as NowMs on one machine) and the serial of the last request
       * it had carried out: a reading holds every change reported before its own request.
       * A picture counts from the last change it holds, so neither the reading's own time
       * nor a moment of the server busy with something else adds to the figure; a reading
       * that a change came in behind is followed by another. */
      const Damage damage = XDamageCreate(d, mapped, XDamageReportRawRectangles);
      XSync(d, False);
      double lastChange = mapMs + t0; /* no change reported yet: what the map showed */
      double changeArrived = NowMs();
      int unread = 1;
      for (;;) {
        if (NowMs() >= until) break;
        while (XPending(d) > 0) {
          XEvent ev;
          XNextEvent(d, &ev);
          if (ev.type != damageEvent + XDamageNotify) continue;
          lastChange = ServerTimeToNow(((XDamageNotifyEvent*)&ev)->timestamp);
          changeArrived = NowMs();
          unread = 1;
        }
        if (unread && NowMs() - changeArrived >= kQuietMs) {
          const unsigned long request = NextRequest(d);
          const unsigned long long h = WindowPictureHash(d, mapped);
          double stamp = lastChange;
          unread = 0;
          while (XPending(d) > 0) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != damageEvent + XDamageNotify) continue;
            const double at = ServerTimeToNow(((XDamageNotifyEvent*)&ev)->timestamp);
            if (ev.xany.serial < request) {
              if (at > stamp) stamp = at; /* in the picture */
            } else {
              unread = 1; /* after it: read again */
            }
            if (at > lastChange) lastChange = at;
            changeArrived = NowMs();
          }
          NotePicture(h, stamp - t0);
          continue;
        }
        const double wait = unread ? changeArrived + kQuietMs - NowMs() : until - NowMs();
        int waitMs = (int)(wait + 0.999);
        if (waitMs < 1) waitMs = 1;
        struct pollfd xfd = {ConnectionNumber(d), POLLIN, 0};
        poll(&xfd, 1, waitMs);
      }
      XDamageDestroy(d, damage);
    } else {
      while (NowMs() < until) {
        const unsigned long long h = WindowPictureHash(d, mapped);
        NotePicture(h, NowMs() - t0);
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, NULL);
      }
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
