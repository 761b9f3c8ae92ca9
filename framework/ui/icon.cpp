#include "icon.h"

#include "../core/resources.h"
#include "gobjectptr.h"

GdkPixbuf* AfxLoadIcon(UINT nID, int size) {
    const CIconResource* pIcon = AfxGetResourceHandle().FindIcon(nID);
    if (!pIcon || pIcon->images.empty())
        return nullptr;
    // The smallest image at least as large as asked for, else the largest.
    const CIconImage* pImage = &pIcon->images.back();
    for (const CIconImage& image : pIcon->images) {
        if (image.nSize >= size) {
            pImage = &image;
            break;
        }
    }
    auto loader = AfxAdopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (!loader ||
        !gdk_pixbuf_loader_write(loader.get(), pImage->png.data(), pImage->png.size(), nullptr) ||
        !gdk_pixbuf_loader_close(loader.get(), nullptr))
        return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!pixbuf)
        return nullptr;
    if (pImage->nSize != size)
        return gdk_pixbuf_scale_simple(pixbuf, size, size, GDK_INTERP_BILINEAR);
    return GDK_PIXBUF(g_object_ref(pixbuf));
}
