/*
 * Runs the app with the game's hooks; its result is the exit code.
 */
#include "game_types.hpp"

int main(int argc, char** argv) { return pf::runApp(argc, argv, kitchen::gameHooks()); }
