/* Time from starting a program to its first mapped top-level window and to the first frame in
 * that window that is not one flat colour, polled on the X display (a few rows sampled with
 * XGetImage every millisecond); then, a second later, the time from asking the window to close
 * (WM_DELETE_WINDOW, as a window manager's close button does) to the program's exit.
 * Usage: first-picture PROGRAM [ARGS...]; prints milliseconds ("mapped M picture P quit Q"), or
 * "timeout". */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <string.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

/* A viewable window of a useful size among the root's children that was not there before. */
static Window find_new_window(Display* d, Window* before, unsigned nbefore) {
    Window root_ret, parent, *children = NULL;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        int old = 0;
        for (unsigned j = 0; j < nbefore; ++j) old |= before[j] == children[i];
        XWindowAttributes a;
        if (!old && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width > 50 &&
            a.height > 50)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

/* True when sampled rows of the window hold more than one colour. */
static int has_picture(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return 0;
    unsigned long first = 0;
    int have_first = 0;
    for (int k = 1; k <= 9; ++k) {
        XImage* row = XGetImage(d, w, 0, a.height * k / 10, (unsigned)a.width, 1, AllPlanes, ZPixmap);
        if (!row) return 0;
        for (int x = 0; x < a.width; x += 2) {
            unsigned long p = XGetPixel(row, x, 0);
            if (!have_first) {
                first = p;
                have_first = 1;
            } else if (p != first) {
                XDestroyImage(row);
                return 1;
            }
        }
        XDestroyImage(row);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: first-picture PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first-picture: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    Window root_ret, parent, *before = NULL;
    unsigned nbefore = 0;
    XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &before, &nbefore);
    const double start = now_ms();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1, picture = -1;
    Window w = 0;
    while (now_ms() - start < 20000) {
        if (!w) {
            w = find_new_window(d, before, nbefore);
            if (w) mapped = now_ms() - start;
        }
        if (w && has_picture(d, w)) {
            picture = now_ms() - start;
            break;
        }
        usleep(1000);
    }
    double quit = -1;
    if (w && picture >= 0) {
        usleep(1000 * 1000);  /* settled: the quit is measured on a running program */
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
        e.xclient.data.l[1] = CurrentTime;
        const double asked = now_ms();
        XSendEvent(d, w, False, NoEventMask, &e);
        XFlush(d);
        while (now_ms() - asked < 5000) {
            if (waitpid(child, NULL, WNOHANG) == child) {
                quit = now_ms() - asked;
                child = 0;
                break;
            }
            usleep(200);
        }
    }
    if (child) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    if (before) XFree(before);
    XCloseDisplay(d);
    if (picture < 0) {
        printf("timeout\n");
        return 1;
    }
    printf("mapped %.1f picture %.1f quit %.1f\n", mapped, picture, quit);
    return 0;
}
