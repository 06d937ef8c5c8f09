#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, SDL2_mixer with WAV and Ogg Vorbis, libogg, libvorbis, Bullet,
# FreeType, SQLite) for
# WebAssembly with Debian's emscripten, from Debian's source packages pinned in scripts/web-libs.lock, into
# build/web-libs/prefix. Each library is built once and kept: a stamp records what it was built from and
# how, so a second run does nothing. emscripten's own "ports" are never used (they download).
# Usage: scripts/web-libs.sh (scripts/web-build.sh runs it).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's tools find Debian's acorn there
libs=$root/build/web-libs
src=$libs/src
prefix=$libs/prefix
jobs=${BRITTLE_JOBS:-$(nproc)}  # as the set-up builds; BRITTLE_JOBS=4 on a shared machine
mkdir -p "$src" "$prefix/include" "$prefix/lib"
# Flags every library is built with; a change rebuilds them all.
cflags="-O2"

fail() { echo "web-libs: $*" >&2; exit 1; }

# fetch NAME VERSION SHA256 DEVPACKAGE: unpacks the source package (with Debian's patches) into
# $src/NAME-VERSION once, after checking the pin against the native build's version and the .dsc's checksum.
fetch() {
  local name=$1 version=$2 sha=$3 dev=$4
  local native
  native=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null) || fail "$dev is not installed (scripts/setup.sh)"
  [ "$native" = "$version" ] ||
    fail "the native build links $dev $native, but scripts/web-libs.lock pins $name $version: update the lock"
  local dir=$src/$name-$version
  [ -f "$dir/.unpacked" ] && return 0
  local upstream=${version#*:}
  local dsc=$src/${name}_${upstream}.dsc
  if [ ! -f "$dsc" ]; then
    (cd "$src" && apt-get source --download-only -qq "$name=$version" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
    [ -f "$dsc" ] || fail "apt-get source $name=$version gave no $dsc (is the deb-src line there? scripts/setup.sh adds it)"
  fi
  echo "$sha  $dsc" | sha256sum --check --quiet - || fail "$dsc does not match the pin in scripts/web-libs.lock"
  rm -rf "$dir"
  # dpkg-source checks every tarball against the .dsc; the .dsc's signature needs the maintainers' keys, which
  # the pin above stands in for.
  dpkg-source -x "$dsc" "$dir" >"$src/$name.unpack.log" 2>&1 || fail "dpkg-source cannot unpack $dsc: see $src/$name.unpack.log"
  touch "$dir/.unpacked"
}

# built NAME KEY: true when NAME was built from exactly KEY; record KEY with `stamp NAME KEY`.
built() { [ -f "$libs/$1.stamp" ] && [ "$(cat "$libs/$1.stamp")" = "$2" ]; }
stamp() { echo "$2" >"$libs/$1.stamp"; }

# cmake_lib NAME SOURCE_DIR CMAKE_ARGS...: configure, build and install one CMake project for WebAssembly.
cmake_lib() {
  local name=$1 dir=$2
  shift 2
  local build=$libs/build/$name
  rm -rf "$build"
  emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$libs/$name.log" 2>&1 || fail "configuring $name failed: see $libs/$name.log"
  cmake --build "$build" -j "$jobs" >>"$libs/$name.log" 2>&1 || fail "building $name failed: see $libs/$name.log"
  cmake --install "$build" >>"$libs/$name.log" 2>&1 || fail "installing $name failed: see $libs/$name.log"
}

declare -A version
while read -r name ver sha dev; do
  case "$name" in ''|'#'*) continue ;; esac
  fetch "$name" "$ver" "$sha" "$dev"
  version[$name]=$ver
done <"$root/scripts/web-libs.lock"

dir() { echo "$src/$1-${version[$1]}"; }

# SQLite: its source tree makes the one-file amalgamation with host tools (tclsh), which is then compiled
# for WebAssembly. No threads in the browser; no WAL (it needs shared memory the browser's files lack: the
# rollback journal is used instead), no extension loading.
key="${version[sqlite3]} $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION"
if ! built sqlite3 "$key"; then
  echo "web-libs: SQLite ${version[sqlite3]}"
  host=$libs/build/sqlite3-host
  rm -rf "$host" && mkdir -p "$host"
  (cd "$host" && "$(dir sqlite3)/configure" --disable-tcl >"$libs/sqlite3.log" 2>&1 &&
    make -j "$jobs" sqlite3.c >>"$libs/sqlite3.log" 2>&1) || fail "making the SQLite amalgamation failed: see $libs/sqlite3.log"
  emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -c "$host/sqlite3.c" \
    -o "$host/sqlite3.o" >>"$libs/sqlite3.log" 2>&1 || fail "compiling SQLite failed: see $libs/sqlite3.log"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$host/sqlite3.o"
  cp "$host/sqlite3.h" "$prefix/include/"
  stamp sqlite3 "$key"
fi

key="${version[freetype]} $cflags"
if ! built freetype "$key"; then
  echo "web-libs: FreeType ${version[freetype]}"
  cmake_lib freetype "$(dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  stamp freetype "$key"
fi

# Bullet: its single-precision libraries, as Debian's libbullet-dev links them; no demos, extras or Bullet 3.
key="${version[bullet]} $cflags"
if ! built bullet "$key"; then
  echo "web-libs: Bullet ${version[bullet]}"
  cmake_lib bullet "$(dir bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
  stamp bullet "$key"
fi

key="${version[libsdl2]} $cflags"
if ! built libsdl2 "$key"; then
  echo "web-libs: SDL2 ${version[libsdl2]}"
  # SDL2 asks some 300 questions of the compiler while it configures; compiling each probe without linking
  # it (a link costs emscripten a second) takes the configure from minutes to one, and for this pinned
  # version gives the very same SDL_config.h as the linked probes.
  cmake_lib libsdl2 "$(dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
  stamp libsdl2 "$key"
  rm -f "$libs/libsdl2-mixer.stamp"  # built against this SDL2
fi

# Ogg Vorbis, the browser build's sound format (a tenth of the WAV files' download): libogg, then libvorbis
# (with vorbisfile) on it. SDL2_mixer decodes it through vorbisfile, linked in.
key="${version[libogg]} $cflags"
if ! built libogg "$key"; then
  echo "web-libs: libogg ${version[libogg]}"
  # Its configure asks the type sizes by running probes, which this toolchain's emulator answers wrongly: they
  # are WebAssembly's (wasm32) and given here.
  sizes=()
  for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-DHAVE_${t%:*}_SIZE=TRUE" "-D${t%:*}_SIZE=${t#*:}")
  done
  cmake_lib libogg "$(dir libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
  stamp libogg "$key"
  rm -f "$libs/libvorbis.stamp"  # built against this libogg
fi
key="${version[libvorbis]} $cflags"
if ! built libvorbis "$key"; then
  echo "web-libs: libvorbis ${version[libvorbis]}"
  cmake_lib libvorbis "$(dir libvorbis)" -DBUILD_TESTING=OFF
  stamp libvorbis "$key"
  rm -f "$libs/libsdl2-mixer.stamp"  # built against this libvorbis
fi

key="${version[libsdl2-mixer]} $cflags wav-vorbisfile"
if ! built libsdl2-mixer "$key"; then
  echo "web-libs: SDL2_mixer ${version[libsdl2-mixer]} (WAV and Ogg Vorbis)"
  cmake_lib libsdl2-mixer "$(dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_WAVE=ON -Dvorbisfile_LINK_LIBRARIES="$prefix/lib/libvorbis.a;$prefix/lib/libogg.a" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  stamp libsdl2-mixer "$key"
fi
