// Idle-time updating of the user interface: once after each batch of
// events, never on a timer.
#pragma once

// Routes every event through the idle scheduler; called once at start-up.
void AfxInstallIdleHandler();
// Asks for one idle update after the current batch of events (several asks
// before it runs give one update).
void AfxScheduleIdleUpdate();
