// Prints a window's size and the colour of one of its pixels, the centre
// unless X and Y are given, as read back from the X server ("800 600 1a2b3c"),
// for tests that check what the program shows. Given a width and a height
// too, it prints a digest of that rectangle's pixels in place of the colour
// ("800 600 #9f3c01aa"), so that a test sees whether a region changed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s WINDOW-ID [X Y [W H]]\n", argv[0]);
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
    const int x = argc >= 4 ? std::atoi(argv[2]) : attributes.width / 2;
    const int y = argc >= 4 ? std::atoi(argv[3]) : attributes.height / 2;
    const int w = argc == 6 ? std::atoi(argv[4]) : 1;
    const int h = argc == 6 ? std::atoi(argv[5]) : 1;
    if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > attributes.width || y + h > attributes.height) {
        XCloseDisplay(display);
        return 1;
    }
    if (argc == 6) {
        XImage* region = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
        // FNV-1a over the rectangle's colours, row by row.
        unsigned long digest = 2166136261ul;
        for (int row = 0; region != nullptr && row < h; ++row)
            for (int column = 0; column < w; ++column) {
                digest ^= XGetPixel(region, column, row) & 0xFFFFFF;
                digest = (digest * 16777619ul) & 0xFFFFFFFFul;
            }
        if (region != nullptr)
            XDestroyImage(region);
        std::printf("%d %d #%08lx\n", attributes.width, attributes.height, digest);
        XCloseDisplay(display);
        return region != nullptr ? 0 : 1;
    }
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image != nullptr)
        XDestroyImage(image);
    std::printf("%d %d %06lx\n", attributes.width, attributes.height, pixel);
    XCloseDisplay(display);
    return image != nullptr ? 0 : 1;
}
