#include "lib/run_app.hpp"

#include <cstdio>

namespace quillforge {

// Until the window exists the program only says what it is.
int run_app(int, char**)
{
    std::puts("Quillforge 0.3.2");
    return 0;
}

}
