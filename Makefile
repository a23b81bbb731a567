# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=
ifeq ($(CI),true)
  CMAKE_ARGS += -DEE_WERROR=ON
endif
HEADLESS = SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
PREFIX ?= /usr/local
# The validators the installation test runs on the desktop entry and the metadata, and the circuit simulator the
# circuit editor's results are checked against, and an X server for the test of the real window.
TEST_DEPS = desktop-file-utils appstream debhelper lintian ngspice xvfb

.PHONY: all deps build run test check sanitize bench fuzz soak install deb screenshots web web-serve web-test clean

all: build

deps:
	@sh tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/eetoolbox

test: build
	@sh tools/install-deps.sh $(TEST_DEPS)
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j$(JOBS)

# The edit loop: every test but the Debian package's build (labelled `package`) and the long ones (`slow`, listed
# in CMakeLists.txt and the README), which `make test` runs too.
check: build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j$(JOBS) -LE 'package|slow'

# The tests again with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@sh tools/install-deps.sh $(TEST_DEPS)
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DEE_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(BUILD)-asan -j$(JOBS)
	cd $(BUILD)-asan && $(HEADLESS) UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j$(JOBS)

bench:
	@sh tools/install-deps.sh libbenchmark-dev
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DEE_TESTS=OFF -DEE_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BUILD)-bench -j$(JOBS) --target eetoolbox-bench
	$(HEADLESS) $(BUILD)-bench/eetoolbox-bench $(BENCH_ARGS)

# Each fuzz target for FUZZ_SECONDS (default 60); findings land in build-fuzz/findings. FUZZ_TARGETS picks some.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= read_number_fuzz string_to_num_fuzz script_fuzz soak_script_fuzz link_decode_fuzz
fuzz:
	@sh tools/install-deps.sh clang libclang-rt-14-dev
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DEE_TESTS=OFF -DEE_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j$(JOBS) --target $(FUZZ_TARGETS)
	mkdir -p $(BUILD)-fuzz/findings
	for t in $(FUZZ_TARGETS); do \
		mkdir -p $(BUILD)-fuzz/corpus/$$t && \
		$(BUILD)-fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=5 -max_len=4096 \
			-artifact_prefix=$(BUILD)-fuzz/findings/ $(BUILD)-fuzz/corpus/$$t fuzz/seeds/$$t || exit 1; \
	done

# The long soak: SOAK_FRAMES (default 1000000) frames of random input on each of the twelve screens, in parallel.
# Then the drawing soak, every frame drawn through the SDL renderer with window resizes among the events:
# SOAK_DRAW_FRAMES (default 20000) frames a screen, and again under AddressSanitizer and UndefinedBehaviorSanitizer
# (SOAK_DRAW_FRAMES_ASAN, default 3000).
SOAK_FRAMES ?= 1000000
SOAK_DRAW_FRAMES ?= 20000
SOAK_DRAW_FRAMES_ASAN ?= 3000
soak: build
	cd $(BUILD) && $(HEADLESS) SOAK_FRAMES=$(SOAK_FRAMES) SOAK_DRAW_FRAMES=$(SOAK_DRAW_FRAMES) \
		ctest -R 'Soak\.KeepsEveryInvariant|SoakDrawing(SdlPainter)?\.' -j$(JOBS) --timeout 36000 --output-on-failure -V
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DEE_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(BUILD)-asan -j$(JOBS)
	cd $(BUILD)-asan && $(HEADLESS) SOAK_DRAW_FRAMES=$(SOAK_DRAW_FRAMES_ASAN) UBSAN_OPTIONS=print_stacktrace=1 \
		ctest -R 'SoakDrawing(SdlPainter)?\.' -j$(JOBS) --timeout 36000 --output-on-failure -V

# PREFIX/bin/eetoolbox with its data, desktop entry, icon, metadata and man page (DESTDIR is honoured).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# eetoolbox_VERSION_ARCH.deb, built with debhelper and checked by lintian (DEB_MAINTAINER and EE_HOMEPAGE are
# its settings; see tools/make-deb.sh).
deb: deps
	@sh tools/install-deps.sh debhelper lintian
	cp "$$(JOBS=$(JOBS) sh tools/make-deb.sh $(BUILD)-deb | tail -n 1)" .

# The pictures of docs/screenshots, used by the README and the metadata: each screen as it opens.
SCREENSHOTS = menu menu_other easycircuit easylogic resistorcolorcode4 resistorcolorcode5 resistorcolorcodere \
	spannungsteiler stromteiler stardelta deltastar iprotection
screenshots: build
	mkdir -p docs/screenshots
	for s in $(SCREENSHOTS); do $(BUILD)/eetoolbox --screen $$s --screenshot docs/screenshots/$$s.png || exit 1; done

# The browser build: build-web/site/ is a static site (index.html and what it loads) for any web server.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
NPM_DIR = $(WEB_BUILD)/npm
# Emscripten's JavaScript optimizer needs Debian's node modules.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@sh tools/install-deps.sh --only cmake make python3 fonts-dejavu-core libgtest-dev libeigen3-dev emscripten \
		$$(command -v node >/dev/null || echo nodejs) $$(command -v npm >/dev/null || echo npm)
	@mkdir -p $(NPM_DIR)
	@if ! cmp -s platform/web/package-lock.json $(NPM_DIR)/package-lock.json || [ ! -d $(NPM_DIR)/node_modules ]; then \
		cp platform/web/package.json platform/web/package-lock.json $(NPM_DIR)/ && \
		cd $(NPM_DIR) && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error; fi
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel -DEE_NPM_DIR=$(abspath $(NPM_DIR)) \
		$(CMAKE_ARGS)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

web-serve: web
	@echo "Serving $(WEB_BUILD)/site on http://localhost:$(WEB_PORT)/ (Ctrl+C stops)"
	cd $(WEB_BUILD)/site && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The core suites under node, then the page in Debian's chromium, headless, against the native driver's output.
web-test: web build
	@sh tools/install-deps.sh --only chromium
	cd $(WEB_BUILD) && ctest --output-on-failure -j$(JOBS)
	NODE_PATH=$(abspath $(NPM_DIR))/node_modules node tests/web/browser_test.cjs $(WEB_BUILD)/site $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-deb $(WEB_BUILD)
