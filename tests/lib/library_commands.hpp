/*
 * Sends library commands through invoke_handler with a context whose settings file lives under the
 * temporary home. The context's spawn hook starts a real thread for each task. Each answer is
 * awaited through a promise, so a handler may answer from any thread. Spawned threads are recorded
 * under a mutex and joined in TearDown, including threads added while earlier ones are still being
 * joined. The ok and error helpers check the answer's success flag and return its payload.
 * use_root writes the root folder into the settings, and tests call it before any command touches
 * the library.
 */
#pragma once

#include "lib/dispatcher.hpp"
#include "library/root_folder.hpp"
#include "lib/settings_path.hpp"

#include "support/temp_dir.hpp"

#include <fmt/format.h>
#include <future>
#include <mutex>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace quillforge::testing {

// Runs the library's commands through the dispatcher against a real folder under a fresh HOME.
class LibraryCommandsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_context.settings_file = settings_file_path();
        // Each task starts on its own thread at once; the lock lets a worker thread spawn further
        // tasks while the test thread reads the list.
        m_context.spawn = [this](std::function<void()> task) {
            std::lock_guard lock(m_workers_mutex);
            m_workers.emplace_back(std::move(task));
        };
    }

    void TearDown() override
    {
        // A command's helpers may still be spawning while the first workers are joined.
        for (std::size_t i = 0;; ++i) {
            std::unique_lock lock(m_workers_mutex);
            if (i == m_workers.size())
                break;
            auto worker = std::move(m_workers[i]);
            lock.unlock();
            worker.join();
        }
        TempHomeTest::TearDown();
    }

    std::filesystem::path root() const { return dir() / "library"; }
    void use_root(std::string const& text) { ASSERT_TRUE(set_root_folder(m_context.settings_file, text)); }
    void use_root() { use_root(root().string()); }

    // The future blocks until the responder sets a value, which may happen on a spawned thread
    // rather than inside invoke_handler.
    InvokeAnswer invoke(std::string const& command, std::string const& args_json = "{}")
    {
        std::promise<InvokeAnswer> answered;
        auto answer = answered.get_future();
        Responder responder([&answered](InvokeAnswer a) { answered.set_value(std::move(a)); });
        bool handled = invoke_handler(InvokeRequest { command, Json::parse(args_json), std::move(responder) }, m_context);
        EXPECT_TRUE(handled) << command;
        return answer.get();
    }

    // The answer of a command that must succeed, as compact JSON.
    std::string ok(std::string const& command, std::string const& args_json = "{}")
    {
        auto answer = invoke(command, args_json);
        EXPECT_TRUE(answer.ok) << command << " " << args_json << " -> " << answer.payload;
        return answer.payload;
    }

    // The error text of a command that must fail.
    std::string error(std::string const& command, std::string const& args_json = "{}")
    {
        auto answer = invoke(command, args_json);
        EXPECT_FALSE(answer.ok) << command << " " << args_json << " -> " << answer.payload;
        return answer.payload;
    }

    std::size_t spawned()
    {
        std::lock_guard lock(m_workers_mutex);
        return m_workers.size();
    }

    CommandContext m_context;
    std::mutex m_workers_mutex;
    std::vector<std::thread> m_workers;
};

inline std::string template_text(std::string_view name, std::string_view body = "")
{
    // Example: template_text("T", "x") gives "---\nname: \"T\"\n---\n\nx"; the name is placed
    // inside quotes without any escaping.
    return "---\nname: \"" + std::string(name) + "\"\n---\n\n" + std::string(body);
}

inline constexpr char const* dangerous = "Invalid path: Dangerous characters detected";
inline constexpr char const* no_root = "No root folder selected";

}
