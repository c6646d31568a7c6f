#pragma once

namespace quillforge {

// Has the web processes started after this call map each large block of memory on its own, so that it goes back to
// the system as soon as it is freed. It sets the environment: call it before GTK starts.
void map_large_blocks_in_web_process();

}
