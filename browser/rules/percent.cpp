#include "browser/rules/percent.h"

#include <cmath>

namespace browser {

int Percent(double fraction) {
    if (!(fraction > 0))
        return 0;
    return fraction >= 1 ? 100 : static_cast<int>(std::floor(fraction * 100));
}

} // namespace browser
