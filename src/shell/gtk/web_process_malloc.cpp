#include "shell/gtk/web_process_malloc.hpp"

#include <glib.h>
#include <string>

namespace quillforge {

// Each keystroke in a long text gives the page a string of the text's size, freed only when the collector next runs.
// glibc's malloc raises its threshold for mapping a block on its own to the largest block freed so far, so after
// the first such string all the others come from its heap, where the freed ones stay as holes the heap cannot give
// back: a thousand keystrokes in a megabyte grew the web process by tens of megabytes that the bare text area,
// whose strings are freed at once, never took. A fixed threshold keeps the default and maps every larger block.
// The web process inherits the environment; tunables the user set are kept, a threshold of theirs wins.
void map_large_blocks_in_web_process()
{
    constexpr char const* threshold = "glibc.malloc.mmap_threshold=";
    char const* current = g_getenv("GLIBC_TUNABLES");
    std::string tunables = current ? current : "";
    if (tunables.find(threshold) != std::string::npos)
        return;
    if (!tunables.empty())
        tunables += ':';
    tunables += std::string(threshold) + "131072";
    g_setenv("GLIBC_TUNABLES", tunables.c_str(), TRUE);
}

}
