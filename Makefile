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

.PHONY: all deps configure build run test screenshots bench soak fuzz fuzz-merge fuzz-campaign sanitize package package-check clean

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

# Every fuzz target from its kept corpus, its regression files replayed first:
# make fuzz [SECONDS=60] (the help reader for SECONDS, each other a quarter).
fuzz: deps
	@bash scripts/fuzz.sh $(SECONDS)

# What the runs and campaigns found, merged into the kept corpora:
# make fuzz-merge [TARGETS="chm html ..."]
fuzz-merge: deps
	@bash scripts/fuzz.sh merge $(TARGETS)

# A long run on every core, then its figures and coverage:
# make fuzz-campaign [TARGET=chm] [RUNS=10000000] [MINUTES=1440]
fuzz-campaign: deps
	@bash scripts/fuzz.sh campaign $(or $(TARGET),chm) $(or $(RUNS),10000000) $(or $(MINUTES),1440)

# The whole suite once with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@$(MAKE) --no-print-directory test PRESET=sanitizer BUILD=$(BUILD_sanitizer)

# The Debian package, built by dpkg-buildpackage from a clean copy of the
# sources in $(BUILD)/package, and copied to $(BUILD).
package: deps
	@JOBS=$(JOBS) bash scripts/package.sh $(BUILD)/package
	@cp $(BUILD)/package/sillonet_*.deb $(BUILD)/

# After `make package`: a second build elsewhere gives the same bytes, lintian
# passes the source and binary packages, the package checks pass, and the
# autopkgtest drives the installed program.
package-check: deps
	@JOBS=$(JOBS) bash scripts/package_check.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_sanitizer) $(BUILD_ci) build-fuzz build-fuzz-cov
