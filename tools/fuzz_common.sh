# Sourced by tools/test.sh and tools/fuzz.sh: how the sanitizer and fuzz build is configured and
# the options every fuzz run takes, so that the short runs of the tests and the deep runs cannot
# drift apart. Both scripts run it from the top of the checkout.

# The sanitizer build takes the release build's resource compiler: the generated tables are the
# same, and the compiler need not be built and run a second time under the sanitizers.
configure_sanitizer_build() {
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARKO_SANITIZE=ON \
    -DTARKO_FUZZ=ON -DTARKO_BENCH=OFF -DTARKO_HOST_RESCOMP="$PWD/build/rescomp" >/dev/null
}

# A single input taking more than 10 s, or a run growing past 2 GB, is a fault like a crash; so is
# undefined behaviour, which then stops the run as it stops the sanitizer tests.
fuzz_options=(-timeout=10 -rss_limit_mb=2048)
fuzz_env=(UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
