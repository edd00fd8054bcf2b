#!/bin/bash
# Builds the Windows dependencies of the program from Debian's source packages of the versions
# the Linux build uses, cross-compiled with MinGW-w64, into a cache folder:
#   ${QS_WINDOWS_CACHE:-~/.cache/qs40283}/mingw-<compiler version>/<package>-<version>/
# Each dependency is built once and kept; a new version of one builds only that one. A
# dependency counts as built when its folder holds the stamp file ".built"; a half-built one
# (a stopped run) is built again. Prints each dependency's build time.
# The cache is first seeded from the prebuilt archive mingw-<compiler version>.tar.xz in
# ../shared/windows-deps beside the repository (or QS_WINDOWS_SEED), when there is one for this
# compiler: the folders of the versions wanted here are taken from it, and their text files
# are moved from the root the archive was made under to this cache root.
# --seed takes what the archive holds and builds nothing; --check exits 1 naming what a complete
# cache lacks; --print-prefix prints the dependencies' folders for CMAKE_PREFIX_PATH.
#   scripts/build-windows-deps.sh [--print-prefix|--check|--seed] [dependency...]
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
TOOLCHAIN=$REPO/cmake/mingw-w64-x86_64.cmake
TRIPLET=x86_64-w64-mingw32
CACHE_ROOT=${QS_WINDOWS_CACHE:-$HOME/.cache/qs40283}
JOBS=${JOBS:-$(nproc)}

# The cache key: a new compiler makes every library anew (its runtime DLLs change).
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
PREFIX_ROOT=$CACHE_ROOT/mingw-${compiler_version//[^A-Za-z0-9.+-]/_}
SOURCES=$CACHE_ROOT/sources
BUILDS=$CACHE_ROOT/builds

# The Debian source versions of a source package that apt knows, the newest first (the Linux
# build's libraries come from the same archive).
source_versions() {
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V -r -u
}

# The unpacked upstream source of a source package (Debian's .orig tarball; the Debian patches
# concern the Linux packaging and are left out).
unpacked_source() {
    local package=$1 version=$2
    local folder=$SOURCES/$package-$version
    if [ ! -f "$folder/.unpacked" ]; then
        rm -rf "$folder" && mkdir -p "$folder"
        # Where the archive does not serve a version's .dsc, its upstream tarball alone.
        (cd "$folder" && { apt-get source --download-only "$package=$version" >/dev/null 2>&1 ||
            apt-get source --download-only --tar-only "$package=$version" >/dev/null 2>&1; }) ||
            return 1
        local tarball found=0
        for tarball in "$folder"/*.orig.tar.*; do
            [[ $tarball == *.asc ]] || { tar -xf "$tarball" -C "$folder" && found=1; } || return 1
        done
        [ $found = 1 ] || return 1
        touch "$folder/.unpacked"
    fi
    find "$folder" -mindepth 1 -maxdepth 1 -type d | head -1
}

# Qt Base with what the programs use: no SQL, D-Bus, Concurrent, Vulkan; no Direct2D platform,
# TUIO touch, HarfBuzz shaping (the texts are Latin) or JPEG (no picture is one); Schannel for
# Qt's TLS. Tablet events are off (the tarball lacks wintab.h); the Windows platform needs
# OpenGL, so desktop OpenGL stays.
qtbase_build() { # source prefix build
    # Qt 6.4 builds its DirectWrite font engine and database only with Direct2D, but
    # PrintSupport and the Windows platform use them whenever DirectWrite is on: the same
    # condition there (idempotent).
    sed -i 's/^#if QT_CONFIG(directwrite)$/#if QT_CONFIG(directwrite) \&\& QT_CONFIG(direct2d)/' \
        "$1/src/printsupport/platform/windows/qprintengine_win.cpp"
    sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
        "$1/src/plugins/platforms/windows/qwindowsintegration.cpp"
    cmake -S "$1" -B "$3" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$2" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
        -DFEATURE_tabletevent=OFF -DINPUT_opengl=desktop -DFEATURE_vulkan=OFF \
        -DFEATURE_direct2d=OFF -DFEATURE_tuiotouch=OFF -DFEATURE_harfbuzz=OFF -DFEATURE_jpeg=OFF \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_icu=OFF \
        -DFEATURE_openssl=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
    cmake --build "$3" --parallel "$JOBS"
    cmake --install "$3"
}

# CMake projects, cross-built with the toolchain file against the dependencies built so far.
cmake_build() { # source prefix build cmake-options...
    local source=$1 prefix=$2 build=$3
    shift 3
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$(IFS=';'; echo "${BUILT_PREFIXES[*]}")" -DBUILD_SHARED_LIBS=ON "$@"
    cmake --build "$build" --parallel "$JOBS"
    cmake --install "$build"
}

# OpenSSL 3: the libraries only (no programs or tests); libmosquitto and the TLS
# settings check use it.
openssl_build() {
    mkdir -p "$3"
    (cd "$3" && "$1/Configure" mingw64 --cross-compile-prefix=$TRIPLET- CC=gcc-posix \
        --prefix="$2" --libdir=lib shared no-tests no-legacy >/dev/null &&
        make -j "$JOBS" build_libs >/dev/null && make install_dev >/dev/null)
}

# libcurl with Windows' own TLS (Schannel, the system's certificate store), HTTP(S) only.
curl_build() {
    cmake_build "$@" -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
        -DHTTP_ONLY=ON -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF \
        -DUSE_LIBIDN2=OFF -DCURL_ZLIB=ON -DPICKY_COMPILER=OFF
}

libxml2_build() {
    cmake_build "$@" -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_ICONV=OFF \
        -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_ICU=OFF \
        -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_HTTP=OFF \
        -DLIBXML2_WITH_FTP=OFF
}

# libzip with zlib; its encryption through Windows' own cryptography.
libzip_build() {
    cmake_build "$@" -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
        -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF
}

# The client library only, with OpenSSL; the program drives its loop itself (no threads).
mosquitto_build() {
    cmake_build "$@" -DWITH_BROKER=OFF -DWITH_APPS=OFF -DWITH_PLUGINS=OFF -DDOCUMENTATION=OFF \
        -DWITH_CJSON=OFF -DWITH_THREADING=OFF -DWITH_STATIC_LIBRARIES=OFF -DWITH_TLS=ON \
        -DWITH_LIB_CPP=OFF -DOPENSSL_ROOT_DIR="${PREFIX_OF[openssl]}"
    # Its install step leaves out the DLL's import library on Windows.
    cp "$3/lib/libmosquitto.dll.a" "$2/lib/"
}

# The prebuilt archive for this compiler, and the cache root it was made under.
SEED=${QS_WINDOWS_SEED:-$REPO/../shared/windows-deps/$(basename "$PREFIX_ROOT").tar.xz}
SEED_ROOT=${QS_WINDOWS_SEED_ROOT:-/root/.cache/qs40283}
SEED_LIST=

# seeded name version: whether the archive holds that dependency's built folder.
seeded() {
    [ -f "$SEED" ] || return 1
    [ -n "$SEED_LIST" ] || SEED_LIST=$(tar -tJf "$SEED" | grep -E '^[^/]+/[^/]+/\.built$' || true)
    grep -qxF "$(basename "$PREFIX_ROOT")/$1-$2/.built" <<<"$SEED_LIST"
}

# take_seed name version: that folder of the archive into the cache (the archive is unpacked
# once, beside the cache), with the cache root named in its text files (.pc, .prl, .pri, CMake
# and libtool files) moved to ours.
SEED_UNPACKED=
take_seed() {
    local folder
    folder=$(basename "$PREFIX_ROOT")/$1-$2
    if [ -z "$SEED_UNPACKED" ]; then
        SEED_UNPACKED=$CACHE_ROOT/.seed-$$
        trap 'rm -rf "$SEED_UNPACKED"' EXIT
        rm -rf "$SEED_UNPACKED" && mkdir -p "$SEED_UNPACKED"
        tar -xJf "$SEED" -C "$SEED_UNPACKED"
    fi
    if [ "$SEED_ROOT" != "$CACHE_ROOT" ]; then
        grep -rlIZF -e "$SEED_ROOT" "$SEED_UNPACKED/$folder" |
            xargs -0 -r sed -i "s|$SEED_ROOT|$CACHE_ROOT|g"
    fi
    rm -rf "${PREFIX_ROOT:?}/$1-$2" && mkdir -p "$PREFIX_ROOT"
    mv "$SEED_UNPACKED/$folder" "$PREFIX_ROOT/"
    echo "$1 $2: taken from $SEED"
}

# resolve name: the version of a dependency this run uses, into VERSION_OF: the newest that
# apt knows which is built (in the cache or the archive) or, when building, whose source can be
# fetched; otherwise the newest (which the cache then lacks).
resolve() {
    local name=$1 package=${PACKAGE_OF[$1]} version
    VERSION_OF[$name]=
    for version in $(source_versions "$package"); do
        [ -n "${VERSION_OF[$name]}" ] || VERSION_OF[$name]=$version
        if [ -f "$PREFIX_ROOT/$name-$version/.built" ]; then
            VERSION_OF[$name]=$version
            return
        fi
        if seeded "$name" "$version"; then
            [ $mode != build ] && [ $mode != seed ] || take_seed "$name" "$version"
            VERSION_OF[$name]=$version
            return
        fi
        if [ $mode = build ] && [[ $wanted == *" $name "* ]] &&
            unpacked_source "$package" "$version" >/dev/null; then
            VERSION_OF[$name]=$version
            return
        fi
    done
}

# build_dependency name source-package: unpacks, builds and stamps one.
build_dependency() {
    local name=$1 package=$2
    local version=${VERSION_OF[$name]}
    local prefix=$PREFIX_ROOT/$name-$version
    if [ -f "$prefix/.built" ]; then
        echo "$name $version: in the cache ($prefix)"
        return
    fi
    local started=$SECONDS source
    source=$(unpacked_source "$package" "$version")
    rm -rf "$prefix"
    "${name}_build" "$source" "$prefix" "$BUILDS/$name-$version"
    touch "$prefix/.built"
    echo "$name $version: built in $((SECONDS - started)) s ($prefix)"
}

# The order they build in: each may use those before it (zlib is the MinGW sysroot's, from
# libz-mingw-w64).
ALL=(qtbase openssl curl libxml2 libzip mosquitto)
declare -A PACKAGE_OF=([qtbase]=qt6-base [openssl]=openssl [curl]=curl [libxml2]=libxml2
    [libzip]=libzip [mosquitto]=mosquitto)
declare -A VERSION_OF=() PREFIX_OF=()

mode=build
case ${1:-} in
    --print-prefix) mode=print; shift ;;
    --check) mode=check; shift ;;
    --seed) mode=seed; shift ;;
esac
wanted=" ${*:-${ALL[*]}} "

# The dependencies' folders so far, for the next ones' CMAKE_PREFIX_PATH.
BUILT_PREFIXES=()
missing=()
for name in "${ALL[@]}"; do
    resolve "$name"
    version=${VERSION_OF[$name]}
    prefix=$PREFIX_ROOT/$name-$version
    PREFIX_OF[$name]=$prefix
    if [ $mode = build ] && [[ $wanted == *" $name "* ]]; then
        # (Never called as a condition: errexit must stop a failed build before its stamp.)
        if [ -z "$version" ]; then
            echo "$name: apt knows no source of ${PACKAGE_OF[$name]} (scripts/install-windows-deps.sh adds them)" >&2
            exit 1
        elif [ ! -f "$prefix/.built" ] && ! unpacked_source "${PACKAGE_OF[$name]}" "$version" >/dev/null; then
            echo "$name: no version of the source package ${PACKAGE_OF[$name]} can be fetched" >&2
            exit 1
        else
            build_dependency "$name" "${PACKAGE_OF[$name]}"
        fi
    fi
    if [ -n "$version" ] && [ -f "$prefix/.built" ]; then
        BUILT_PREFIXES+=("$prefix")
    else
        missing+=("$name${version:+ $version}")
    fi
done
case $mode in
    print) (IFS=';'; echo "${BUILT_PREFIXES[*]}") ;;
    # --check: exit 1 naming what a complete cache lacks.
    check) if [ ${#missing[@]} -gt 0 ]; then
            echo "not in $PREFIX_ROOT: ${missing[*]}"
            exit 1
        fi ;;
esac
