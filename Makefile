# The two commands that matter: `make play` and `make test`. Both install what is missing first.
.PHONY: play test build asan tsan bench format deps clean

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

play: build
	./build/bin/slipstream

test: build
	ctest --preset release
	$(MAKE) tsan
	$(MAKE) asan

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

# The dispatcher and the Java bridge under the thread sanitizer: native threads calling back
# while the main thread runs frames.
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan
	ctest --preset tsan

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b; done

format:
	find engine game content frontend app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-debug build-asan build-tsan
