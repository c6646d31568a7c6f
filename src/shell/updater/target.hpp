/*
 * Picks at compile time the feed key for this build's operating system and CPU. A platform outside
 * the four known pairs fails to compile, so every build has a target to look up.
 */
#pragma once

#include <string_view>

namespace quillforge::updater {

// The feed's key for the platform this program was built for.
#if defined(__linux__) && defined(__x86_64__)
inline constexpr std::string_view current_target = "linux-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
inline constexpr std::string_view current_target = "linux-aarch64";
#elif defined(__APPLE__) && defined(__aarch64__)
inline constexpr std::string_view current_target = "darwin-aarch64";
#elif defined(__APPLE__) && defined(__x86_64__)
inline constexpr std::string_view current_target = "darwin-x86_64";
#else
#error "no update feed target is known for this platform"
#endif

}
