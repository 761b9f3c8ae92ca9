// Owning pointers for GObject references, beside the GLib ones of the core.
#pragma once

#include "../core/gptr.h"

#include <glib-object.h>

struct CGObjectDeleter {
    void operator()(void* p) const { g_object_unref(p); }
};

template <class T> using CGObjectPtr = std::unique_ptr<T, CGObjectDeleter>;

// Adopts a reference the caller already owns.
template <class T> CGObjectPtr<T> AfxAdopt(T* p) {
    return CGObjectPtr<T>(p);
}
