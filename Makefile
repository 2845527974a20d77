# The two commands a new player or developer needs: `make play` and `make test`.
# Both install missing Debian packages first (scripts/setup.sh), so a fresh machine needs nothing else.

JOBS ?= $(shell nproc)
# Warnings are errors in CI.
WERROR ?= $(if $(CI),ON,OFF)
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan

.PHONY: play build test tsan setup fuzz bench content-preview format clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DTW_WERROR=$(WERROR) > /dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS)

play: build
	$(RELEASE_DIR)/tintwork $(ARGS)

test: setup
	cmake -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON -DTW_WERROR=$(WERROR) -DTW_BENCH=OFF > /dev/null
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	cd $(DEBUG_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 1200

# The tests of threads shared with the main thread, under ThreadSanitizer (a build folder of its own:
# it cannot be combined with the AddressSanitizer of `make test`).
TSAN_TESTS := ads_stress_tests
tsan: setup
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_TSAN=ON -DTW_WERROR=$(WERROR) -DTW_BENCH=OFF > /dev/null
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_DIR) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -R '^StressFixture' --timeout 900

# libFuzzer targets, built with clang-14.
fuzz: setup
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON -DTW_BENCH=OFF > /dev/null
	cmake --build $(FUZZ_DIR) -j $(JOBS)

bench: build
	@for b in $(RELEASE_DIR)/bench/*/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done; true

# One contact sheet of every catalogued picture, uncoloured and coloured, from the compiled levels.
content-preview: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DTW_WERROR=$(WERROR) > /dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target content-preview
	@echo "Contact sheet: $(RELEASE_DIR)/content-preview.png"

format:
	find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
