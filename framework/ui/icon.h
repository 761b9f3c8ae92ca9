// Icons from the program's resources.
#pragma once

#include "../core/afxtypes.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

// A new reference to the icon nID drawn at size x size pixels, or null.
GdkPixbuf* AfxLoadIcon(UINT nID, int size);
