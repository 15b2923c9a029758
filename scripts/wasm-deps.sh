#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's own source packages:
# static WebAssembly archives in build/wasm-deps/prefix, made with Debian's
# Emscripten. Quick when the prefix is current (the stamp names this script
# and the compiler). Sourced by ./test and ./play --web, or run alone.
set -euo pipefail

WASM_PACKAGES=(emscripten chromium nodejs dpkg-dev fonttools tcl)
# Source package name and the folder name it unpacks to (a prefix of it).
WASM_SOURCES=(zlib libpng1.6 freetype harfbuzz libogg libvorbis libsdl2 libsdl2-ttf
  libsdl2-image libsdl2-mixer sqlite3 openssl simdjson nlohmann-json3 googletest)

wasm_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wasm_dir=$wasm_root/build/wasm-deps
wasm_prefix=$wasm_dir/prefix

wasm_log() { echo "wasm-deps: $*" >&2; }

# Debian's Emscripten keeps its library cache read-only (frozen); a writable
# copy lets it build the few variants it lacks. Node needs Debian's acorn.
wasm_env() {
  export EM_CACHE=$wasm_dir/em-cache
  export EM_FROZEN_CACHE=0
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  if [ ! -f "$EM_CACHE/.copied" ]; then
    rm -rf "$EM_CACHE"
    mkdir -p "$wasm_dir"
    cp -a /usr/share/emscripten/cache "$EM_CACHE"
    touch "$EM_CACHE/.copied"
  fi
}

wasm_install_packages() {
  local missing=() pkg
  for pkg in "${WASM_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  wasm_log "installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
}

# A deb-src entry for the same Debian mirror and suites that apt's deb entry
# already uses, so apt-get source fetches from nowhere else.
wasm_add_deb_src() {
  local list=/etc/apt/sources.list.d/stackmatch-deb-src.sources
  [ -f "$list" ] && return 0
  local main=/etc/apt/sources.list.d/debian.sources uris suites
  if [ -f "$main" ]; then
    uris=$(awk '/^URIs:/ { print $2; exit }' "$main")
    suites=$(awk '/^Suites:/ { sub(/^Suites: */, ""); print; exit }' "$main")
  else
    read -r uris suites < <(awk '$1 == "deb" && $2 !~ /security/ { print $2, $3; exit }' /etc/apt/sources.list)
  fi
  [ -n "$uris" ] || { wasm_log "no Debian mirror found in apt's sources"; return 1; }
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" "$suites" | "${sudo[@]}" tee "$list" >/dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
}

wasm_stamp() {
  { cat "${BASH_SOURCE[0]}"; emcc --version 2>/dev/null | head -1; } | sha256sum | cut -c1-16
}

wasm_deps_current() {
  command -v emcc >/dev/null && [ -f "$wasm_prefix/.stamp" ] && [ "$(cat "$wasm_prefix/.stamp")" = "$(wasm_stamp)" ]
}

# wasm_fetch PACKAGE: unpacks the source package once, prints its folder.
wasm_fetch() {
  local pkg=$1 dir
  mkdir -p "$wasm_dir/src"
  dir=$(find "$wasm_dir/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$wasm_dir/src" && apt-get source -qq "$pkg" >&2 2>/dev/null) ||
      (cd "$wasm_dir/src" && apt-get source -qq "$pkg" >&2)
    dir=$(find "$wasm_dir/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  fi
  echo "$dir"
}

wasm_jobs=$(nproc)
WASM_CFLAGS="-O2"

# wasm_cmake NAME SOURCE_DIR [CMAKE ARGS...]: configure, build, install.
wasm_cmake() {
  local name=$1 src=$2; shift 2
  local bdir=$wasm_dir/build/$name
  rm -rf "$bdir"
  emcmake cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$wasm_prefix" -DCMAKE_FIND_ROOT_PATH="$wasm_prefix" \
    -DCMAKE_PREFIX_PATH="$wasm_prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$WASM_CFLAGS" -DCMAKE_CXX_FLAGS="$WASM_CFLAGS" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$bdir.log" 2>&1 ||
    { tail -30 "$bdir.log" >&2; return 1; }
  cmake --build "$bdir" -j "$wasm_jobs" >>"$bdir.log" 2>&1 || { tail -30 "$bdir.log" >&2; return 1; }
  cmake --install "$bdir" >>"$bdir.log" 2>&1 || { tail -30 "$bdir.log" >&2; return 1; }
}

wasm_build_zlib() {
  local src
  src=$(wasm_fetch zlib)
  # zlib's own configure knows Emscripten; its CMake build names the archive oddly.
  (cd "$src" && emconfigure ./configure --static --prefix="$wasm_prefix" &&
    emmake make -j "$wasm_jobs" libz.a && emmake make install) >"$wasm_dir/build/zlib.log" 2>&1 ||
    { tail -30 "$wasm_dir/build/zlib.log" >&2; return 1; }
}

wasm_build_sqlite() {
  local src bdir=$wasm_dir/build/sqlite
  src=$(wasm_fetch sqlite3)
  rm -rf "$bdir"
  mkdir -p "$bdir"
  # The amalgamation is made by the host's tclsh; then one file for emcc.
  (cd "$bdir" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h) >"$bdir.log" 2>&1 ||
    { tail -30 "$bdir.log" >&2; return 1; }
  emcc $WASM_CFLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$bdir/sqlite3.c" -o "$bdir/sqlite3.o"
  emar rcs "$wasm_prefix/lib/libsqlite3.a" "$bdir/sqlite3.o"
  cp "$bdir/sqlite3.h" "$src/src/sqlite3ext.h" "$wasm_prefix/include/" 2>/dev/null ||
    cp "$bdir/sqlite3.h" "$wasm_prefix/include/"
}

wasm_build_openssl() {
  local src bdir=$wasm_dir/build/openssl
  src=$(wasm_fetch openssl)
  rm -rf "$bdir"
  cp -a "$src" "$bdir"
  # Only libcrypto: no assembly, threads, sockets or engines. OpenSSL 3.0
  # rejects no-apps, so the library target is built alone instead.
  (cd "$bdir" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads \
    no-shared no-dso no-engine no-sock no-tests no-ui-console no-afalgeng no-secure-memory \
    --prefix="$wasm_prefix" --openssldir=/ssl &&
    make -j "$wasm_jobs" build_generated && make -j "$wasm_jobs" libcrypto.a) >"$bdir.log" 2>&1 ||
    { tail -30 "$bdir.log" >&2; return 1; }
  cp "$bdir/libcrypto.a" "$wasm_prefix/lib/"
  mkdir -p "$wasm_prefix/include/openssl"
  cp "$bdir"/include/openssl/*.h "$wasm_prefix/include/openssl/"
}

# wasm_step NAME COMMAND...: runs one library's build once; an interrupted
# chain goes on where it stopped.
wasm_step() {
  local name=$1; shift
  [ -f "$wasm_dir/build/$name.done" ] && return 0
  wasm_log "$name"
  "$@"
  touch "$wasm_dir/build/$name.done"
}

wasm_build_png() {
  wasm_cmake libpng "$(wasm_fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$wasm_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$wasm_prefix/include"
}

wasm_build_freetype() {
  # PNG for the colour-emoji font's bitmaps.
  wasm_cmake freetype "$(wasm_fetch freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
    -DZLIB_LIBRARY="$wasm_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$wasm_prefix/include" \
    -DPNG_LIBRARY="$wasm_prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$wasm_prefix/include"
}

wasm_build_harfbuzz() {
  wasm_cmake harfbuzz "$(wasm_fetch harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF
}

wasm_build_ogg() {
  # CheckTypeSize cannot read wasm objects: the sizes are wasm32's.
  local sizes=() t
  for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-D${t%%:*}_SIZE=${t##*:}" "-DHAVE_${t%%:*}_SIZE=TRUE")
  done
  wasm_cmake libogg "$(wasm_fetch libogg)" -DINSTALL_DOCS=OFF "${sizes[@]}"
}

wasm_build_vorbis() {
  wasm_cmake libvorbis "$(wasm_fetch libvorbis)" \
    -DOGG_LIBRARY="$wasm_prefix/lib/libogg.a" -DOGG_INCLUDE_DIR="$wasm_prefix/include"
}

wasm_build_sdl2() {
  # No threads: the page runs on the browser's main thread.
  wasm_cmake sdl2 "$(wasm_fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

wasm_build_sdl2_ttf() {
  wasm_cmake sdl2-ttf "$(wasm_fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$wasm_prefix/lib/cmake/SDL2"
}

wasm_build_sdl2_image() {
  # The codecs link in: a browser has no dlopen for them.
  wasm_cmake sdl2-image "$(wasm_fetch libsdl2-image)" -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2_DIR="$wasm_prefix/lib/cmake/SDL2"
}

wasm_build_sdl2_mixer() {
  wasm_cmake sdl2-mixer "$(wasm_fetch libsdl2-mixer)" -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2_DIR="$wasm_prefix/lib/cmake/SDL2" \
    -DOGG_LIBRARY="$wasm_prefix/lib/libogg.a" -DOGG_INCLUDE_DIR="$wasm_prefix/include"
}

wasm_build_simdjson() {
  wasm_cmake simdjson "$(wasm_fetch simdjson)" -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_ENABLE_THREADS=OFF
}

wasm_build_json() {
  wasm_cmake nlohmann-json "$(wasm_fetch nlohmann-json3)" -DJSON_BuildTests=OFF
}

wasm_build_gtest() {
  wasm_cmake googletest "$(wasm_fetch googletest)" -Dgtest_disable_pthreads=ON
}

WASM_STEPS=(zlib png freetype harfbuzz ogg vorbis sdl2 sdl2_ttf sdl2_image sdl2_mixer sqlite openssl
  simdjson json gtest)

wasm_build_all() {
  mkdir -p "$wasm_prefix/lib" "$wasm_prefix/include" "$wasm_dir/build"
  local step
  for step in "${WASM_STEPS[@]}"; do wasm_step "$step" "wasm_build_$step"; done
}

# wasm_deps: everything above, or nothing when the prefix is current.
wasm_deps() {
  wasm_install_packages
  wasm_env
  if wasm_deps_current; then
    return 0
  fi
  wasm_add_deb_src
  local start=$SECONDS
  # A chain begun with another script or compiler starts over.
  if [ "$(cat "$wasm_dir/build/.stamp" 2>/dev/null)" != "$(wasm_stamp)" ]; then
    rm -rf "$wasm_prefix" "$wasm_dir/build"
    mkdir -p "$wasm_dir/build"
    wasm_stamp >"$wasm_dir/build/.stamp"
  fi
  wasm_build_all
  wasm_stamp >"$wasm_prefix/.stamp"
  wasm_log "built in $((SECONDS - start)) s"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  wasm_deps
fi
