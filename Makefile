# The two commands that matter: `make play` and `make test`. Both install what is missing first.
.PHONY: play test build asan bench format deps clean sheets fuzz fuzz-build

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
	$(MAKE) fuzz FUZZ_SECONDS=10

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b; done

# libFuzzer runs of the readers of outside data, FUZZ_SECONDS each (clang build in build-fuzz/);
# new inputs that reach new code are kept in build-fuzz/corpus/, the seeds stay in fuzz/corpus/.
FUZZ_SECONDS ?= 120
fuzz-build: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
fuzz: fuzz-build
	@for t in nrbf_string:nrbf remote_document:document; do \
	  name=$${t%%:*}; seeds=$${t##*:}; mkdir -p build-fuzz/corpus/$$seeds; \
	  echo "== fuzz_$$name for $(FUZZ_SECONDS) s"; \
	  ./build-fuzz/bin/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    build-fuzz/corpus/$$seeds fuzz/corpus/$$seeds 2>&1 | grep -E '^(stat::number_of_executed_units|stat::new_units_added|==|SUMMARY|Done)' || exit 1; \
	done

# Writes the shipped remote documents (data/GoogleSpreadSheets/*.bytes) again from data/; a test
# fails until this has run after a change of the tuning in data/.
sheets: build
	./build/bin/sheet-documents --data data --bytes data/GoogleSpreadSheets

format:
	find engine game content frontend app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-debug build-asan build-fuzz
