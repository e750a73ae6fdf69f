# Entry points for a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps build run test test-sanitize bench clean fuzz-build fuzz-smoke fuzz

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

bench: build
	$(BUILD)/bin/rovanta_bench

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
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
