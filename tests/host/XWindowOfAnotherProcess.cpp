// A client of the X server in a process of its own, for the tests of the X
// error record: makes a window and destroys it, writes its id on stdout,
// then keeps its connection open until stdin closes.

#include <X11/Xlib.h>

#include <cstdio>

int main()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 1;

    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 16, 16, 0, 0, 0);
    XSync (display, False);
    XDestroyWindow (display, window);
    XSync (display, False);

    std::printf ("%lx\n", window);
    std::fflush (stdout);

    while (std::getchar() != EOF)
        ;

    XCloseDisplay (display);
    return 0;
}
