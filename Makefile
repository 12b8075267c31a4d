# The two commands for a newcomer: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

RUN_PACKAGES = cmake make g++ pkg-config libwxgtk3.2-dev
TEST_PACKAGES = $(RUN_PACKAGES) xvfb xauth xdotool xclip libgtest-dev python3

.PHONY: run test build deps-run deps-test

run: deps-run build
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "There is no display to open the window on: run 'make run' from a desktop session, or under xvfb-run."; \
	  exit 1; \
	fi
	cd data && ../$(BUILD)/tesvilo

test: deps-test build
	tools/with-xvfb ctest --test-dir $(BUILD) --output-on-failure --timeout 600

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

deps-run:
	@tools/install-deps $(RUN_PACKAGES)

deps-test:
	@tools/install-deps $(TEST_PACKAGES)

.PHONY: data
data:
	tools/make_data.sh

# Search speed against grep; BENCH_ARGS=--huge adds 10,000,000 records.
.PHONY: bench
bench: deps-test
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTESVILO_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target bench_search
	tools/with-xvfb build-bench/bench/bench_search data $(BENCH_ARGS)
