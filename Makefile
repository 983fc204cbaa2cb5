# SPDX-License-Identifier: GPL-2.0-or-later
# make        builds the game and the window game, and nothing else (no package installed)
# make install  installs them under PREFIX (/usr/local), below DESTDIR if given
# make play   installs what the game needs, builds the game alone and starts it in the current directory
# make window the same for the game in a window of its own (kestrom-window)
# make test   installs what the tests need too, builds everything and runs every test (plain and
#             sanitized builds, and 5 s of each fuzz target)
# make fuzz   fuzzes each target in fuzz/ for FUZZ_SECONDS (600) from its seeds
# make web    builds the game as a static web page in build-web/site (serve it: see README)
# make deb    builds the Debian package with Debian's tools in build-deb/, and checks it with lintian
# make lint   builds everything and runs clang-tidy's checks (.clang-tidy) on the product's sources
BUILD      := build
SANITIZED  := build-sanitize
FUZZ       := build-fuzz
WEB        := build-web
DEB        := build-deb
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 600
WERROR     := $(if $(CI),ON,OFF)
JOBS       := $(shell nproc 2>/dev/null || echo 2)
CONFIGURE  := cmake -S . -G Ninja

.PHONY: all install play window test build deps test-deps web-deps deb-deps clean fuzz web web-test deb \
        lint plain-test-untimed sanitized-test fuzz-test web-test-untimed web-test-timed

# A build directory already configured keeps its options; a new one builds the games for PREFIX
# without the tests.
all:
	@test -f $(BUILD)/build.ninja || $(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD)

install: all
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A build directory already configured (by make test, say) keeps its options; a new one builds
# without the tests. The game ends with 1 (game over, or leaving it) and 255 (Ctrl-Break): a
# player's ends, not a failure of make; any other status is passed on.
play: GAME := kestrom
window: GAME := kestrom-window
play window: deps
	@test -f $(BUILD)/build.ninja || $(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) --target $(GAME)
	@./$(BUILD)/shell/$(GAME); status=$$?; [ $$status -eq 1 ] || [ $$status -eq 255 ] || exit $$status

build: test-deps
	$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DKESTROM_TERMINAL=ON -DKESTROM_WINDOW=ON \
	  -DKESTROM_END_TO_END=ON -DKESTROM_WERROR=$(WERROR)
	cmake --build $(BUILD)

# Everything that measures no time side by side: the plain build's tests but the timed ones, the
# sanitized build's tests (it leaves out the real game and its end-to-end tests), 5 s of each fuzz
# target and the page's untimed tests; then the tests that measure time, each alone. The last
# line says how long it all took.
TEST_START := $(shell date +%s)
test: build
	$(MAKE) --no-print-directory -j 4 --output-sync=target plain-test-untimed sanitized-test fuzz-test web-test-untimed
	ctest --test-dir $(BUILD) --output-on-failure -L timed
	$(MAKE) --no-print-directory web-test-timed
	@echo "kestrom: every test passed in $$(( $$(date +%s) - $(TEST_START) )) s"

plain-test-untimed:
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE timed

sanitized-test: test-deps
	$(CONFIGURE) -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DKESTROM_SANITIZE=ON -DBUILD_TESTING=ON \
	  -DKESTROM_TERMINAL=OFF -DKESTROM_WINDOW=OFF -DKESTROM_WERROR=$(WERROR)
	cmake --build $(SANITIZED)
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)

fuzz-test:
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=5

lint: build
	sh tools/lint.sh $(BUILD)

# The fuzz targets need clang; new inputs they find go to a temporary directory, crashes to
# $(FUZZ)/fuzz/crashes/.
fuzz: test-deps
	$(CONFIGURE) -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTROM_FUZZ=ON -DKESTROM_TERMINAL=OFF -DKESTROM_WINDOW=OFF -DBUILD_TESTING=OFF
	cmake --build $(FUZZ) --target kestrom_fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ) -L fuzz --output-on-failure -j $(JOBS)

# Emscripten runs its tools with Node, which must find Debian's Node modules; the build runs the
# help encoder with Node too.
EMSCRIPTEN_ROOT ?= /usr/share/emscripten
web: web-deps
	NODE_PATH=/usr/share/nodejs $(CONFIGURE) -B $(WEB) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=node -DCMAKE_INSTALL_PREFIX=/kestrom -DKESTROM_TERMINAL=OFF -DBUILD_TESTING=OFF -DKESTROM_WERROR=$(WERROR)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB)

# The page in headless Chromium, served from the built folder: every test file at once, the tests
# that measure time (named "(timed)") left out, then those alone, one file after another. They
# play it on a desktop, as a phone, and as a screen reader and axe-core take it (axe-core comes
# from npm, pinned by tests/web's lock file).
web-test:
	status=0; $(MAKE) --no-print-directory web-test-untimed || status=1; $(MAKE) --no-print-directory web-test-timed || status=1; \
	exit $$status

web-test-untimed: web tests/web/node_modules/axe-core/axe.min.js
	KESTROM_SITE=$(WEB)/site KESTROM_WEB_TESTS=untimed node --test tests/web/*_test.mjs

web-test-timed: web tests/web/node_modules/axe-core/axe.min.js
	KESTROM_SITE=$(WEB)/site node --test --test-concurrency=1 --test-name-pattern='\(timed\)$$' tests/web/*_test.mjs

tests/web/node_modules/axe-core/axe.min.js: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	touch $@

# The package is built by dpkg-buildpackage in a copy of the tree, so that neither the package's
# files nor debhelper's leave build-deb/; lintian must find no error and no warning (but the one
# about the bugs an upload to the archive closes).
deb: deb-deps
	rm -rf $(DEB) && mkdir -p $(DEB)/kestrom
	tar -cf - --exclude-vcs --exclude='./build*' --exclude='*.sav' . | tar -xf - -C $(DEB)/kestrom
	cd $(DEB)/kestrom && dpkg-buildpackage -us -uc -b
	lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs $(DEB)/kestrom_*.changes
	@echo "kestrom: the package is $(DEB)/kestrom_$$(dpkg-parsechangelog -SVersion)_$$(dpkg --print-architecture).deb"

deps:
	@bash tools/install-deps.sh

test-deps:
	@bash tools/install-deps.sh test web

web-deps:
	@bash tools/install-deps.sh web

deb-deps:
	@bash tools/install-deps.sh deb

clean:
	rm -rf $(BUILD) $(SANITIZED)
	rm -rf $(FUZZ) $(WEB) $(DEB)
