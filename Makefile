# The two commands of the README, over CMake:
#   make test   installs what is missing, builds every build, runs every test
#   make run    installs what is missing, builds, and shows the saver
# Built files land under build/: build/native (tools, native tests),
# build/win32 (Zentrix.scr, Windows tests) and build/web (the page, index.html).
.PHONY: all native win32 web test test-native test-win32 test-web run setup setup-web clean

MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
NATIVE := build/native
WIN32 := build/win32
WEB := build/web
# Debian's emscripten finds its node modules here, whichever node is first on PATH.
export NODE_PATH := /usr/share/nodejs

all: native win32 web

setup:
	@bash tools/setup.sh

setup-web:
	@bash tools/setup.sh --web

native: setup
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS)

# The toolchain file counts only when a build folder is first configured; CMake
# warns that it was "not used" when it is given again.
WIN32_TOOLCHAIN = $(if $(wildcard $(WIN32)/CMakeCache.txt),,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake)

win32: setup
	@cmake -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=MinSizeRel $(WIN32_TOOLCHAIN) >/dev/null
	@cmake --build $(WIN32) -j $(JOBS)

# The page: the core and the browser host with Debian's emscripten, one file. Its
# tests compare with the native build, so they take that build's directory.
web: setup-web
	@emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release -DZX_NATIVE_DIR=$(abspath $(NATIVE)) >/dev/null
	@cmake --build $(WEB) -j $(JOBS)

test: test-native test-win32 test-web

test-native: native
	@ctest --test-dir $(NATIVE) --output-on-failure -j $(JOBS)

test-win32: win32
	@tools/with-wine.sh ctest --test-dir $(WIN32) --output-on-failure

test-web: native web
	@ctest --test-dir $(WEB) --output-on-failure -j 2

run: native
	@bash tools/setup.sh --run
	@tools/run.sh

clean:
	rm -rf build
