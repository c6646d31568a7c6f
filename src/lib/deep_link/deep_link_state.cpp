/*
 * Implements DeepLinkState's two locked steps, each taking the ready lock before the pending lock.
 */
#include "lib/deep_link/deep_link_state.hpp"

#include <utility>

namespace quillforge {

std::optional<std::string> DeepLinkState::park_unless_ready(std::string url)
{
    std::lock_guard ready(m_ready_mutex);
    // A ready page gets the link straight back, and the pending slot is left alone.
    if (m_is_frontend_ready)
        return url;
    std::lock_guard pending(m_pending_mutex);
    m_pending_import_url = std::move(url);
    return std::nullopt;
}

std::optional<std::string> DeepLinkState::mark_ready_and_take()
{
    std::lock_guard ready(m_ready_mutex);
    m_is_frontend_ready = true;
    std::lock_guard pending(m_pending_mutex);
    return std::exchange(m_pending_import_url, std::nullopt);
}

}
