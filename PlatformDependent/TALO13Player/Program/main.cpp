/*
 * Hands the process's arguments to PlayerMain and returns its result.
 */
#include "PlatformDependent/TALO13Player/PlayerEntry.h"

int main(int argc, char** argv) { return PlayerMain(argc, argv); }
