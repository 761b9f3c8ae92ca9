// Keeps the engine's processes under their memory ceilings. The engine can
// end a web process over its limit itself, but it measures a process on the
// process's own main thread by reading its whole memory map, about ten
// milliseconds a look, which a page busy laying out delays; looking every
// few seconds costs that at idle too. This watch reads each process's
// counters from outside instead (tens of microseconds), often while pages
// load or a process grows and rarely while nothing changes, and ends a
// process that passes its ceiling. The view then shows its page of a page
// stopped for using too much memory, and the machine keeps working.
#pragma once

namespace browser {

// Starts the watch; once, with the engine.
void StartMemoryWatch();

// A page has begun to load: the watch looks again soon.
void HurryMemoryWatch();

// Whether the watch ended a web process for its memory a moment ago: a web
// process that has just gone was ended for that.
bool WasWebProcessEndedForMemory();

} // namespace browser
