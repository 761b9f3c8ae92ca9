"""Xlib and XTest through ctypes, for the end-to-end tests and the benchmark:
the event structures and constants they read, and the calls they make,
declared once. Importing it loads the libraries and sets an error handler
that ignores errors: a window may go away between an event and a question
about it, and Xlib's default handler would end the process for that."""

import ctypes
import ctypes.util


class XAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong)]


class XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("override_redirect", ctypes.c_int)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XPropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("atom", ctypes.c_ulong),
                ("time", ctypes.c_ulong), ("state", ctypes.c_int)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xany", XAnyEvent), ("xcreatewindow", XCreateWindowEvent),
                ("xmap", XMapEvent), ("xproperty", XPropertyEvent),
                ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


CREATE_NOTIFY, DESTROY_NOTIFY, MAP_NOTIFY, PROPERTY_NOTIFY, CLIENT_MESSAGE = 16, 17, 19, 28, 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
PROPERTY_CHANGE_MASK = 1 << 22
STRUCTURE_NOTIFY_MASK = 1 << 17


def _load_xlib():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    dp, win, atom = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong
    for name, res, args in [
        ("XInitThreads", ctypes.c_int, []),
        ("XOpenDisplay", dp, [ctypes.c_char_p]),
        ("XCloseDisplay", ctypes.c_int, [dp]),
        ("XDefaultRootWindow", win, [dp]),
        ("XConnectionNumber", ctypes.c_int, [dp]),
        ("XInternAtom", atom, [dp, ctypes.c_char_p, ctypes.c_int]),
        ("XSelectInput", ctypes.c_int, [dp, win, ctypes.c_long]),
        ("XPending", ctypes.c_int, [dp]),
        ("XNextEvent", ctypes.c_int, [dp, ctypes.POINTER(XEvent)]),
        ("XFlush", ctypes.c_int, [dp]),
        ("XSync", ctypes.c_int, [dp, ctypes.c_int]),
        ("XFree", ctypes.c_int, [ctypes.c_void_p]),
        ("XGetWindowProperty", ctypes.c_int,
         [dp, win, atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, atom,
          ctypes.POINTER(atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
          ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]),
        ("XStringToKeysym", ctypes.c_ulong, [ctypes.c_char_p]),
        ("XKeysymToKeycode", ctypes.c_ubyte, [dp, ctypes.c_ulong]),
        ("XSetInputFocus", ctypes.c_int, [dp, win, ctypes.c_int, ctypes.c_ulong]),
        ("XRaiseWindow", ctypes.c_int, [dp, win]),
        ("XGetSelectionOwner", win, [dp, atom]),
        ("XDefaultScreen", ctypes.c_int, [dp]),
        ("XSendEvent", ctypes.c_int, [dp, win, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]),
        ("XDisplayKeycodes", ctypes.c_int, [dp, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]),
        ("XGetKeyboardMapping", ctypes.POINTER(ctypes.c_ulong),
         [dp, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]),
        ("XChangeKeyboardMapping", ctypes.c_int,
         [dp, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]),
    ]:
        fn = getattr(x11, name)
        fn.restype, fn.argtypes = res, args
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    xtst.XTestFakeKeyEvent.restype = ctypes.c_int
    xtst.XTestFakeKeyEvent.argtypes = [dp, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    return x11, xtst


X11, XTST = _load_xlib()
X11.XInitThreads()

# A window may go away between an event and our question about it; Xlib's
# default handler would end the process for that.
_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
X11.XSetErrorHandler.restype = ctypes.c_void_p
X11.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER.__class__]
X11.XSetErrorHandler(_X_ERROR_HANDLER)
