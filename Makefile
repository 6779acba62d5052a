# The two commands that matter: `make play` and `make test`. Both install what is missing first.
.PHONY: play test build asan tsan bench fuzz fuzz-build fuzz-short format deps clean sheets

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
	$(MAKE) fuzz-short
	$(MAKE) asan

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

# The readers of outside data under libFuzzer: `make fuzz` for a long run, and a short one inside
# `make test`. The fuzzers come from the sanitizer build (clang), which builds their libraries once
# for its tests and for them. Seeds are the shipped data files and fuzz/corpus/<target>/; findings
# land in build-asan/fuzz-runs/findings/.
fuzz-build: deps
	cmake --preset asan >/dev/null
	cmake --build --preset fuzz

fuzz: fuzz-build
	bash scripts/run-fuzz 300

fuzz-short: fuzz-build
	bash scripts/run-fuzz 20

# The dispatcher and the Java bridge under the thread sanitizer: native threads calling back
# while the main thread runs frames.
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan
	ctest --preset tsan

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b; done

# Writes the shipped remote documents (data/GoogleSpreadSheets/*.bytes) again from data/; a test
# fails until this has run after a change of the tuning in data/.
sheets: build
	./build/bin/sheet-documents --data data --bytes data/GoogleSpreadSheets

format:
	find engine game content frontend app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-debug build-asan build-tsan
