# make play   installs what is missing, builds and starts the game in the current directory
# make test   installs what is missing, builds, and runs every test (plain and sanitized builds)
BUILD      := build
SANITIZED  := build-sanitize
WERROR     := $(if $(CI),ON,OFF)
JOBS       := $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps clean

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

deps:
	@bash tools/install-deps.sh

clean:
	rm -rf $(BUILD) $(SANITIZED)
