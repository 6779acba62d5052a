# The two commands that matter: `make play` and `make test`. Both install what is missing first.
.PHONY: play test build asan bench format deps clean sheets

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

play: build
	./build/bin/slipstream

test: build
	ctest --preset release
	$(MAKE) asan

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b; done

# Writes the shipped remote documents (data/GoogleSpreadSheets/*.bytes) again from data/; a test
# fails until this has run after a change of the tuning in data/.
sheets: build
	./build/bin/sheet-documents --data data --bytes data/GoogleSpreadSheets

format:
	find engine game content frontend app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-debug build-asan
