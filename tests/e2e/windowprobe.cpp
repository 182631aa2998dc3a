// Prints a window's size and the colour of one of its pixels, the centre
// unless X and Y are given, as read back from the X server ("800 600 1a2b3c"),
// for tests that check what the program shows. Given a width and a height
// too, it prints a digest of that rectangle's pixels in place of the colour
// ("800 600 #9f3c01aa"), so that a test sees whether a region changed.
// With --icon it prints the size of the icon the window carries for the
// desktop (_NET_WM_ICON) and whether its pixels are those of a file of raw
// RGBA bytes ("64 64 same", "64 64 differs", "none").
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Pixels that show nothing (alpha 0) match whatever colour they hold.
bool samePixels(const unsigned long* argb, const std::string& rgba, unsigned long count)
{
    if (rgba.size() != count * 4)
        return false;
    for (unsigned long i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(rgba.data() + i * 4);
        const unsigned long alpha = (argb[i] >> 24) & 0xFF;
        if (alpha != p[3])
            return false;
        const unsigned long colour = static_cast<unsigned long>(p[0]) << 16 | static_cast<unsigned long>(p[1]) << 8 | p[2];
        if (alpha != 0 && (argb[i] & 0xFFFFFF) != colour)
            return false;
    }
    return true;
}

int probeIcon(Display* display, Window window, const char* rgbaFile)
{
    std::ifstream in(rgbaFile, std::ios::binary);
    const std::string rgba((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Long offsets and lengths: 2 + 256 x 256 covers the largest icon.
    const int status = XGetWindowProperty(display, window, property, 0, 2 + 256 * 256, False, XA_CARDINAL, &type, &format,
                                          &count, &after, &data);
    if (status != Success || type != XA_CARDINAL || format != 32 || count < 2) {
        if (data != nullptr)
            XFree(data);
        std::printf("none\n");
        return 0;
    }
    // Format 32 comes as an array of long, whatever the width of a long.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    const unsigned long width = values[0];
    const unsigned long height = values[1];
    const bool whole = width * height == count - 2;
    const bool same = whole && samePixels(values + 2, rgba, width * height);
    std::printf("%lu %lu %s\n", width, height, same ? "same" : "differs");
    XFree(data);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool icon = argc == 4 && std::strcmp(argv[1], "--icon") == 0;
    if (!icon && argc != 2 && argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s WINDOW-ID [X Y [W H]]\n       %s --icon WINDOW-ID RGBA-FILE\n", argv[0], argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    if (icon) {
        const int result = probeIcon(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), argv[3]);
        XCloseDisplay(display);
        return result;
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
