# Short front door to the CMake build: `make play` starts the game, `make test` runs every test.

PACKAGES := cmake g++ make ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libsdl2-dev libenet-dev libjpeg62-turbo-dev libpng-dev libfreetype-dev fonts-dejavu-core fonts-symbola xvfb xauth

# Only `make fuzz` needs these.
FUZZ_PACKAGES := clang-14 libfuzzer-14-dev libclang-rt-14-dev
# Only `make format-check` needs this.
FORMAT_PACKAGES := clang-format-14

JOBS    ?= $(shell nproc)
BUILD   ?= build
RELEASE := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize
TSAN    := $(BUILD)/tsan
FUZZ    := $(BUILD)/fuzz
# Seconds each fuzz target runs in `make fuzz`; FUZZ_ONLY=<target> runs only that one.
FUZZ_SECONDS ?= 20
FUZZ_ONLY ?=
# FUZZ_RUNS=N runs N new inputs from a fixed seed instead; 0 only the seeds and kept inputs.
FUZZ_RUNS ?=
# The thread tests, which also run under ThreadSanitizer.
THREAD_TESTS := ^(tPreempt|twAsyncIO|tModalTimerWork|tInstanceGuard|tAppShellTest.AMessageBox)
CMAKE_FLAGS ?=

.PHONY: all deps deps-fuzz install-packages fuzz build play test test-release test-sanitize test-tsan bench format-check clean

all: build

# Installs the Debian packages that are missing (through sudo when not root).
deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

deps-fuzz: deps
	@$(MAKE) --no-print-directory install-packages WANTED="$(FUZZ_PACKAGES)"

install-packages:
	@missing=""; \
	for p in $(WANTED); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo=sudo; fi; \
	  $$sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q $$missing; \
	fi

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DJ8_WERROR=ON $(CMAKE_FLAGS)

$(SANITIZE)/build.ninja:
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJ8_WERROR=ON -DJ8_SANITIZE=ON $(CMAKE_FLAGS)

$(TSAN)/build.ninja:
	cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJ8_WERROR=ON -DJ8_TSAN=ON $(CMAKE_FLAGS)

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

play: build
	cd $(RELEASE)/bin && ./pairlock

test-release: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)
	cd $(RELEASE) && ctest -j $(JOBS) --output-on-failure

test-sanitize: deps $(SANITIZE)/build.ninja
	cmake --build $(SANITIZE) -j $(JOBS)
	cd $(SANITIZE) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/ci/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure

test-tsan: deps $(TSAN)/build.ninja
	cmake --build $(TSAN) -j $(JOBS) --target j8_foundation_tests j8_platform_tests j8_shell_tests
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1 ctest -j $(JOBS) -R '$(THREAD_TESTS)' --output-on-failure

test: test-release test-sanitize test-tsan

$(FUZZ)/build.ninja:
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJ8_FUZZ=ON -DJ8_WERROR=ON $(CMAKE_FLAGS)

# Builds every fuzz target, writes its seeds as a corpus and fuzzes it for FUZZ_SECONDS (or
# FUZZ_RUNS inputs); a finding (left in $(FUZZ)/findings/) fails the run.
fuzz: deps-fuzz $(FUZZ)/build.ninja
	cmake --build $(FUZZ) -j $(JOBS) --target j8_fuzz
	@set -e; mkdir -p $(FUZZ)/findings; \
	while read target regress; do \
	  [ -z "$(FUZZ_ONLY)" ] || [ "$(FUZZ_ONLY)" = "$$target" ] || continue; \
	  corpus=$(FUZZ)/corpus/$$target; \
	  $(FUZZ)/bin/$${target}_replay --write-seeds $$corpus; \
	  extra=""; [ -d "$$regress" ] && extra="$$regress"; \
	  limit="-max_total_time=$(FUZZ_SECONDS)"; [ -z "$(FUZZ_RUNS)" ] || limit="-runs=$(FUZZ_RUNS) -seed=1"; \
	  echo "== $$target: $$limit"; \
	  $(FUZZ)/bin/$$target $$limit -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ)/findings/$$target- $$corpus $$extra </dev/null; \
	done < $(FUZZ)/fuzz-targets.txt

bench: deps
	cmake -S . -B $(BUILD)/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DJ8_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/bench -j $(JOBS)

# Checks that every C++ file of the tree (and every new one) follows .clang-format; it changes
# nothing (clang-format-14 -i FILE formats one).
format-check:
	@$(MAKE) --no-print-directory install-packages WANTED="$(FORMAT_PACKAGES)"
	@set -e; files=$$( { git ls-files -- '*.cpp' '*.h'; \
	            git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u); \
	clang-format-14 --dry-run --Werror $$files && echo "format-check: $$(echo $$files | wc -w) files follow .clang-format"

clean:
	rm -rf $(BUILD)
