# Thin wrapper around CMake. `make play` builds and starts the game, `make test` builds and
# runs the tests; both install missing Debian packages first when run as root.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps build data play test test-sanitize bench clean web serve test-web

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

# The browser page: build-web/site, one static folder (see README "In a browser").
WEB_BUILD ?= build-web
PORT ?= 8000
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	@cd web && npm ci --no-audit --no-fund --loglevel=error

web: build
	@bash scripts/deps.sh web
	@$(MAKE) --no-print-directory web/node_modules/.package-lock.json
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DVORTHANE_WEB=ON \
	  -DCMAKE_BUILD_TYPE=Release -DVORTHANE_HOST_BUILD=$(abspath $(BUILD)) >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve: web
	@echo "Serving the page at http://localhost:$(PORT)/"
	@python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(PORT)

test-web: web
	@cd web && node test/browser_test.mjs $(abspath $(WEB_BUILD))/site

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
