"""Another program to drag from: a small GTK window that offers one text as
text/uri-list or text/plain, as a file manager or a chat window would.

    drag_source.py uri-list|text TEXT

Prints "ready X Y WIDTH HEIGHT" (the place to press the pointer) once the
window is on screen, then "dropped" or "cancelled" when the drag ends, and
exits."""

import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

KIND, TEXT = sys.argv[1], sys.argv[2]
TARGET = {"uri-list": "text/uri-list", "text": "text/plain;charset=utf-8"}[KIND]


def on_drag_data_get(_widget, _context, data, _info, _time):
    if KIND == "uri-list":
        data.set(Gdk.Atom.intern(TARGET, False), 8, (TEXT + "\r\n").encode("utf-8"))
    else:
        data.set(Gdk.Atom.intern(TARGET, False), 8, TEXT.encode("utf-8"))


failed = []


def on_drag_failed(_widget, _context, _result):
    failed.append(True)
    return False


def on_drag_end(_widget, _context):
    print("cancelled" if failed else "dropped", flush=True)
    GLib.timeout_add(200, Gtk.main_quit)


def on_map(_window, _event):
    def report():
        x, y = box.get_window().get_origin()[1:]
        alloc = box.get_allocation()
        print("ready %d %d %d %d" % (x, y, alloc.width, alloc.height), flush=True)
        return False
    GLib.idle_add(report)


window = Gtk.Window(title="拖动来源")
window.set_role("drag-source")
box = Gtk.EventBox()
box.add(Gtk.Label(label="拖我"))
box.set_size_request(160, 80)
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK,
                    [Gtk.TargetEntry.new(TARGET, Gtk.TargetFlags.OTHER_APP, 0)],
                    Gdk.DragAction.COPY | Gdk.DragAction.LINK)
box.connect("drag-data-get", on_drag_data_get)
box.connect("drag-end", on_drag_end)
box.connect("drag-failed", on_drag_failed)
window.connect("map-event", on_map)
window.connect("destroy", Gtk.main_quit)
window.move(int(sys.argv[3]) if len(sys.argv) > 3 else 0, int(sys.argv[4]) if len(sys.argv) > 4 else 0)
window.show_all()
GLib.timeout_add_seconds(60, Gtk.main_quit)  # never outlives a test that forgot it
Gtk.main()
