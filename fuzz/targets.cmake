# The fuzz targets, each fuzz/NAME_fuzz.cpp with its corpus in fuzz/corpus/NAME. Shared by the libFuzzer build
# (fuzz/CMakeLists.txt, clang) and the corpus replay that make test runs (tests/CMakeLists.txt).
set(qf_fuzz_targets frontmatter url deep_link command_args update_feed minisign settings)
