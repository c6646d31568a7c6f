/*
 * Entry point that builds and runs the application and returns an int status.
 */
#pragma once

namespace quillforge {

int run_app(int argc, char** argv);

}
