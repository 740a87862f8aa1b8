# Task runner around CMake. `make run` and `make test` work on a fresh machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: all deps build run test test-fast test-asan bench dos web format clean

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
	build/bench/linetrail_bench

dos: deps
	cmake -S src/dos -B build-dos
	cmake --build build-dos -j $(JOBS)
	@echo "build-dos/LINETRAI.COM is ready: dosbox build-dos/LINETRAI.COM"

# Debian's emscripten finds its JavaScript modules (acorn) through NODE_PATH
# when the node on the PATH is not Debian's own.
web: deps
	NODE_PATH=/usr/share/nodejs cmake --preset web
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	@echo "build-web/linetrail.html is ready: open it in a browser"

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-dos build-web
