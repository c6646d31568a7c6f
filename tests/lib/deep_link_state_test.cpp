#include "lib/deep_link/deep_link_state.hpp"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace quillforge;

namespace {

TEST(DeepLinkState, ParksTheNewestLinkUntilReadyThenHandsLinksBack)
{
    DeepLinkState state;
    EXPECT_EQ(state.park_unless_ready("https://a.example/1"), std::nullopt);
    EXPECT_EQ(state.park_unless_ready("https://a.example/2"), std::nullopt);
    EXPECT_EQ(state.mark_ready_and_take(), "https://a.example/2");
    EXPECT_EQ(state.mark_ready_and_take(), std::nullopt);
    EXPECT_EQ(state.park_unless_ready("https://a.example/3"), "https://a.example/3");
    EXPECT_EQ(state.mark_ready_and_take(), std::nullopt);
}

// Links arrive on several threads while the page becomes ready: each is parked or handed back, a thread never
// parks after it was handed a link back, the answer is the last link its thread parked, and nothing stays parked.
TEST(DeepLinkState, HandOffUnderConcurrency)
{
    constexpr int threads = 4;
    constexpr int per_thread = 3000;
    DeepLinkState state;
    std::atomic<int> submitted = 0;
    std::atomic<bool> go = false;
    std::atomic<bool> marked = false;
    std::vector<std::vector<std::string>> parked(threads), sent(threads);
    std::vector<std::vector<bool>> order(threads); // true = sent, per thread in call order

    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        producers.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int n = 0; n < per_thread; ++n) {
                // Halfway, wait for the page to become ready, so that a loaded machine still sends some links.
                while (n == per_thread / 2 && !marked.load())
                    std::this_thread::yield();
                auto link = "https://t" + std::to_string(t) + ".example/" + std::to_string(n);
                auto back = state.park_unless_ready(link);
                order[t].push_back(back.has_value());
                (back ? sent : parked)[t].push_back(back ? *back : link);
                submitted.fetch_add(1);
            }
        });
    }
    go = true;
    while (submitted.load() < threads * per_thread / 4)
        std::this_thread::yield();
    auto answer = state.mark_ready_and_take();
    marked = true;
    for (auto& p : producers)
        p.join();

    EXPECT_EQ(state.mark_ready_and_take(), std::nullopt) << "a link was parked after the page became ready";
    std::set<std::string> all_sent;
    int parked_count = 0;
    for (int t = 0; t < threads; ++t) {
        EXPECT_TRUE(std::is_sorted(order[t].begin(), order[t].end())) << "thread " << t << " parked after a send";
        all_sent.insert(sent[t].begin(), sent[t].end());
        parked_count += static_cast<int>(parked[t].size());
        if (answer && !parked[t].empty() && answer->starts_with("https://t" + std::to_string(t) + ".")) {
            EXPECT_EQ(*answer, parked[t].back());
        }
    }
    EXPECT_EQ(all_sent.size() + parked_count, static_cast<size_t>(threads * per_thread));
    ASSERT_GT(parked_count, 0);
    ASSERT_FALSE(all_sent.empty());
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(all_sent.contains(*answer));
}

}
