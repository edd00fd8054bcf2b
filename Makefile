# Every target installs what is missing, configures and builds before it acts.
JOBS ?= $(shell nproc)
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps build run test format format-check bench fuzz package clean windows windows-test

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_TESTS=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/bin/qs40283

# Every C++ file of ours, for the formatting targets.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')

# The test build's configuration; format-check configures it too, for the compile commands
# the naming check reads. Line tables only for debug information (-g1): the sanitizers' reports
# keep their files and lines, and the build is a sixth quicker.
# ccache, where installed (make test installs it), keeps compiled objects across build folders
# and clones: paths are taken relative to the repository, so a fresh clone reuses them.
CCACHE_LAUNCHER = $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache \
	-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros
TEST_CONFIGURE = cmake -S . -B build-test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQS_SANITIZE=ON \
	-DQS_TESTS=ON -DQS_WARNINGS_AS_ERRORS=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 $(CCACHE_LAUNCHER)

format-check: deps
	clang-format --dry-run --Werror $(FORMAT_FILES)
	$(TEST_CONFIGURE)
	scripts/check-names.sh build-test

format: deps
	clang-format -i $(FORMAT_FILES)

# The Windows-only units are cross-compiled with MinGW-w64 and run under Wine (64-bit only:
# neither wine32 nor i386 multiarch is needed); only the tests need them. mold links the tests.
# With QS_WINDOWS_TESTS=1 and the prebuilt Windows dependencies beside the repository
# (../shared/windows-deps), the Windows program's own suite runs too (test_windows_build:
# built, run under Wine, installer); it needs what make windows installs. Off by default until
# every test that runs under Wine passes (README, "Building for Windows on Debian").
TEST_PACKAGES := g++-mingw-w64-x86-64-posix wine64 mold ccache
QS_WINDOWS_TESTS ?= 0
export QS_WINDOWS_TESTS
WINDOWS_SEED := $(wildcard ../shared/windows-deps/mingw-*.tar.xz)
test: format-check
	@scripts/install-deps.sh $(TEST_PACKAGES)
	@if [ -n "$(WINDOWS_SEED)" ] && [ "$(QS_WINDOWS_TESTS)" != 0 ]; then scripts/install-windows-deps.sh; fi
	$(TEST_CONFIGURE)
	cmake --build build-test -j $(JOBS)
	cd build-test && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/tests/sanitizer/ubsan.supp \
		ctest --output-on-failure -j $(JOBS)

# The Debian package in build-package/ (CPack; dpkg-dev and file let it find the libraries
# the binaries need), built with all of Debian's hardening flags and checked: lintian (no
# errors), desktop-file-validate, appstreamcli validate and the flags of every binary.
# Built as Debian builds CMake projects: build type None, so that dpkg's flags are the only
# ones (no -O3 of Release after dpkg's -O2), and dpkg's LDFLAGS (BIND_NOW) for the programs
# and the module alike.
PACKAGE_TOOLS := lintian desktop-file-utils appstream dpkg-dev file binutils
package: deps
	@scripts/install-deps.sh $(PACKAGE_TOOLS)
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B build-package $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=None -DQS_TESTS=OFF \
		-DCMAKE_INSTALL_PREFIX=/usr \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
		-DCMAKE_SHARED_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
		-DCMAKE_MODULE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build build-package -j $(JOBS)
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; scripts/check-build-flags.sh build-package
	rm -f build-package/*.deb
	cd build-package && cpack -G DEB
	desktop-file-validate packaging/linux/com.tarvix.qs40283.desktop
	appstreamcli validate --no-net build-package/packaging/com.tarvix.qs40283.metainfo.xml
	lintian --fail-on error build-package/*.deb
	@ls -l build-package/*.deb && dpkg-deb --field build-package/*.deb Depends Installed-Size

# The benchmarks of the routines, then the figures of whole processes side by side with their
# floors (bench/figures.sh; xmllint comes with libxml2-utils). Built without the tests, so
# without the writers' crash points.
bench: deps
	@scripts/install-deps.sh libxml2-utils
	cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQS_BENCH=ON -DQS_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	cd build-bench && for b in bin/bench_*; do QT_QPA_PLATFORM=offscreen ./$$b || exit 1; done
	bench/figures.sh build-bench

# libFuzzer with ASan and UBSan over every reader of a file a user may hand the program.
# Each target runs FUZZ_SECONDS on a copy of its seed corpus (fuzz/corpus stays as it is);
# findings land in build-fuzz/findings/<target>/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := language_file settings comm_params topic_table topic_tokenizers compile_run \
	rule_csv archive_import payload_decoder image_reader
fuzz:
	@scripts/install-deps.sh clang-14 libclang-rt-14-dev
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQS_FUZZ=ON -DQS_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
		rm -rf build-fuzz/corpus/$$t build-fuzz/findings/$$t; \
		mkdir -p build-fuzz/corpus/$$t build-fuzz/findings/$$t; \
		cp fuzz/corpus/$$t/* build-fuzz/corpus/$$t/; \
	done
	@cd build-fuzz && for t in $(FUZZ_TARGETS); do \
		echo "== fuzz_$$t: $(FUZZ_SECONDS) s"; \
		max_len=$$(case $$t in compile_run) echo 131072;; *) echo 65536;; esac); \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/tests/sanitizer/ubsan.supp \
		./bin/fuzz_$$t corpus/$$t -dict=$(CURDIR)/fuzz/dict/$$t.dict -max_total_time=$(FUZZ_SECONDS) \
			-max_len=$$max_len -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
			-artifact_prefix=findings/$$t/ || exit 1; \
	done

# The Windows program cross-built here (README "Building for Windows on Debian"): its
# dependencies from Debian's source packages into ~/.cache/qs40283 (once per version), the
# program in build-windows/ and its installer build-windows/QS40283-<version>-setup.exe.
windows:
	scripts/build-windows.sh

# The Windows test programs in build-windows-test/, run under Wine; then the installer of
# that build installed, started and removed under Wine.
windows-test:
	scripts/build-windows.sh --tests

clean:
	rm -rf build build-test build-bench build-fuzz build-package build-windows build-windows-test
