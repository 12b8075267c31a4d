# The two commands for a newcomer: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

RUN_PACKAGES = cmake make g++ pkg-config libwxgtk3.2-dev libgtk-3-dev libhwy-dev librsvg2-bin python3 \
  wx3.2-i18n
# debian/control's Build-Depends, the tests' among them (the package build
# runs them), build-essential, which dpkg-buildpackage asks for too, and the
# tools that build and check the package
PACKAGE_PACKAGES = $(RUN_PACKAGES) build-essential debhelper pkgconf libgtest-dev xvfb \
  fonts-dejavu-core locales dpkg-dev git xz-utils lintian
# what package-check runs besides: hardening-check (devscripts), the menu
# entry's, AppStream data's and manual page's validators, autopkgtest and its
# test's Depends (debian/tests/control), and the cross compiler and arm64
# Build-Depends of the package's build for arm64 (beside amd64's, through
# dpkg's multiarch)
PACKAGE_CHECK_PACKAGES = $(PACKAGE_PACKAGES) devscripts desktop-file-utils appstream appstream-util \
  mandoc autopkgtest python3 xclip xdotool g++-aarch64-linux-gnu libc6-dev:arm64 \
  libgtk-3-dev:arm64 libhwy-dev:arm64 libwxgtk3.2-dev:arm64 pkgconf:arm64
# the tests' tools
TEST_PACKAGES = $(PACKAGE_CHECK_PACKAGES) xauth imagemagick \
  clang libclang-rt-14-dev clang-tidy cppcheck valgrind \
  fonts-noto-mono fonts-liberation2 \
  x11-utils python3-pyatspi at-spi2-core dbus-daemon clang-format shellcheck pyflakes3 qemu-user
# ripgrep to time against; XTest and XDamage, through which the click's
# bench clicks and sees what is drawn
BENCH_PACKAGES = $(TEST_PACKAGES) ripgrep libxtst-dev libxdamage-dev

.PHONY: run test build deps-run deps-test lint lint-code lint-scripts lint-format format \
  test-sanitize fuzz arm64-scan valgrind package package-build package-check package-again package-arm64 \
  data images bench check check-long check-all

# Says at once when there is no display, before installing or building
# anything; builds the program alone, not the tests.
run:
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "There is no display to open the window on: run 'make run' from a desktop session, or under xvfb-run."; \
	  exit 1; \
	fi
	@tools/install-deps $(RUN_PACKAGES)
	@test -f $(BUILD)/CMakeCache.txt || $(CONFIGURE) -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS) --target tesvilo
	cd data && ../$(BUILD)/tesvilo

# Every test, side by side, each one's output whole when it ends: the
# build's whole suite (make check's tests and make check-long's in one run),
# lint, valgrind on the program's start, search and quit, the Debian package,
# a minute of fuzzing, the suite again under the sanitizers and the scan's
# arm64 code under emulation. The package's builds leave out the in-process
# suite that the build's suite runs on the same tree; autopkgtest still tests
# the package.
test: deps-test
	$(MAKE) --no-print-directory -j 6 --output-sync=target FUZZ_SECONDS=60 PACKAGE_OPTIONS=nocheck \
	  check-all lint valgrind package-check fuzz test-sanitize arm64-scan

# The quick loop: the in-process, end-to-end and data tests, but for the long
# ones (the window tests again under other desktop texts, scales and faces,
# and every town of the shipped file). Four times as many at once as there are
# cores: most of them wait on the X server a while.
CTEST = ctest --output-on-failure --no-tests=error -j $$(( 4 * $(JOBS) ))
check: deps-test build
	tools/with-xvfb $(CTEST) --test-dir $(BUILD) -LE long

# The long ones.
check-long: deps-test build
	tools/with-xvfb $(CTEST) --test-dir $(BUILD) -L long

# Both in one run, as make test runs them beside its other steps.
check-all: deps-test build
	tools/with-xvfb $(CTEST) --test-dir $(BUILD)

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DTESVILO_WERROR=ON
# Configured once, with the tests (a folder that `make run` configured without
# them is configured again); the build itself configures again when a CMake
# file changes.
build:
	@grep -qs '^BUILD_TESTING:BOOL=ON$$' $(BUILD)/CMakeCache.txt || $(CONFIGURE) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)

deps-run:
	@tools/install-deps $(RUN_PACKAGES)

deps-test:
	@tools/install-deps $(TEST_PACKAGES)

# The C++ that .clang-format styles, the shell scripts and the Python.
FORMATTED = $(wildcard src/*.cpp src/*.h tests/*.cpp tests/*.h)
SCRIPTS = tools/install-deps tools/make_data.sh tools/with-xvfb .ci/run debian/tests/menu-entry-search \
  bench/arranque.sh
PYTHON = $(wildcard tests/*.py tools/*.py debian/tests/*.py)

# Rewrites src/ and tests/ in the code's style.
format:
	clang-format -i $(FORMATTED)

# The checks that read the code without running it, each a step of its own:
# clang-tidy and cppcheck on src/, shellcheck and pyflakes on the scripts,
# and the format, last.
lint: lint-code lint-scripts lint-format

# clang-tidy with the checks of .clang-tidy, a file a core, and cppcheck, on
# src/. clang-tidy reads the compile commands of a configuration of its own,
# without the compiler's precompiled headers, which clang cannot read. It
# waits on nothing and takes longest: beside make test's other steps it
# yields the cores to them, and ends on what they leave, the largest files
# first, so that none of the long ones is left running alone at the end.
lint-code:
	cmake -S . -B build-lint -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
	  > /dev/null
	ls -S src/*.cpp | xargs -P $(JOBS) -n 1 nice -n 10 clang-tidy -p build-lint --quiet
	cppcheck --enable=warning,performance,portability,style --library=wxwidgets --std=c++17 \
	  --inline-suppr --error-exitcode=1 --quiet -I src src/

lint-scripts:
	shellcheck $(SCRIPTS)
	pyflakes3 $(PYTHON)

# Whether the code is in its style: what `make format` would change fails.
lint-format:
	clang-format --dry-run -Werror $(FORMATTED)

# The whole suite, end-to-end tests included, built with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, optimised a little (-O1) so
# that the scan's vector code runs at a useful speed; the first error stops
# it. The window tests' runs under other texts, scales and faces are left out,
# and so is the build of its own that the end-to-end tests install.
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp
test-sanitize:
	CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESVILO_SANITIZE=ON \
	  -DTESVILO_WERROR=ON
	cmake --build build-asan -j $(JOBS)
	$(SAN_ENV) tools/with-xvfb $(CTEST) --test-dir build-asan -LE variant

# libFuzzer on the record file and the key: FUZZ_SECONDS=N (default 600).
# Its build reads the file in blocks of 4 KiB, so that its inputs of up to
# 20,000 bytes span several.
# New inputs gather in build-fuzz/corpus; a crash leaves its input in
# build-fuzz/ and fails: add it to tests/fuzz_corpus/ once mended.
FUZZ_SECONDS ?= 600
fuzz:
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESVILO_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_records
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/fuzz_records -max_total_time=$(FUZZ_SECONDS) -max_len=20000 -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz_corpus

# The scan's vector code for arm64, which this machine cannot run: the
# scan's part of the fuzzer, with the part of Highway the program has of its
# own, built with Debian's cross compiler (for every target, as the program
# is) and run by tests/arm64_scan.py under QEMU on processors of each kind
# Highway tells apart there, over the fuzzer's corpus and the shipped file.
ARM64_SCAN = fuzz_replay.cpp fuzz_scan.cpp reference.cpp ../src/apertura.cpp ../src/despacho.cpp \
  ../src/lector.cpp ../src/registros.cpp ../src/vectores.cpp
arm64-scan: deps-test
	mkdir -p build-arm64
	aarch64-linux-gnu-g++ -std=c++17 -O2 -Wall -Wextra -Werror -DHWY_COMPILE_ALL_ATTAINABLE -Isrc \
	  $(addprefix tests/,$(ARM64_SCAN)) -o build-arm64/scan_replay
	python3 tests/arm64_scan.py build-arm64/scan_replay tests/fuzz_corpus data/tesvilo0.txt

# valgrind's memcheck on the built program while a user starts it, searches
# and quits; any error that arises in our code fails.
valgrind: build
	TESVILO_SLOW=20 TESVILO_WRAPPER="valgrind --tool=memcheck --leak-check=no --xml=yes \
	  --xml-file=$(CURDIR)/$(BUILD)/valgrind.xml" tools/with-xvfb python3 tests/e2e.py \
	  $(BUILD)/tesvilo data EndToEnd.test_buscar_upper_cases_the_key_and_shows_copyable_coordinates
	python3 tools/valgrind_ours.py $(BUILD)/valgrind.xml $(BUILD)/tesvilo

# The Debian source package and its binary packages (tesvilo and
# tesvilo-dbgsym) in PKG_DIR, built by dpkg-buildpackage as the archive
# builds them: from the orig tarball of the tree's tracked files as they are
# in the tree, unpacked in PKG_DIR/tesvilo-UPSTREAM; lintian then checks the
# .changes: build-pkg/tesvilo_UPSTREAM.orig.tar.xz, tesvilo_VERSION.dsc,
# _VERSION_ARCH.deb ... PACKAGE_OPTIONS=nocheck builds it without its tests.
PKG_DIR ?= build-pkg
PACKAGE_OPTIONS ?=
package: package-build
	lintian --pedantic --display-info $(PKG_DIR)/*.changes

# The same without lintian, which package-check runs itself.
package-build:
	@tools/install-deps $(PACKAGE_PACKAGES)
	$(call build_package,$(PKG_DIR),,$(PACKAGE_OPTIONS))

# Builds the packages in the folder $(1). The orig tarball holds the tree's
# tracked files as they are in the tree (the tree of a stash commit of the
# changes not yet committed, HEAD's where there are none), in git's order,
# owned by root, each dated as the changelog's entry, so that the same files
# give the same bytes. With $(2), dpkg-buildpackage's output goes to that
# file, and only its end shows when it fails; $(3) is added to
# DEB_BUILD_OPTIONS, $(4) to dpkg-buildpackage's options.
define build_package
	rm -rf $(1)
	mkdir -p $(1)
	version=$$(dpkg-parsechangelog -S Version) && upstream=$${version%-*} && \
	  date=$$(dpkg-parsechangelog -S Timestamp) && \
	  commit=$$(git stash create) && \
	  tree=$$(git rev-parse "$${commit:-HEAD}^{tree}") && \
	  release=$$(GIT_AUTHOR_NAME=Tesvilo GIT_AUTHOR_EMAIL=tesvilo@example.org \
	    GIT_COMMITTER_NAME=Tesvilo GIT_COMMITTER_EMAIL=tesvilo@example.org \
	    GIT_AUTHOR_DATE=@$$date GIT_COMMITTER_DATE=@$$date \
	    git commit-tree -m "tesvilo $$upstream" $$tree) && \
	  git archive --prefix=tesvilo-$$upstream/ $$release | xz -T1 > $(1)/tesvilo_$$upstream.orig.tar.xz && \
	  tar -xf $(1)/tesvilo_$$upstream.orig.tar.xz -C $(1) && \
	  (cd $(1)/tesvilo-$$upstream && DEB_BUILD_OPTIONS="$$DEB_BUILD_OPTIONS $(3)" \
	    dpkg-buildpackage -us -uc -j$(JOBS) $(4)) \
	  $(if $(2),> $(2) 2>&1 || { tail -50 $(2); exit 1; })
endef

# tests/package_check.py on the packages of make package-build, of a second build
# and of the build for arm64 (make -j builds the three side by side):
# lintian on the source and binary packages, hardening-check, the two builds
# compared, the menu entry's, AppStream data's and manual page's validators,
# and, as root or with password-less sudo only, the package installed,
# started from its menu entry, tested by autopkgtest and removed.
package-check: package-build package-again package-arm64
	tools/with-xvfb python3 tests/package_check.py $(PKG_DIR) build-pkg-again build-pkg-arm64

# The second build, in a fresh folder and without the tests, to compare
# byte for byte with the first.
package-again:
	@tools/install-deps $(PACKAGE_CHECK_PACKAGES)
	$(call build_package,build-pkg-again,build-pkg-again/build.log,nocheck)

# The binary package built for arm64 with Debian's cross compiler, without
# the tests, which cannot run here.
package-arm64:
	@tools/install-deps $(PACKAGE_CHECK_PACKAGES)
	$(call build_package,build-pkg-arm64,build-pkg-arm64/build.log,nocheck,-aarm64 -Pnocheck -B)

# The record file, rebuilt from the two tables in data/sources/; no network.
data:
	tools/make_data.sh

# The window's logo, from its SVG source.
images:
	@tools/install-deps librsvg2-bin
	rsvg-convert -w 96 -h 60 -o data/logo.png data/logo.svg

# Search speed against grep; BENCH_ARGS=--huge adds 10,000,000 records.
# Then the start-up beside a trivial toolkit window (bench/arranque.sh), and
# a click's time to drawn, Buscar's and Siguiente's against a trivial
# window's button.
bench:
	@tools/install-deps $(BENCH_PACKAGES)
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTESVILO_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target bench_search
	tools/with-xvfb build-bench/bench/bench_search data $(BENCH_ARGS)
	bench/arranque.sh data
	cmake --build build-bench -j $(JOBS) --target bench_clic
	tools/with-xvfb build-bench/bench/bench_clic data
