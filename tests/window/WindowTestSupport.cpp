/*
 * Reads window sizes and pixels back from the X server and writes images out as PNG files. Each
 * reader opens its own short-lived connection, checks that the server can describe the window or
 * root, and for pixels hands the drawable to one shared conversion routine. A failed read gives an
 * empty size or an invalid image, which the saving step passes over, so a caller can chain grab
 * and save without a check between them.
 */
#include "window/WindowTestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zorvel::test
{
namespace
{
/** A connection of our own to the server the windows are on. */
struct OwnDisplay
{
    Display* display = XOpenDisplay (nullptr);
    ~OwnDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
};

::Window nativeWindow (juce::Component& topLevel)
{
    // A component has no peer until it is on the desktop; 0 then tells the callers that there is
    // no window to ask about.
    auto* peer = topLevel.getPeer();
    return peer != nullptr ? (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()) : 0;
}

// Counts the zero bits below a channel mask: 0xff00 gives 8. A zero mask returns 0; without that
// test the loop would never end.
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
} // namespace

juce::Point<int> windowSizeOnServer (juce::Component& topLevel)
{
    OwnDisplay x;
    const auto window = nativeWindow (topLevel);
    XWindowAttributes attributes {};
    if (x.display == nullptr || window == 0 || XGetWindowAttributes (x.display, window, &attributes) == 0)
        return {};
    return { attributes.width, attributes.height };
}

namespace
{
/** The pixels of an area of a drawable of the server. */
juce::Image imageOf (Display* display, ::Drawable drawable, juce::Rectangle<int> area)
{
    // The area must lie inside the drawable, or the server refuses the request and there is no
    // image.
    auto* pixels = XGetImage (display, drawable, area.getX(), area.getY(), (unsigned int) area.getWidth(), (unsigned int) area.getHeight(),
                              AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    // The image starts uncleared, as the loops below set every pixel.
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    const int rs = shiftOf (pixels->red_mask), gs = shiftOf (pixels->green_mask), bs = shiftOf (pixels->blue_mask);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int px = 0; px < area.getWidth(); ++px)
        {
            const auto p = XGetPixel (pixels, px, y);
            image.setPixelAt (px, y, juce::Colour ((juce::uint8) ((p & pixels->red_mask) >> rs), (juce::uint8) ((p & pixels->green_mask) >> gs),
                                                   (juce::uint8) ((p & pixels->blue_mask) >> bs)));
        }
    XDestroyImage (pixels);
    return image;
}
} // namespace

juce::Image grabWindow (juce::Component& topLevel)
{
    OwnDisplay x;
    const auto window = nativeWindow (topLevel);
    XWindowAttributes attributes {};
    // The server refuses to read pixels from a window that is not viewable, so an unmapped one is
    // turned away here.
    if (x.display == nullptr || window == 0 || XGetWindowAttributes (x.display, window, &attributes) == 0
        || attributes.map_state != IsViewable)
        return {};

    return imageOf (x.display, window, { attributes.width, attributes.height });
}

juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    OwnDisplay x;
    if (x.display == nullptr)
        return {};

    const auto root = DefaultRootWindow (x.display);
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (x.display, root, &attributes) == 0)
        return {};

    // On a 1280 x 800 screen, an area of 200 x 200 at (1200, 700) becomes 80 x 100, and the
    // result's (0, 0) is the clipped corner.
    const auto clipped = area.getIntersection ({ attributes.width, attributes.height });
    return clipped.isEmpty() ? juce::Image() : imageOf (x.display, root, clipped);
}

void saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = screenshotFolder();
    if (folder == juce::File() || ! image.isValid())
        return;

    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // A FileOutputStream appends to an existing file, so an earlier screenshot has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace zorvel::test
