# Thin front over CMake and its presets (CMakePresets.json). `make run` and
# `make test` are the README's two commands.
PRESET ?= default
# Each preset's build folder, as CMakePresets.json names it.
BUILD_default := build
BUILD_sanitizer := build-asan
BUILD_fuzz := build-fuzz
BUILD_ci := build-ci
BUILD ?= $(BUILD_$(PRESET))
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test screenshots bench soak fuzz sanitize package clean

all: build

deps:
	@bash scripts/deps.sh

configure:
	@cmake --preset $(PRESET) -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Installs what is missing, builds, and starts the program.
run: deps build
	@bash scripts/run.sh $(BUILD)

# Installs what is missing, builds, and runs every test.
test: deps build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# PNG pictures of the windows under Xvfb, into $(BUILD)/screenshots.
screenshots: build
	@bash scripts/screenshots.sh $(BUILD)

bench: deps build
	@bash scripts/bench.sh $(BUILD)

# The random soak for as long as asked: make soak MINUTES=30 [SEED=n]
soak: build
	@bash scripts/soak.sh $(BUILD) $(MINUTES) $(SEED)

fuzz: deps
	@bash scripts/fuzz.sh $(SECONDS)

# The whole suite once with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@$(MAKE) --no-print-directory test PRESET=sanitizer BUILD=$(BUILD_sanitizer)

package: deps build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD_sanitizer) $(BUILD_ci)
