# The two everyday commands: `make run` (build and start the editor) and
# `make test` (build everything and run every test, including the clang
# sanitizer build). Both install missing system packages first.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SOURCES = $(shell git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null)

.PHONY: all bootstrap build test test-dev test-asan test-fuzz fuzz-long test-package package \
	install player-size check-windows run bench format format-check clean

all: build

bootstrap:
	@scripts/bootstrap

build/dev/build.ninja:
	cmake --preset dev

build/asan/build.ninja:
	cmake --preset asan

build/release/build.ninja:
	cmake --preset release

build/package/build.ninja:
	cmake --preset package

build: bootstrap build/dev/build.ninja
	cmake --build --preset dev -j $(JOBS)

test: test-dev test-asan test-fuzz player-size test-package

test-dev: build
	ctest --preset dev -j $(JOBS)

test-asan: bootstrap build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# A minute of fuzzing after the sanitizer suite: the patch reader with the
# render, and the file layer with the float WAV and `info`, side by side
# (scripts/fuzz). `make fuzz-long` fuzzes for an hour.
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 3600

test-fuzz: test-asan
	@scripts/fuzz $(FUZZ_SECONDS)

fuzz-long: bootstrap build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS) --target patch_reader_fuzzer file_layer_fuzzer
	@scripts/fuzz $(FUZZ_LONG_SECONDS)

# The Debian package (build/package/kilosynth_VERSION_ARCH.deb), and the same
# files installed under PREFIX (DESTDIR is honoured too).
PREFIX ?= /usr/local

package: bootstrap build/package/build.ninja
	cmake --build --preset package -j $(JOBS)
	cd build/package && cpack -G DEB

install: bootstrap build/package/build.ninja
	cmake --build --preset package -j $(JOBS)
	cmake --install build/package --prefix $(PREFIX)

# The desktop files' validators, lintian, and the installed programs at work.
test-package: package build
	tests/packaging/check_package.sh build/package build/dev/cli/kilosynth-cli

# The size of the player an intro links (x86-64 and 32-bit x86); fails when
# the x86-64 player outgrows its budget.
player-size: bootstrap
	scripts/player-size

# The player and the intro example built with MinGW-w64 and run under Wine,
# compared with the Linux render. Installs its compilers and Wine on demand;
# not part of `make test`.
check-windows: build
	scripts/check-windows

run: build
	build/dev/ui/kilosynth

bench: bootstrap build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	build/release/bench/kilosynth_bench
	build/release/bench/kilosynth_ui_bench

format: bootstrap
	clang-format -i $(SOURCES)

format-check: bootstrap
	clang-format --dry-run -Werror $(SOURCES)

clean:
	rm -rf build
