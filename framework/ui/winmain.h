// The program's start on the GTK window system.
#pragma once

// Runs the application object: initialisation, event loop, exit status.
int AfxWinMain(int argc, char** argv);
