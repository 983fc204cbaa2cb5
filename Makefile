# SPDX-License-Identifier: GPL-2.0-or-later
# make        builds the game and the window game, and nothing else (no package installed)
# make install  installs them under PREFIX (/usr/local), below DESTDIR if given
# make play   installs what the game needs, builds the game alone and starts it in the current directory
# make window the same for the game in a window of its own (kestrom-window)
# make test   installs what the tests need too, builds everything and runs every test (plain and
#             sanitized builds, 5 s of each fuzz target, the web page's tests, clang-tidy's checks, and
#             the Debian packages built, checked and tested installed when a tracked file changed)
# make fuzz   fuzzes each target in fuzz/ for FUZZ_SECONDS (600) from its seeds
# make web    builds the game as a static web page in build-web/site (serve it: see README)
# make dist   writes the source release build-dist/kestrom-VERSION.tar.gz from the files git tracks
# make deb    builds the Debian source and binary packages with Debian's tools in build-deb/, from
#             that release, and checks them with lintian
# make deb-test  runs the packages' own tests (debian/tests) against them, installed on this machine
# make deb-clean-test  builds, installs, plays and purges them in clean Debian chroots
# make lint   builds everything and runs clang-tidy's checks (.clang-tidy) on the product's sources
BUILD      := build
SANITIZED  := build-sanitize
FUZZ       := build-fuzz
WEB        := build-web
DEB        := build-deb
DIST       := build-dist
VERSION    := $(shell sh tools/project-version.sh)
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 600
WERROR     := $(if $(CI),ON,OFF)
JOBS       := $(shell nproc 2>/dev/null || echo 2)
CONFIGURE  := cmake -S . -G Ninja

.PHONY: all install play window test build deps test-deps web-deps deb-deps clean fuzz web web-test dist deb \
        deb-test deb-clean-test package-check lint lint-checks plain-test-untimed sanitized-test fuzz-test web-test-untimed \
        web-test-timed

# A build directory already configured keeps its options; a new one builds the games for PREFIX
# without the tests.
all:
	@test -f $(BUILD)/build.ninja || $(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD)

# A build directory already configured for another prefix is configured again for this one, so
# that the manual page and the paths built into the games name the prefix installed to.
install:
	@if test -f $(BUILD)/build.ninja; then cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null; fi
	$(MAKE) --no-print-directory all PREFIX=$(PREFIX)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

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
# target, the page's untimed tests and clang-tidy's checks; then the tests that measure time, each
# alone, and the packages when a tracked file changed. The last
# line says how long it all took.
TEST_START := $(shell date +%s)
test: build
	$(MAKE) --no-print-directory -j 5 --output-sync=target plain-test-untimed sanitized-test fuzz-test web-test-untimed \
	  lint-checks
	ctest --test-dir $(BUILD) --output-on-failure -L timed
	$(MAKE) --no-print-directory web-test-timed
	$(MAKE) --no-print-directory package-check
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
	$(MAKE) --no-print-directory lint-checks

lint-checks:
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
# from npm, pinned by tests/web's lock file). The plain build gives them the test host's reference
# of a replay (and make build the browser); the timed half runs after the untimed one has built
# the page.
web-test: build
	status=0; $(MAKE) --no-print-directory web-test-untimed || status=1; $(MAKE) --no-print-directory web-test-timed || status=1; \
	exit $$status

web-test-untimed: web tests/web/node_modules/axe-core/axe.min.js
	KESTROM_SITE=$(WEB)/site KESTROM_WEB_TESTS=untimed node --test tests/web/*_test.mjs

web-test-timed: tests/web/node_modules/axe-core/axe.min.js
	KESTROM_SITE=$(WEB)/site node --test --test-concurrency=1 --test-name-pattern='\(timed\)$$' tests/web/*_test.mjs

tests/web/node_modules/axe-core/axe.min.js: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	touch $@

dist:
	@bash tools/dist.sh $(DIST)

# The packages are built by dpkg-buildpackage from the release unpacked in build-deb/, with the
# tracked debian/ added, as a packager builds them, so that neither their files nor debhelper's
# leave build-deb/. lintian checks the source package and the binary ones, informational and
# pedantic tags too; it must find no error and no warning, but the one about the bugs an upload
# closes (the first upload closes none: that concerns only an upload to the archive).
deb: deb-deps dist
	rm -rf $(DEB) && mkdir -p $(DEB)
	cp $(DIST)/kestrom-$(VERSION).tar.gz $(DEB)/kestrom_$(VERSION).orig.tar.gz
	tar -xzf $(DEB)/kestrom_$(VERSION).orig.tar.gz -C $(DEB)
	git archive "$$(bash tools/working-tree-commit.sh)" debian | tar -xf - -C $(DEB)/kestrom-$(VERSION)
	cd $(DEB)/kestrom-$(VERSION) && dpkg-buildpackage -us -uc
	lintian --pedantic --display-info --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs $(DEB)/kestrom_*.changes
	@echo "kestrom: the packages are in $(DEB):" $$(cd $(DEB) && ls *.deb)

# autopkgtest's null runner tests on this machine: it installs the packages built (and what the
# tests need) with apt, as root, and runs debian/tests against them. The games' packages are
# purged again afterwards, unless they were installed before.
deb-test:
	bash tools/deb-test.sh $(DEB)

# The packages in clean bookworm systems (chroots): built there with the Build-Depends alone,
# installed (the terminal game asking nothing), played by a user, purged. Needs root and Debian's
# mirror; the minimal system made by debootstrap is kept in build-chroot/.
deb-clean-test:
	bash tools/clean-system-test.sh $(DEB) build-chroot

# make test's package step: make deb and make deb-test, skipped when the files git tracks are
# the ones they last passed with (their git tree, in build-deb/passed).
package-check:
	@bash tools/package-check.sh $(DEB)

deps:
	@bash tools/install-deps.sh

test-deps:
	@bash tools/install-deps.sh test web deb

web-deps:
	@bash tools/install-deps.sh web

deb-deps:
	@bash tools/install-deps.sh deb

clean:
	rm -rf $(BUILD) $(SANITIZED)
	rm -rf $(FUZZ) $(WEB) $(DEB) $(DIST)
