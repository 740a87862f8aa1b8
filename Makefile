# Task runner around CMake. `make run` and `make test` work on a fresh machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: all deps build run test test-fast test-asan bench dos deb format clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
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

dos: deps
	cmake -S src/dos -B build-dos
	cmake --build build-dos -j $(JOBS)
	@echo "build-dos/LINETRAI.COM is ready: dosbox build-dos/LINETRAI.COM"

# The Debian package: build/linetrail_<version>_<arch>.deb.
deb: build
	cd build && cpack -G DEB
	@ls build/linetrail_*.deb

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-dos
