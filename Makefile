# Set-up commands: `make demo` runs lem on a bundled example, `make test` runs
# every test, `make install` builds the programs alone and puts them and their
# manual pages under PREFIX (default /usr/local), and `make uninstall` removes
# what it put there. All but uninstall configure and build first.
BUILD ?= build
CMAKE ?= cmake
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all build demo test test-sanitize test-thread test-browser browser-deps test-slurm slurm-deps fuzz fuzz-deps install uninstall clean deps

all: build

# GoogleTest, Google Benchmark, the nlohmann JSON library (lem-rules and the
# reports of lem-classify) and SciPy (the check of lem-classify --compare)
# come from the system packages; install them when missing (needs root, as
# on the CI machines).
deps:
	@if ! [ -f /usr/include/gtest/gtest.h ] || ! command -v cmake >/dev/null || \
		! [ -f /usr/include/nlohmann/json.hpp ] || ! [ -d /usr/lib/python3/dist-packages/scipy ]; then \
		apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y cmake g++ make libgtest-dev \
			libbenchmark-dev nlohmann-json3-dev python3-scipy; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(BUILD)

build: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# The demo needs the program alone.
demo: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target lem
	cd examples && ../$(BUILD)/lem weather.cfg && cat weather_rules.isf

# Configures again so that a GoogleTest installed since the last configure
# is found; with no tests configured ctest fails instead of passing.
test: deps
	$(CMAKE) -S . -B $(BUILD) -DBUILD_TESTING=ON
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The study page of lem-classify in a real browser: headless Chromium from the
# system packages, installed when missing (needs root). make test runs the
# test too when chromium is there and skips it otherwise; test-browser fails
# without it.
browser-deps:
	@if ! command -v chromium >/dev/null; then \
		apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y chromium; \
	fi

test-browser: browser-deps deps
	$(CMAKE) -S . -B $(BUILD) -DBUILD_TESTING=ON
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target lem lem-folds lem-classify
	cd $(BUILD) && LEM_REQUIRE_BROWSER=1 ctest --output-on-failure --no-tests=error -L browser

# A study run as a Slurm job array on a real one-node cluster on this
# machine: Slurm and MUNGE from the system packages, installed when missing,
# started with a configuration of their own under $(BUILD)/slurm-cluster
# (needs root) and stopped afterwards, whether the test passed or not.
# make test skips that test when no cluster answers; test-slurm fails then.
SLURM_CLUSTER ?= $(abspath $(BUILD))/slurm-cluster

slurm-deps:
	@if ! command -v sbatch >/dev/null || ! [ -x /usr/sbin/slurmctld ] || \
		! [ -x /usr/sbin/slurmd ] || ! [ -x /usr/sbin/munged ]; then \
		apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y slurm-wlm munge; \
	 fi

test-slurm: slurm-deps deps
	$(CMAKE) -S . -B $(BUILD) -DBUILD_TESTING=ON
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target lem lem-folds lem-classify
	sh tests/slurm/cluster.sh start $(SLURM_CLUSTER)
	cd $(BUILD) && SLURM_CONF=$(SLURM_CLUSTER)/slurm.conf LEM_REQUIRE_SLURM=1 \
		ctest --output-on-failure --no-tests=error -L slurm; \
		status=$$?; sh $(CURDIR)/tests/slurm/cluster.sh stop $(SLURM_CLUSTER); exit $$status

# The whole suite again, built with AddressSanitizer and UndefinedBehavior-
# Sanitizer: an invalid access, undefined behaviour or a leak (in the tests or
# in the lem they run) fails its test.
$(SANITIZE_BUILD)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(SANITIZE_BUILD) -DLEM_SANITIZE=ON

test-sanitize: $(SANITIZE_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The tests that cover goals and run passes on several threads, built with
# ThreadSanitizer: a data race in the covering or the pass queue (in the
# tests or in the lem they run) fails its test.
TSAN_TESTS = CoverGoals|LocalCovering|PassQueue|PassOutput|EndToEnd|DifferentialOnGeneratedTablesTwoThreads|DifferentialWithIntervals

$(TSAN_BUILD)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(TSAN_BUILD) -DLEM_TSAN=ON

test-thread: $(TSAN_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(TSAN_BUILD) -j $(JOBS) --target lem lem_rules_tests lem_driver_tests lem_util_tests lem_end_to_end_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 exitcode=66 $$TSAN_OPTIONS" \
		ctest --output-on-failure --no-tests=error -j $(JOBS) -R '$(TSAN_TESTS)'

# Fuzzing with libFuzzer, which comes with clang: builds the targets in fuzz/
# and runs each for FUZZ_SECONDS (see fuzz/fuzz.sh). Not part of make test.
fuzz-deps:
	@if ! command -v clang++ >/dev/null || \
		! [ -f "$$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$$(uname -m).a" ]; then \
		apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y clang libclang-rt-dev; \
	fi

$(FUZZ_BUILD)/CMakeCache.txt: | deps fuzz-deps
	$(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DLEM_FUZZ=ON

# Configures again so that targets added since the last configure are known.
fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	$(CMAKE) -S . -B $(FUZZ_BUILD)
	$(CMAKE) --build $(FUZZ_BUILD) -j $(JOBS) --target lem_fuzz_config lem_fuzz_parser lem_fuzz_run lem_fuzz_rules lem_fuzz_cuts lem_fuzz_fills
	sh fuzz/fuzz.sh . $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The programs alone, without the tests and benchmarks: what make install
# puts in place. DESTDIR, when set, is honoured by CMake as a staging root.
PROGRAMS = lem lem-folds lem-classify lem-discretize lem-impute lem-rules lem-study

install: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	$(CMAKE) --install $(BUILD) --prefix "$(PREFIX)"

# Removes every file listed in the manifest of the last make install.
uninstall:
	@if ! [ -f $(BUILD)/install_manifest.txt ]; then \
		echo "Nothing to uninstall: $(BUILD)/install_manifest.txt not found."; exit 1; \
	fi
	@while IFS= read -r file || [ -n "$$file" ]; do \
		[ -n "$$file" ] || continue; \
		echo "Removing $$DESTDIR$$file"; rm -f "$$DESTDIR$$file"; \
	done < $(BUILD)/install_manifest.txt
	rm -f $(BUILD)/install_manifest.txt

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
