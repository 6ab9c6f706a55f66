# The two commands of the README, over CMake:
#   make test   installs what is missing, builds both builds, runs every test
#   make run    installs what is missing, builds, and shows the saver
# Built files land under build/: build/native (tools, native tests) and
# build/win32 (Zentrix.scr, Windows tests).
.PHONY: all native win32 test test-native test-win32 run setup clean

MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
NATIVE := build/native
WIN32 := build/win32

all: native win32

setup:
	@bash tools/setup.sh

native: setup
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS)

# The toolchain file counts only when a build folder is first configured; CMake
# warns that it was "not used" when it is given again.
WIN32_TOOLCHAIN = $(if $(wildcard $(WIN32)/CMakeCache.txt),,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake)

win32: setup
	@cmake -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=MinSizeRel $(WIN32_TOOLCHAIN) >/dev/null
	@cmake --build $(WIN32) -j $(JOBS)

test: test-native test-win32

test-native: native
	@ctest --test-dir $(NATIVE) --output-on-failure -j $(JOBS)

test-win32: win32
	@tools/with-wine.sh ctest --test-dir $(WIN32) --output-on-failure

run: native
	@bash tools/setup.sh --run
	@tools/run.sh

clean:
	rm -rf build
