# The README's commands. `make test` and `make run` install what is missing first.
PRESET ?= debug
BUILD := build/$(PRESET)
PREFIX ?= /usr/local

.PHONY: deps configure build test run bench fuzz install clean package

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j 8 --timeout 600

run: build
	@scripts/run-app $(BUILD)/quillforge

bench:
	@$(MAKE) --no-print-directory PRESET=release build
	@cmake --build build/release --target qf_bench
	@scripts/run-benchmarks build/release

# The update package for this platform, from a release build; scripts/sign-release signs it.
package:
	@$(MAKE) --no-print-directory PRESET=release build
	@scripts/make-package build/release

# make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/run-fuzz $(FUZZ_SECONDS)

install:
	@$(MAKE) --no-print-directory PRESET=release build
	@cmake --install build/release --prefix $(PREFIX)

clean:
	rm -rf build ui/dist
