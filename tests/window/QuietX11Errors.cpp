// A test program dies on the first X error (the class library installs its own
// non-fatal handler only in applications): this one logs nothing and goes on. It is
// installed before main, and so before the first display connection.
#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

const struct QuietX11Errors
{
    QuietX11Errors() { XSetErrorHandler (ignoreXError); }
} quietX11Errors;
} // namespace
