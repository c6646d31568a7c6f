/*
 * Starts the program by handing the command line to run_app and returning its exit status.
 */
#include "lib/run_app.hpp"

int main(int argc, char** argv) { return quillforge::run_app(argc, argv); }
