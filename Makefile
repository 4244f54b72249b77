# Set-up commands: `make demo` runs lem on a bundled example, `make test` runs
# every test. Both configure and build first.
BUILD ?= build
CMAKE ?= cmake
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build demo test clean deps

all: build

# GoogleTest and Google Benchmark come from the system packages; install them
# when missing (needs root, as on the CI machines).
deps:
	@if ! [ -f /usr/include/gtest/gtest.h ] || ! command -v cmake >/dev/null; then \
		apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y cmake g++ make libgtest-dev libbenchmark-dev; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(BUILD)

build: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

demo: build
	cd examples && ../$(BUILD)/lem weather.cfg && cat weather_rules.isf

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
