# Convenience wrapper around CMake + Ninja. `make` builds, `make test` runs every test,
# `make run` opens the bundled example in a scratch copy, `make install` installs the programs,
# their manual pages and the CMake package under PREFIX (within DESTDIR, when given), `make
# package` builds the Debian package. `make run` and `make test`
# first install the Debian packages the build needs, with the script CI uses.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build configure prerequisites test run test-sanitize install package bench fuzz format clean

all: build

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

configure: $(BUILD)/build.ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

prerequisites:
	@bash scripts/prerequisites.sh

# The packages come first, also under `make -j`: the build runs only once they are there.
test: prerequisites
	@$(MAKE) --no-print-directory build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: prerequisites
	@$(MAKE) --no-print-directory build
	@scratch=$$(mktemp -d /tmp/vocabrix-run.XXXXXX) && cp examples/demo.lng "$$scratch/" && \
	  echo "Editing a scratch copy in $$scratch" && cd "$$scratch" && \
	  "$(CURDIR)/$(BUILD)/vocabrix" demo.lng; status=$$?; \
	  echo "vocabrix ended with exit code $$status; files left in $$scratch"

$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DVOCABRIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

test-sanitize: prerequisites
	@$(MAKE) --no-print-directory $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package (CPack, dependencies by dpkg-shlibdeps) in $(BUILD): vocabrix_VERSION_ARCH.deb.
package: build
	cmake --build $(BUILD) --target package

format:
	find src tests bench -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

# Benchmarks (not part of make test): the library steps, the real program on a pseudo-terminal
# and the reference tools, one table per file size, also written to $(BUILD)/bench/results.md.
bench: $(BUILD)/build.ninja
	bash bench/run.sh $(BUILD)

# libFuzzer binaries in their own clang build, each run for FUZZ_SECONDS from the seed corpus.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS = fuzz_line_reader fuzz_parse_data_line fuzz_load_work_file fuzz_save_round_trip fuzz_compile

fuzz:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVOCABRIX_FUZZ=ON \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash tests/fuzz/run_fuzzers.sh $(FUZZ_BUILD)
