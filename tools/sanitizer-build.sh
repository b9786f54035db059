# Sourced by the sanitizer and fuzz scripts: one definition of the clang sanitizer build folders.
#   configure_sanitizer_build address   -> build-asan (ASan + UBSan, tests and fuzz targets)
#   configure_sanitizer_build thread    -> build-tsan (TSan, tests)
# A folder is configured once; later runs only rebuild what changed.

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

configure_sanitizer_build () {
    local kind="$1" folder flags
    case "$kind" in
        address)
            folder=build-asan
            # fuzzer-no-link adds the coverage the fuzz targets need; the tests are unaffected.
            flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link" ;;
        thread)
            folder=build-tsan
            flags="-fsanitize=thread" ;;
        *) echo "unknown sanitizer build '$kind'" >&2; return 2 ;;
    esac
    flags="$flags -fno-omit-frame-pointer -g"
    if [ ! -f "$folder/build.ninja" ]; then
        cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
            -DBORVINGE_BUILD_PLUGIN=OFF -DBORVINGE_BUILD_BENCH=OFF -DBORVINGE_SANITIZED=ON \
            -DBORVINGE_BUILD_FUZZERS=$([ "$kind" = address ] && echo ON || echo OFF) >/dev/null
    fi
    SANITIZER_BUILD="$folder"
}
