# The commands of the README, over CMake:
#   make test   installs what is missing, builds every build, runs every test
#   make check  the native build and its tests only: the quick loop for the core
#   make run    installs what is missing, builds, and shows the saver
#   make dist   installs what it needs, builds the release files into build/dist
#   make pictures  draws docs/' gallery and morph again with the native tool
#   make sanitize, make fuzz, make tidy  the native tests under ASan and UBSan, the
#               fuzz harnesses under libFuzzer, clang-tidy (none is part of make test)
# Each installs only the package groups of tools/setup.sh that it needs. Built files
# land under build/: build/native (tools, the hack, native tests), build/win32
# (Zentrix.scr, Windows tests), build/web (the page, index.html), build/dist (the
# release).
.PHONY: all native win32 web test check test-native test-win32 test-web test-dist run dist dist-check \
        suite-native suite-win32 suite-web suite-dist pictures sanitize fuzz tidy install uninstall clean

MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
NATIVE := build/native
WIN32 := build/win32
WEB := build/web
# Debian's emscripten finds its node modules here, whichever node is first on PATH.
export NODE_PATH := /usr/share/nodejs

all: native win32 web

SETUP := bash tools/setup.sh

native:
	@$(SETUP) native
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS)

# The toolchain file counts only when a build folder is first configured; CMake
# warns that it was "not used" when it is given again.
WIN32_TOOLCHAIN = $(if $(wildcard $(WIN32)/CMakeCache.txt),,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake)

win32:
	@$(SETUP) win32
	@cmake -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=MinSizeRel $(WIN32_TOOLCHAIN) >/dev/null
	@cmake --build $(WIN32) -j $(JOBS)

# The page: the core and the browser host with Debian's emscripten, one file. Its
# tests compare with the native build, so they take that build's directory.
web:
	@$(SETUP) web
	@emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release -DZX_NATIVE_DIR=$(abspath $(NATIVE)) >/dev/null
	@cmake --build $(WEB) -j $(JOBS)

# Everything installed first (apt once), then the builds side by side, then the
# suites side by side, each suite's output shown whole when it ends and a summary
# naming every failure at the end (tools/side-by-side.sh). A suite-* target runs
# one suite's tests on builds that are there already.
TEST_GROUPS := native native-test win32 win32-test web web-test dist dist-test checks
test:
	@$(SETUP) $(TEST_GROUPS)
	@tools/side-by-side.sh native win32 web dist
	@tools/side-by-side.sh suite-native suite-win32 suite-web suite-dist

check: test-native

test-native: native
	@$(SETUP) native-test
	@$(MAKE) suite-native

suite-native:
	@ctest --test-dir $(NATIVE) --output-on-failure -j $(JOBS)

# Each test in a Wine world of its own (tools/wine-run.sh), never make run's
# build/wine, where the dialog's settings stay.
test-win32: win32
	@$(SETUP) win32-test
	@$(MAKE) suite-win32

suite-win32:
	@ctest --test-dir $(WIN32) --output-on-failure -j $(JOBS)

test-web: native web
	@$(SETUP) web-test
	@$(MAKE) suite-web

suite-web:
	@ctest --test-dir $(WEB) --output-on-failure -j 2

run:
	@$(SETUP) win32 win32-test run
	@tools/run.sh

# The release files, built in their own trees under build/dist-work.
dist:
	@$(SETUP) native win32 web dist
	@JOBS=$(JOBS) tools/dist.sh

# The release as a user meets it: the zip in a fresh Wine prefix, the package
# checked, installed and purged in a scratch root, the setup program in a fresh
# Wine prefix, the page served beside them and checked by Lighthouse and axe-core.
test-dist: dist native win32
	@$(SETUP) native-test win32-test web-test dist-test checks
	@$(MAKE) suite-dist

suite-dist:
	@tools/dist-test.sh

# docs/' gallery and morph drawn again by the native tool (after a change to the
# figures or the picker); the test pictures fails until they are.
pictures: native
	@tools/pictures.sh

# The same commit made twice from clean, in two folders: the same bytes.
dist-check:
	@$(SETUP) native win32 web dist
	@tools/dist-check.sh

# The native build and its tests again with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/sanitize: any report fails the test that made
# it. Not part of make test, since it builds everything a second time.
SANITIZE := build/sanitize
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
sanitize:
	@$(SETUP) native native-test analysis
	@CC=clang CXX=clang++ cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_C_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE) -j $(JOBS)
	@ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

# The fuzz harnesses under libFuzzer with both sanitizers, FUZZ_SECONDS (60) each,
# from their seed corpora (every native build's tests replay those), in build/fuzz;
# see tools/fuzz.sh.
FUZZ := build/fuzz
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
fuzz:
	@$(SETUP) native analysis
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_FUZZ=ON \
	  "-DCMAKE_C_FLAGS=$(FUZZ_FLAGS)" "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	@tools/fuzz.sh $(FUZZ)

# clang-tidy over the sources of the native build and of the Windows host, each with
# its build's compile commands (tools/tidy.sh).
tidy:
	@$(SETUP) native win32 analysis
	@tools/tidy.sh

# The hack from the native build: PREFIX=/usr (where Debian's XScreenSaver looks)
# as root, or PREFIX=$$HOME/.local without. uninstall removes what the last install
# listed in build/native/install_manifest.txt.
PREFIX ?= /usr
install:
	@test -f $(NATIVE)/host/x11/zentrix || { echo "make install: run make native first" >&2; exit 1; }
	@cmake --install $(NATIVE) --prefix $(PREFIX) --strip

uninstall:
	@test -f $(NATIVE)/install_manifest.txt || { echo "make uninstall: nothing was installed from $(NATIVE)" >&2; exit 1; }
	@xargs -d '\n' rm -fv < $(NATIVE)/install_manifest.txt

clean:
	rm -rf build
