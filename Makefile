# make play   installs what is missing, builds and starts the game in the current directory
# make test   installs what is missing, builds, and runs every test (plain and sanitized builds)
# make fuzz   fuzzes each target in fuzz/ for FUZZ_SECONDS (600) from its seeds; make test runs 5 s each
BUILD      := build
SANITIZED  := build-sanitize
FUZZ       := build-fuzz
FUZZ_SECONDS ?= 600
WERROR     := $(if $(CI),ON,OFF)
JOBS       := $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps clean fuzz

play: build
	./$(BUILD)/shell/kestrom

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROM_END_TO_END=ON -DKESTROM_WERROR=$(WERROR)
	cmake --build $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTROM_SANITIZE=ON \
	  -DKESTROM_END_TO_END=OFF -DKESTROM_WERROR=$(WERROR)
	cmake --build $(SANITIZED)
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=5

# The fuzz targets need clang; new inputs they find go to a temporary directory, crashes to
# $(FUZZ)/fuzz/crashes/.
fuzz: deps
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTROM_FUZZ=ON -DKESTROM_END_TO_END=OFF
	cmake --build $(FUZZ) --target kestrom_fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ) -L fuzz --output-on-failure -j $(JOBS)

deps:
	@bash tools/install-deps.sh

clean:
	rm -rf $(BUILD) $(SANITIZED)
	rm -rf $(FUZZ)
