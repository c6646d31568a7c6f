#pragma once

#include <cstddef>
#include <functional>

namespace quillforge {

// Hands a task to worker threads; nothing waits for it.
using Spawn = std::function<void(std::function<void()>)>;

// Runs `body(i)` once for every i below `count`, on the calling thread and on up to `helpers` tasks of `spawn`
// (none: all on the calling thread), and returns when every call has returned. The caller waits only for items a
// helper has already taken, never for a helper still queued, so a runtime whose workers are all busy (a folder
// picker left open) delays nothing.
void parallel_for(std::size_t count, Spawn const& spawn, unsigned helpers, std::function<void(std::size_t)> const& body);

}
