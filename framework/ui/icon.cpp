#include "icon.h"

#include "../core/gptr.h"
#include "../core/resources.h"

GdkPixbuf* AfxLoadIcon(UINT nID, int size) {
    const CIconResource* pIcon = AfxGetResourceHandle().FindIcon(nID);
    if (!pIcon)
        return nullptr;
    auto loader = AfxAdopt(gdk_pixbuf_loader_new());
    gdk_pixbuf_loader_set_size(loader.get(), size, size);
    const auto* data = reinterpret_cast<const guchar*>(pIcon->svg.data());
    if (!gdk_pixbuf_loader_write(loader.get(), data, pIcon->svg.size(), nullptr) ||
        !gdk_pixbuf_loader_close(loader.get(), nullptr))
        return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    return pixbuf ? GDK_PIXBUF(g_object_ref(pixbuf)) : nullptr;
}
