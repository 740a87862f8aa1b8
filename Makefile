# Task runner around CMake. `make run` and `make test` work on a fresh machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# make web: the address the page will be served from, ending in /, for its link preview.
PAGE_URL ?=
FUZZ_SECONDS ?= 60
FUZZERS := option_parser key_list input_decoder

.PHONY: all deps deps-program deps-windows build build-program run test test-fast test-asan bench fuzz dos deb rpm web windows libretro format clean

all: build

deps:
	@scripts/install-deps

deps-program:
	@scripts/install-deps program

deps-windows:
	@scripts/install-deps windows

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# The program alone, from the packages it links: no tests, benchmarks or
# fuzzers. Both presets build in build/; once the tests have been configured
# there, the program is built in place rather than configured away from them.
build-program: deps-program
	@grep -qs '^LINETRAIL_TESTS:BOOL=ON' build/CMakeCache.txt || cmake --preset program
	cmake --build build --target linetrail -j $(JOBS)

run: build-program
	build/linetrail $(ARGS)

test-fast: build
	ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test: test-fast test-asan

bench: build
	build/bench/linetrail_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
		--benchmark_report_aggregates_only=true
	bench/count-instructions build/bench/linetrail_bench

# Each harness for FUZZ_SECONDS, growing its own corpus in build/fuzz/corpus;
# an input that breaks one is left as build/fuzz/crash-* (or leak-*, ...).
fuzz: build
	@test -x build/fuzz/option_parser_fuzzer || { echo "make fuzz: the harnesses need clang and libFuzzer (scripts/install-deps)" >&2; exit 1; }
	@for h in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$h && \
	  build/fuzz/$${h}_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=512 -artifact_prefix=build/fuzz/ \
	    build/fuzz/corpus/$$h tests/fuzz/corpus/$$h || exit 1; \
	done

dos: deps
	cmake -S src/dos -B build-dos
	cmake --build build-dos -j $(JOBS)
	@echo "build-dos/LINETRAI.COM is ready: dosbox build-dos/LINETRAI.COM"

# The Debian packages, built as a packager builds them (the release preset, which
# builds what the packages hold and no tests): build-release/linetrail_<version>_<arch>.deb
# and the libretro core's libretro-linetrail_<version>_<arch>.deb, time-stamped
# with the last commit's time so that they come out the same twice.
# The build runs on every job first: CPack's own step before packing builds on one.
deb: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cd build-release && cpack -G DEB
	cd build-release && cpack -G DEB --config CPackLibretroConfig.cmake
	@ls build-release/linetrail_*.deb build-release/libretro-linetrail_*.deb

# The same install rules packed as an RPM, for the distributions that install
# those: build-release/linetrail-<version>-1.<arch>.rpm (rpmbuild, Debian's rpm).
rpm: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cd build-release && cpack -G RPM
	@ls build-release/linetrail-*.rpm

# The libretro core for RetroArch and the other libretro front ends, built
# alone in a tree of its own: build-libretro/linetrail_libretro.so and .info.
libretro: deps
	cmake -S . -B build-libretro -DCMAKE_BUILD_TYPE=Release -DLINETRAIL_TESTS=OFF -DLINETRAIL_BENCH=OFF
	cmake --build build-libretro --target linetrail_libretro -j $(JOBS)
	@echo "build-libretro/linetrail_libretro.so is ready: retroarch -L build-libretro/linetrail_libretro.so"

# Debian's emscripten finds its JavaScript modules (acorn) through NODE_PATH
# when the node on the PATH is not Debian's own. The native program draws
# the picture a shared link to the page shows.
web: deps build-program
	NODE_PATH=/usr/share/nodejs cmake --preset web -DLINETRAIL_SNAPSHOT_PROGRAM=$(CURDIR)/build/linetrail \
	  -DLINETRAIL_PAGE_URL=$(PAGE_URL)
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	@echo "build-web/linetrail.html is ready (with linetrail-preview.png beside it): open it in a browser"

# The Windows programs, cross-built with MinGW-w64: build-windows/linetrail.exe.
windows: deps-windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	@echo "build-windows/linetrail.exe is ready"

format:
	find src tests bench tools -name node_modules -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | xargs clang-format -i

clean:
	rm -rf build build-asan build-dos build-libretro build-web build-windows
