// Whole percentages of progress, as the status bar shows them.
#pragma once

namespace browser {

// Whole percent of a fraction from 0 to 1, never above 100.
int Percent(double fraction);

} // namespace browser
