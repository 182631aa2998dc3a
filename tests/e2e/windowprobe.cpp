// Prints a window's size and the colour of one of its pixels, the centre
// unless X and Y are given, as read back from the X server ("800 600 1a2b3c"),
// for tests that check what the program shows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s WINDOW-ID [X Y]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        XCloseDisplay(display);
        return 1;
    }
    const int x = argc == 4 ? std::atoi(argv[2]) : attributes.width / 2;
    const int y = argc == 4 ? std::atoi(argv[3]) : attributes.height / 2;
    if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) {
        XCloseDisplay(display);
        return 1;
    }
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image != nullptr)
        XDestroyImage(image);
    std::printf("%d %d %06lx\n", attributes.width, attributes.height, pixel);
    XCloseDisplay(display);
    return image != nullptr ? 0 : 1;
}
