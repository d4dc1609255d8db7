#include "GameInit.h"

#include "Platform/GameMain.h"

int main(int argc, char* argv[]) { return Game_Main(argc, argv, initGame); }
