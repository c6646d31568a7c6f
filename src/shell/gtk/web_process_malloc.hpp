#pragma once

namespace quillforge {

// Has the web processes started after this call map each large block of memory on its own, so that it goes back to
// the system as soon as it is freed. Call before the first web view is made.
void map_large_blocks_in_web_process();

}
