// The area an X window is drawn in while it runs: watches the window given (its id, decimal or
// 0x…) through the DAMAGE extension, each rectangle as the X server reports it, until SIGINT or
// SIGTERM; then prints "<rectangles> <pixels>". With DAMAGE_VERBOSE set, each rectangle goes to
// standard error as "<server time> <x>,<y> <width>x<height>", after "== $DAMAGE_LABEL" if set.
// The whole-window rectangle reported when the watch starts is left out.
//
//   cc -O2 -o damage_log bench/damage_log.c $(pkg-config --cflags --libs xdamage x11)
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>

static volatile sig_atomic_t stop = 0;
static void on_signal(int signal_number) {
  (void)signal_number;
  stop = 1;
}

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: damage_log WINDOW\n");
    return 2;
  }
  Display *display = XOpenDisplay(NULL);
  if (!display) return 3;
  int event_base, error_base;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) return 4;
  Window window = strtoul(argv[1], NULL, 0);
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  const int verbose = getenv("DAMAGE_VERBOSE") != NULL;
  if (verbose && getenv("DAMAGE_LABEL")) fprintf(stderr, "== %s\n", getenv("DAMAGE_LABEL"));
  signal(SIGINT, on_signal);
  signal(SIGTERM, on_signal);
  long long rectangles = 0, pixels = 0;
  const int fd = ConnectionNumber(display);
  while (!stop) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != event_base + XDamageNotify) continue;
      const XDamageNotifyEvent *notify = (const XDamageNotifyEvent *)&event;
      const XRectangle *area = &notify->area;
      if (area->x == 0 && area->y == 0 && area->width == notify->geometry.width &&
          area->height == notify->geometry.height)
        continue;
      rectangles += 1;
      pixels += (long long)area->width * area->height;
      if (verbose) fprintf(stderr, "%lu %d,%d %dx%d\n", notify->timestamp, area->x, area->y, area->width, area->height);
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    struct timeval wait = {0, 50000};
    select(fd + 1, &readable, NULL, NULL, &wait);
  }
  printf("%lld %lld\n", rectangles, pixels);
  return 0;
}
