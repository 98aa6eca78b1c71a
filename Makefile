# Top-level driver for the ko suite. CMake + Ninja do the real work.
BUILD    ?= build
PREFIX   ?= /usr/local
DESTDIR  ?=
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build deps deps-package test run bench install uninstall clean sanitize fuzz deb format

all: build

deps:
	@sh scripts/deps.sh

# What the package test and make deb need besides: dpkg-dev, lintian, man-db.
deps-package:
	@sh scripts/deps.sh package

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: deps deps-package build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

run: deps build
	$(BUILD)/bin/ko docs/welcome.txt

bench: deps build
	sh bench/run.sh $(BUILD)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes exactly what install puts there (same BUILD, PREFIX, DESTDIR): the
# list comes from installing with the same rules into a scratch directory.
# The emptied share/ko goes too; bin/ and share/man/ stay.
uninstall:
	@test -f $(BUILD)/cmake_install.cmake || { echo "uninstall: nothing built in $(BUILD)" >&2; exit 1; }
	@set -e; stage=$$(mktemp -d); trap 'rm -rf "$$stage"' EXIT; \
	DESTDIR="$$stage" cmake --install $(BUILD) --prefix "$(PREFIX)" >/dev/null; \
	(cd "$$stage" && find . ! -type d) | sed 's|^\.||' | while IFS= read -r f; do \
		t="$(DESTDIR)$$f"; \
		if [ -e "$$t" ] || [ -L "$$t" ]; then echo "Removing $$t"; rm -f "$$t"; fi; \
	done; \
	rmdir "$(DESTDIR)$(PREFIX)/share/ko" 2>/dev/null || true

# The whole test suite under AddressSanitizer and UBSan; LeakSanitizer (on
# with ASan) checks every program run at its exit, the forked scenario and
# soak children included.
sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 900

# Rewrites the C++ sources in the house style (.clang-format); CI checks it.
format: deps
	sh scripts/format.sh

# Every fuzz target for FUZZ_SECONDS each (ten minutes unless told).
FUZZ_SECONDS ?= 600
fuzz: deps
	sh scripts/fuzz.sh $(FUZZ_SECONDS)

# The Debian package ko_<version>_<arch>.deb in this folder, from a release
# build of the programs alone in build-deb/ with Debian's hardening flags
# (dpkg-buildflags), then checked by lintian. scripts/deb.sh does the
# packaging; packaging/deb/ holds its control files.
DEB_BUILD ?= build-deb
deb: deps deps-package
	DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKO_TESTS=OFF -DKO_PEERBENCH=OFF \
		-DKO_SCREENSHOT=OFF -DCMAKE_INSTALL_PREFIX=/usr \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(DEB_BUILD) -j $(JOBS) --target ko MOSK tavel kohelpfile
	@set -e; deb=$$(sh scripts/deb.sh $(DEB_BUILD) .); echo "Built $$deb"; \
	lintian "$$deb" 2>&1 | grep -v 'running with root privileges' >$(DEB_BUILD)/lintian.txt || true; \
	if [ -s $(DEB_BUILD)/lintian.txt ]; then cat $(DEB_BUILD)/lintian.txt; echo "lintian: see above" >&2; exit 1; fi; \
	echo "lintian: no errors, no warnings"

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-deb

# The README's pictures (docs/images/), from real runs of ko and MOSK in a
# pseudo-terminal, drawn from the terminal's cells by tools/screenshot.
.PHONY: screenshots
screenshots: deps build
	sh tools/screenshot/pictures.sh $(BUILD)
