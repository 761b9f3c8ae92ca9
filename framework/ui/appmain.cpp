// The program's entry point: runs the one application object.
#include "winmain.h"

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
