# Thin wrapper around CMake. `make play` builds and starts the game, `make test` builds and
# runs the tests; both install missing Debian packages first when run as root.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DEB_BUILD ?= $(BUILD)/deb

# Ninja where it is installed: it keeps every core busy across targets, so a first build
# takes about two-thirds of make's time. A build folder keeps the generator it was made with.
NINJA := $(shell command -v ninja 2>/dev/null)
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(NINJA),-G Ninja))
# Configures build folder $(1) quietly with the extra arguments $(2).
configure = cmake -S . -B $(1) $(call generator,$(1)) --no-warn-unused-cli \
  -DCMAKE_RULE_MESSAGES=OFF $(2) $(CMAKE_FLAGS) >/dev/null

.PHONY: all deps build data play test test-sanitize bench fuzz clean install uninstall deb web serve test-web

all: build

deps:
	@bash scripts/deps.sh build

build: deps
	@$(call configure,$(BUILD))
	@cmake --build $(BUILD) -j $(JOBS)

data: build

# Only what playing needs: START, PROGRAM and the data files (`make test` builds the rest).
# Quiet: a line per target, no per-file lines and no "Entering directory" lines.
play: deps
	@$(call configure,$(BUILD))
	@echo "Building START, PROGRAM and the data files"
	@MAKEFLAGS=--no-print-directory cmake --build $(BUILD) -j $(JOBS) --target playable -- --quiet
	@bash scripts/play.sh $(ARGS)

test:
	@bash scripts/deps.sh test
	@$(call configure,$(BUILD))
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

test-sanitize:
	@bash scripts/deps.sh test
	@$(call configure,$(SANITIZE_BUILD),-DVORTHANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600

bench: build
	@bash scripts/deps.sh bench
	@$(call configure,$(BUILD))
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
	@cd web && node test/browser_test.mjs $(abspath $(WEB_BUILD))/site $(abspath $(BUILD))/bin/PROGRAM

# The libFuzzer targets of fuzz/ (clang 14), each run for FUZZ_SECONDS; skipped without clang.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/deps.sh build
	@FUZZ_JOBS=$(JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

# `make install` (PREFIX, DESTDIR honoured) and `make uninstall` (with the same DESTDIR),
# which removes exactly the files the last install from $(BUILD) wrote (CMake's
# install_manifest.txt).
install: deps
	@$(call configure,$(BUILD),-DCMAKE_INSTALL_PREFIX=$(PREFIX))
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	@DESTDIR="$(DESTDIR)" bash packaging/uninstall.sh $(BUILD)/install_manifest.txt

# `make deb`: the package for /usr, with the game where Debian keeps games (/usr/games,
# /usr/lib/games, /usr/share/games), built in its own folder with Debian's build flags, then
# checked (its listing, an install and removal in a private dpkg root, lintian).
deb:
	@bash scripts/deps.sh deb
	@cmake -S . -B $(DEB_BUILD) -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
	  -DVORTHANE_INSTALL_PROGRAMSDIR=lib/games/vorthane \
	  -DVORTHANE_INSTALL_GAMEDATADIR=share/games/vorthane -DVORTHANE_TESTS=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) $$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS)
	@rm -f $(DEB_BUILD)/vorthane_*.deb
	@cd $(DEB_BUILD) && cpack -G DEB >/dev/null
	@bash packaging/check_deb.sh $(DEB_BUILD)
