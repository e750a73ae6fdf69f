# Entry points for a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
TSAN_BUILD ?= build-thread
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# What ThreadSanitizer checks: the code that runs threads (the engine's workers)
# and what drives it (the simulation run and the simulator window).
TSAN_TARGETS = tests_engine tests_sim
TSAN_LABELS = ^(engine|sim)$$

# The sources lint reads: tracked C++ files (clang-tidy: those in the build's compile_commands.json).
LINT_FILES = '^$(CURDIR)/(contract|app|plugins|tests|bench)/'

.PHONY: deps build run test test-sanitize test-thread lint bench clean fuzz-build fuzz-smoke fuzz

deps:
	bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run-rovanta $(BUILD)/bin/Rovanta

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DROVANTA_SANITIZE=ON -DROVANTA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test-thread: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DROVANTA_THREAD_SANITIZE=ON -DROVANTA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_BUILD) && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS) -L '$(TSAN_LABELS)'

# Style: every tracked source as .clang-format lays it out, and clang-tidy's checks
# (.clang-tidy) at zero findings over the build's compile commands.
# Both run, whatever the first finds; either one failing fails the target.
lint: build
	@status=0; \
	echo "clang-format --dry-run -Werror (tracked sources)"; \
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror || status=1; \
	echo "run-clang-tidy -p $(BUILD)"; \
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet $(LINT_FILES) || status=1; \
	exit $$status

# Benchmarks in a Release build of their own, whatever type $(BUILD) was
# configured with, so that figures of different runs compare.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DROVANTA_BUILD_TESTS=OFF $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target rovanta_bench rovanta_bench_ui
	$(BENCH_BUILD)/bin/rovanta_bench
	$(BENCH_BUILD)/bin/rovanta_bench_ui

# Property fuzzers (clang, libFuzzer, ASan, UBSan) in a build folder of their own:
# fuzz-smoke runs each for about 30 seconds, all at once; `make fuzz SECONDS=N`
# runs each for N seconds, FUZZ_JOBS at a time (0: all at once).
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 600
FUZZ_JOBS ?= 0

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DROVANTA_FUZZ=ON \
	  -DROVANTA_BUILD_TESTS=OFF -DROVANTA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target rovanta_fuzzers

fuzz-smoke: fuzz-build
	bash scripts/run-fuzzers $(FUZZ_BUILD) 30

fuzz: fuzz-build
	bash scripts/run-fuzzers $(FUZZ_BUILD) $(SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
