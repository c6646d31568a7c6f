#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace quillforge {

// Holds an accepted import link until the page says it is ready to receive one, for the life of the process.
//
// Lock order: m_ready_mutex first, and m_pending_mutex only while m_ready_mutex is held; no other lock is taken
// while either is held. So "read the flag, then park" and "set the flag, then take the parked link" are each one
// step: a link is parked only while the page is not ready, and every link parked before the page became ready is
// in the answer of its first frontend_ready.
class DeepLinkState {
public:
    // While the page is not ready: parks `url` (dropping an older parked one) and answers none. Once it is ready:
    // answers `url` back, for the caller to send after the locks are released.
    std::optional<std::string> park_unless_ready(std::string url);

    // Marks the page ready for good and takes the parked link, if there is one.
    std::optional<std::string> mark_ready_and_take();

private:
    std::mutex m_ready_mutex;
    bool m_is_frontend_ready = false; // guarded by m_ready_mutex
    std::mutex m_pending_mutex;
    std::optional<std::string> m_pending_import_url; // guarded by m_pending_mutex
};

}
