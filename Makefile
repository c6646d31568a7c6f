# The README's commands. `make test` and `make run` install what is missing first.
PRESET ?= debug
BUILD := build/$(PRESET)
PREFIX ?= /usr/local
# As many tests at once as the cores this process may use (nproc honours taskset).
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run bench fuzz install clean package

deps:
	@scripts/install-deps

# A changed preset is applied again; the build folder's cache would otherwise keep the old values.
configure: deps
	@test -f $(BUILD)/build.ninja -a $(BUILD)/CMakeCache.txt -nt CMakePresets.json || cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

run: build
	@scripts/run-app $(BUILD)/quillforge

bench:
	@$(MAKE) --no-print-directory PRESET=release build
	@cmake --build build/release --target qf_bench
	@scripts/run-benchmarks build/release

# The update package for this platform, from a release build; scripts/sign-release signs it. The preset is applied
# again so that a hand-edited cache cannot turn the updater's test overrides on, and the executable is checked for
# them before it is packed.
package: deps
	@cmake --preset release >/dev/null
	@cmake --build build/release
	@! grep -q -a -e QF_TEST_UPDATE build/release/quillforge || { echo "make package: the updater's test overrides are built in" >&2; exit 1; }
	@scripts/make-package build/release

# make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/run-fuzz $(FUZZ_SECONDS)

install:
	@$(MAKE) --no-print-directory PRESET=release build
	@cmake --install build/release --prefix $(PREFIX) --strip

clean:
	rm -rf build ui/dist
