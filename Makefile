# Thin wrapper around CMake. `make play` builds and starts the game, `make test` builds and
# runs the tests; both install missing Debian packages first when run as root.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps build data play test test-sanitize bench fuzz clean

all: build

deps:
	@bash scripts/deps.sh build

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

data: build

play: build
	@bash scripts/play.sh $(ARGS)

test:
	@bash scripts/deps.sh test
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

test-sanitize:
	@bash scripts/deps.sh test
	@cmake -S . -B $(SANITIZE_BUILD) -DVORTHANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600

bench: build
	@bash scripts/deps.sh bench
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) --target view_bench -j $(JOBS)
	@$(BUILD)/bin/view_bench
	@bash bench/window_bench.sh $(BUILD)

# The libFuzzer targets of fuzz/ (clang 14), each run for FUZZ_SECONDS; skipped without clang.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/deps.sh build
	@FUZZ_JOBS=$(JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
