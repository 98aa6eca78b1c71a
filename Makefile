# Top-level driver for the ko suite. CMake + Ninja do the real work.
BUILD    ?= build
PREFIX   ?= /usr/local
DESTDIR  ?=
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build deps test run bench install uninstall clean sanitize fuzz

all: build

deps:
	@sh scripts/deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: deps build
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

# Every fuzz target for FUZZ_SECONDS each (ten minutes unless told).
FUZZ_SECONDS ?= 600
fuzz: deps
	sh scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz

# The README's pictures (docs/images/), from real runs of ko and MOSK in a
# pseudo-terminal, drawn from the terminal's cells by tools/screenshot.
.PHONY: screenshots
screenshots: deps build
	sh tools/screenshot/pictures.sh $(BUILD)
