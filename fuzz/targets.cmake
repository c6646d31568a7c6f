# The fuzz targets, each fuzz/NAME_fuzz.cpp with its corpus in fuzz/corpus/NAME, and the layers each links. Shared
# by the libFuzzer build (fuzz/CMakeLists.txt, clang) and the corpus replay that make test runs (tests/CMakeLists.txt).
set(qf_fuzz_targets frontmatter url deep_link command_args update_feed minisign settings)
set(qf_fuzz_frontmatter_links qf_library)
set(qf_fuzz_url_links qf_base)
set(qf_fuzz_deep_link_links qf_deep_link)
set(qf_fuzz_command_args_links qf_library qf_shell)
set(qf_fuzz_update_feed_links qf_shell)
set(qf_fuzz_minisign_links qf_shell)
set(qf_fuzz_settings_links qf_library)
