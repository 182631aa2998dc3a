# Quick start: `make play` (install what is missing, build, start the game)
# and `make test` (install what is missing, build, run every test).

BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
UBSAN_BUILD ?= build-clang-ubsan
JOBS       ?= $(shell nproc)

# Debian 12 packages the project needs (see README: Dependencies), the ones
# the game and the tests use at run time included: xfonts-base holds the X
# core fonts without which SDL's X11 message box (the error box) cannot open.
PACKAGES := g++ cmake ninja-build pkg-config ccache \
  libexpat1-dev zlib1g-dev libminizip-dev libmng-dev libjpeg62-turbo-dev \
  libopenal-dev libcurl4-openssl-dev libssl-dev rapidjson-dev libfreetype-dev \
  libsdl2-dev libgl-dev libgl1-mesa-dri \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth xfonts-base xdotool imagemagick python3 openssl fonts-dejavu-core
# Clang with its sanitizer runtimes (UBSan's, for its undefined-behaviour check
# of the render tests); `make fuzz` also needs libFuzzer (in the runtimes too)
# and llvm-symbolizer for readable crash reports (the UBSan suppression
# matches by function name, which needs it too).
CLANG_PACKAGES := clang libclang-rt-dev
FUZZ_PACKAGES := $(CLANG_PACKAGES) llvm

# Installs the missing packages of $(1): apt-get update only when something is
# missing, sudo when not root.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get update -qq && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

.PHONY: deps clang-deps fuzz-deps configure build build-normal-tests play test test-normal test-sanitized test-clang-ubsan test-fast soak kill-loop bench fuzz clean

deps:
	$(call install_missing,$(PACKAGES))

clang-deps:
	$(call install_missing,$(PACKAGES) $(CLANG_PACKAGES))

fuzz-deps:
	$(call install_missing,$(PACKAGES) $(FUZZ_PACKAGES))

# The normal build also holds the benchmarks, so that every test run compiles
# them (they only run through `make bench`).
configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAX_BENCH=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and what it links, none of the tests.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target game
	cd $(BUILD)/src && ./game

# Every test but the long soak, each built and run once, in three passes side
# by side (docs/testing.md says what each builds and why):
# - test-normal: in the normal build, the end-to-end, network and `measure`
#   tests (and the benchmarks built, never run);
# - test-sanitized: the unit, render and network tests under AddressSanitizer,
#   LeakSanitizer and UndefinedBehaviorSanitizer;
# - test-clang-ubsan: the render tests under clang's UndefinedBehaviorSanitizer,
#   whose checks GCC's lacks (an offset applied to a null pointer, among others).
#   Without the tests' shared header: clang names it by its absolute path,
#   which the compiler cache cannot key relative to the clone.
#   The end-to-end flows take their turns one at a time and run longest, so
#   the normal build comes first, alone: its flows then run while the other
#   two passes compile.
test: clang-deps
	@$(MAKE) --no-print-directory build-normal-tests
	@$(MAKE) --no-print-directory -j3 --output-sync=line test-normal test-sanitized test-clang-ubsan

build-normal-tests: configure
	@cmake --build $(BUILD) -j $(JOBS) --target e2e_net_tests benchmarks

test-normal: build-normal-tests
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE 'soak|unit|render'

test-sanitized: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAX_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_render_tests
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) -L 'unit|render|net' --output-on-failure -j $(JOBS)

test-clang-ubsan: clang-deps
	@cmake -S . -B $(UBSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRAX_UBSAN=ON \
	  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
	@cmake --build $(UBSAN_BUILD) -j $(JOBS) --target render_tests
	ctest --test-dir $(UBSAN_BUILD) -L render --output-on-failure -j $(JOBS)

# Every test of the full normal build but the long soak (for quick iteration:
# no sanitized build).
test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE soak

# The long soaks under the sanitizers: whole missions for a fixed simulated
# time, played twice with one seed, the two runs' digests compared; and the
# whole campaign played through, every wave left and resumed. Then the kill
# loop of the real game, in the normal build (the sanitizers' runtime must
# come first among preloaded libraries, and the loop preloads its own).
soak: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAX_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target combat_soak_tests campaign_tests
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) -L soak --output-on-failure
	@$(MAKE) --no-print-directory kill-loop

# The real game killed inside its file writes, then checked after a restart
# (docs/testing.md); about half an hour. It prints each action's kills and what
# the restarts found.
kill-loop: configure
	@cmake --build $(BUILD) -j $(JOBS) --target game e2e_player e2e_windowprobe e2e_wmclose e2e_killpoint
	ctest --test-dir $(BUILD) -R '^e2e_kill_loop$$' --output-on-failure --verbose

# Optimised, without the tests. The GPU benchmark draws through SDL's
# offscreen video driver unless SDL_VIDEODRIVER says otherwise.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAX_BENCH=ON -DBRAX_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@set -e; for b in $(BENCH_BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The libFuzzer targets ($(FUZZ_BUILD)/fuzz/fuzz_<name>), with the project's own
# libraries instrumented for coverage, AddressSanitizer and UBSan.
fuzz: fuzz-deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRAX_FUZZ=ON -DBRAX_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(UBSAN_BUILD)
